/*
 * Turns the first bytes of a file into what the text view shows. MakeTextPreview asks LooksBinary
 * first, which reads any byte-order mark through DetectTextEncoding and counts control characters.
 * Binary content goes to HexDump and anything else to DecodePreviewText. That function picks a
 * decoder by the same mark, converts to UTF-8, folds line ends through NormaliseLines and, when
 * the read was cut, trims the tail and appends a marker. Nothing is kept between calls.
 */
#include "preview/TextPreview.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "core/Utf8.h"
#include "preview/readers/CodePage.h"

namespace {

// Only this many leading bytes are examined, however long the read was.
constexpr std::size_t kExaminedBytes = 4096;
constexpr std::size_t kMagicBytes = 5;   // the first bytes of a file are left out of the share
// Counted in UTF-8 code points of the decoded text, not in bytes.
constexpr std::size_t kCutCharacters = 7;

// Tab (9), line feed (10) and carriage return (13) are left out, since ordinary text is full of
// them.
bool IsControlByte(std::uint8_t byte) {
    return byte <= 8 || byte == 11 || byte == 12 || (byte >= 14 && byte <= 31);
}

// Bytes per character of text that announces a wide encoding.
std::size_t UnitOf(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be: return 2;
        case TextEncoding::Utf32Be: return 4;
        default: return 1;
    }
}

// The character at offset of wide text.
std::uint32_t UnitAt(std::span<const std::uint8_t> bytes, std::size_t offset, TextEncoding encoding) {
    // Reads unit bytes from offset on, so the caller must leave room for a whole unit; LooksBinary
    // does this by walking whole units below n.
    switch (encoding) {
        case TextEncoding::Utf16Le: return bytes[offset] | (std::uint32_t(bytes[offset + 1]) << 8);
        case TextEncoding::Utf16Be: return (std::uint32_t(bytes[offset]) << 8) | bytes[offset + 1];
        case TextEncoding::Utf32Be:
            return (std::uint32_t(bytes[offset]) << 24) | (std::uint32_t(bytes[offset + 1]) << 16) |
                   (std::uint32_t(bytes[offset + 2]) << 8) | bytes[offset + 3];
        default: return bytes[offset];
    }
}

// Each group of four bytes makes one big-endian code point; trailing bytes short of a group are
// ignored, so a cut read loses at most its partial last character.
std::string Utf32BeToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() / 4);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const char32_t c = (char32_t(bytes[i]) << 24) | (char32_t(bytes[i + 1]) << 16) | (char32_t(bytes[i + 2]) << 8) |
                           char32_t(bytes[i + 3]);
        AppendUtf8(out, c);
    }
    return out;
}

// Without an incomplete UTF-8 sequence at the end (a read cut inside a character).
std::span<const std::uint8_t> WithoutCutCharacter(std::span<const std::uint8_t> bytes) {
    std::size_t back = 0;
    while (back < 4 && back < bytes.size() && (bytes[bytes.size() - 1 - back] & 0xC0) == 0x80) ++back;
    // The input is empty or all continuation bytes, so there is no lead byte to judge and the
    // bytes stay as they are.
    if (back == bytes.size()) return bytes;
    const std::uint8_t lead = bytes[bytes.size() - 1 - back];
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0) length = 2;
    else if ((lead & 0xF0) == 0xE0) length = 3;
    else if ((lead & 0xF8) == 0xF0) length = 4;
    // The lead byte wants more bytes than follow it, so it and its continuations go. Example: an
    // ending of E2 82 gives back 1, and the lead E2 needs 3, so 2 < 3 and both bytes are dropped;
    // a whole E2 82 AC gives back 2, and 3 is not below 3, so it stays.
    if (length > 1 && back + 1 < length) return bytes.first(bytes.size() - 1 - back);
    return bytes;
}

// "\r\n" and lone "\r" become "\n"; zero bytes become middle dots when asked.
std::string NormaliseLines(std::string_view text, bool dotZeros) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += '\n';
            // The "\n" of a "\r\n" pair is skipped here, so the pair yields a single "\n".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\0' && dotZeros) {
            out += "\xC2\xB7";
        } else {
            out += c;
        }
    }
    return out;
}

// The text without its last count characters (UTF-8 code points).
void DropLastCharacters(std::string& text, std::size_t count) {
    std::size_t end = text.size();
    // Each round steps back one byte, then over any continuation bytes, to the start of the
    // previous code point; a count larger than the text leaves it empty. Example: "aé" (61 C3 A9)
    // with count 1 stops at the C3, leaving "a".
    for (std::size_t dropped = 0; dropped < count && end > 0; ++dropped) {
        --end;
        while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    }
    text.resize(end);
}

}  // namespace

// Without one of these marks, including on empty or too short input, the result is Eight.
TextEncoding DetectTextEncoding(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return TextEncoding::Utf8Bom;
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
        return TextEncoding::Utf32Be;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return TextEncoding::Utf16Le;
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return TextEncoding::Utf16Be;
    return TextEncoding::Eight;
}

bool LooksBinary(std::span<const std::uint8_t> bytes, bool raw) {
    if (raw) return true;
    const std::size_t n = std::min(bytes.size(), kExaminedBytes);
    // Empty input counts as text.
    if (n == 0) return false;
    // Wide text is looked at by whole characters, so that neither its zero high bytes nor
    // the low bytes of letters beyond Latin count as control bytes.
    const TextEncoding encoding = DetectTextEncoding(bytes);
    const std::size_t unit = UnitOf(encoding);
    // A character equal to the unit's all-ones value is counted apart from the controls.
    const std::uint32_t full = unit == 1 ? 0xFF : (unit == 2 ? 0xFFFF : 0xFFFFFFFF);
    std::size_t controls = 0;
    std::size_t fulls = 0;
    // Walks whole characters downwards from the last complete one below n and stops before any
    // that starts earlier than offset kMagicBytes, which also keeps the byte-order mark out of the
    // count.
    for (std::size_t at = (n / unit) * unit; at >= unit && at - unit >= kMagicBytes;) {
        at -= unit;
        const std::uint32_t character = UnitAt(bytes, at, encoding);
        if (character < 256 && IsControlByte(static_cast<std::uint8_t>(character))) ++controls;
        else if (character == full) ++fulls;
    }
    // All-ones values count only when they fill half of n. Example: 4096 bytes of 0xFF give 4091
    // such bytes, well over 2048, so the content is binary.
    if (fulls >= n / 2) controls += fulls;
    // The share is taken of n in bytes even for wide text. With n = 4096, 41 controls give 4100 /
    // 4096 = 1 and binary, while 40 give 0 and text.
    return controls * 100 / n >= 1;
}

std::string HexDump(std::span<const std::uint8_t> bytes, bool truncated) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3 + bytes.size() + 16);
    // Up to 8 bytes get no label. Example: 9 bytes give "#0001: " before the first eight and
    // "\n#0002: " before the ninth.
    if (bytes.size() > 8) out += "#0001: ";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 8 == 0) {
            char label[24];
            std::snprintf(label, sizeof label, "\n#%04zu: ", i / 8 + 1);
            out += label;
        }
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
        out += ' ';
    }
    if (truncated) out += "\xE2\x80\xA6";  // an ellipsis
    return out;
}

std::string DecodePreviewText(std::span<const std::uint8_t> bytes, bool truncated, bool cleanup, int codePage) {
    const TextEncoding encoding = DetectTextEncoding(bytes);
    std::string decoded;
    switch (encoding) {
        case TextEncoding::Eight: {
            // Dropping a partial last character first keeps a cut UTF-8 text valid, so
            // DecodeLegacyText keeps it as UTF-8 instead of sending the whole read to the code
            // page.
            const std::span<const std::uint8_t> whole = truncated ? WithoutCutCharacter(bytes) : bytes;
            decoded = NormaliseLines(DecodeLegacyText(std::string_view(reinterpret_cast<const char*>(whole.data()), whole.size()), codePage),
                                     cleanup);
            break;
        }
        case TextEncoding::Utf8Bom: {
            const std::span<const std::uint8_t> body = bytes.subspan(3);
            // The body after the three-byte mark is always read as UTF-8, never with the code
            // page.
            decoded = NormaliseLines(DecodeCodePage(truncated ? WithoutCutCharacter(body) : body, codepage::kUtf8), cleanup);
            break;
        }
        case TextEncoding::Utf16Le: {
            std::span<const std::uint8_t> body = bytes.subspan(2);
            // The odd last byte is masked off; wide text never gets the zero-byte dots, since its
            // zero bytes are parts of characters.
            decoded = NormaliseLines(Utf16LeToUtf8(body.first(body.size() & ~std::size_t(1))), false);
            break;
        }
        case TextEncoding::Utf16Be: {
            std::span<const std::uint8_t> body = bytes.subspan(2);
            // The bytes of each pair are swapped so that the little-endian converter can be
            // reused; the rounded size leaves out an odd last byte.
            std::vector<std::uint8_t> swapped(body.size() & ~std::size_t(1));
            for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
                swapped[i] = body[i + 1];
                swapped[i + 1] = body[i];
            }
            decoded = NormaliseLines(Utf16LeToUtf8(swapped), false);
            break;
        }
        case TextEncoding::Utf32Be:
            decoded = NormaliseLines(Utf32BeToUtf8(bytes.subspan(4)), false);
            break;
    }
    if (truncated) {
        // Applies to every encoding after decoding, so seven characters go whatever their byte
        // widths.
        DropLastCharacters(decoded, kCutCharacters);
        decoded += "\n[...]";
    }
    return decoded;
}

TextPreview MakeTextPreview(std::span<const std::uint8_t> bytes, bool truncated, bool raw, bool cleanup, int codePage) {
    TextPreview preview;
    preview.binary = LooksBinary(bytes, raw);
    // The hex dump shows the bytes as given, without decoding; raw forces this path.
    preview.text = preview.binary ? HexDump(bytes, truncated) : DecodePreviewText(bytes, truncated, cleanup, codePage);
    return preview;
}
