/*
 * Encodes code points as UTF-8 and checks or repairs byte strings against strict UTF-8.
 * ValidUtf8SequenceLength is the one validator. WithReplacementCharacters walks the input with it,
 * copying each valid sequence whole and turning each rejected byte alone into U+FFFD, so checking
 * resumes at the very next byte. ForXmlText then scans that repaired text byte by byte, which
 * works because bytes below 0x20 never occur inside a multi-byte sequence.
 */
#include "core/Utf8.h"

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // For example U+1F600 gives F0 9F 98 80: the lead 0xF0 with nothing added, then bits 12 to
        // 17 (0x1F), 6 to 11 (0x18) and 0 to 5 (0x00), each under 0x80.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t ValidUtf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Narrowing the second byte rejects what the lead alone would allow. E0 needs at least A0,
    // which rules out overlong three-byte forms. ED allows at most 9F, which rules out surrogates.
    // F0 needs at least 90, and F4 allows at most 8F, which rules out anything past U+10FFFF. C0,
    // C1 and F5 upward never start a sequence.
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of text counts as invalid, so the caller replaces only its
    // lead byte.
    if (text.size() < length) return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80) return 0;
    return length;
}

std::string WithReplacementCharacters(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = ValidUtf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string ForXmlText(std::string_view bytes) {
    std::string out = WithReplacementCharacters(bytes);
    std::string clean;
    clean.reserve(out.size());
    for (const char c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            clean += "\xEF\xBF\xBD";
        } else {
            clean += c;
        }
    }
    return clean;
}
