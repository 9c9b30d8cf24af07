#pragma once
// Text conversions into UTF-8 for the 8-bit and 16-bit texts stored in files: property sets,
// song tags, picture tags and zip names written on Windows.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace codepage {
inline constexpr int kUtf16Le = 1200;
inline constexpr int kUtf8 = 65001;
inline constexpr int kLatin1 = 28591;
inline constexpr int kWindowsWestern = 1252;
inline constexpr int kWindowsCyrillic = 1251;
inline constexpr int kDosUs = 437;
inline constexpr int kDosCyrillic = 866;
}  // namespace codepage

// Whether the code page is one this module can decode.
bool IsKnownCodePage(int codePage);

// Decodes bytes of the code page into UTF-8. Unknown code pages keep ASCII and turn every
// other byte into U+FFFD; invalid sequences of UTF-8 and UTF-16 become U+FFFD as well.
std::string DecodeCodePage(std::span<const std::uint8_t> bytes, int codePage);
std::string DecodeCodePage(std::string_view bytes, int codePage);

// Text that carries no code page of its own (song tags, picture tags, zip names without the
// UTF-8 flag): kept as it is when it is valid UTF-8, which plain ASCII always is and legacy
// 8-bit text almost never is, else decoded with the fallback code page.
std::string DecodeLegacyText(std::string_view bytes, int fallbackCodePage);

// UTF-16 little-endian bytes (an odd last byte is ignored) into UTF-8.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);

bool IsValidUtf8(std::string_view text);

// The Windows code pages that go with a language code such as "RU_RU" or "en_US": the
// 8-bit "ANSI" page of documents and tags and the DOS page of zip names.
int AnsiCodePageOf(std::string_view language);
int OemCodePageOf(std::string_view language);
