#pragma once
// What the text view makes of the first bytes of a file: text, decoded by its byte-order mark
// or as UTF-8 (else the language's 8-bit code page), or a hex dump of binary content. No
// window system involved.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The text view reads at most this many bytes from the start of a file.
inline constexpr std::size_t kTextPreviewLimit = 32720;

enum class TextEncoding {
    Eight,      // UTF-8 when valid, else the 8-bit code page
    Utf8Bom,    // EF BB BF
    Utf16Le,    // FF FE
    Utf16Be,    // FE FF
    Utf32Be,    // 00 00 FE FF
};

// The encoding the first bytes announce.
TextEncoding DetectTextEncoding(std::span<const std::uint8_t> bytes);

// Binary content: one byte in a hundred (in integers) of the first 4096 bytes, leaving out
// the first five, is a control byte (0 to 8, 11, 12, 14 to 31); bytes 255 count too when
// they are at least half of those bytes. Text that announces 16-bit or 32-bit characters by
// its byte-order mark is examined by whole characters. A ".raw" file is always binary.
bool LooksBinary(std::span<const std::uint8_t> bytes, bool raw);

// "#0001: " (when there are more than 8 bytes), each byte "%02X ", a new line "#0002: "
// before every ninth byte; an ellipsis at the end when the read was cut.
std::string HexDump(std::span<const std::uint8_t> bytes, bool truncated);

// The text in UTF-8 with "\n" line ends. Zero bytes of 8-bit text become middle dots when
// cleanup is set; a character cut at the end of the read is dropped; an odd last byte of
// 16-bit text is dropped. When truncated, the last seven characters give way to "\n[...]".
std::string DecodePreviewText(std::span<const std::uint8_t> bytes, bool truncated, bool cleanup, int codePage);

struct TextPreview {
    bool binary = false;
    std::string text;  // UTF-8
};

// The text or hex dump the text view shows for the first bytes of a file.
TextPreview MakeTextPreview(std::span<const std::uint8_t> bytes, bool truncated, bool raw, bool cleanup, int codePage);
