#pragma once
// Names on disk are raw bytes; these helpers find where they are valid UTF-8 and make them
// fit documents that must be.
#include <cstddef>
#include <string>
#include <string_view>

// Appends the code point as UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// The length of the valid UTF-8 sequence at the start of text, or 0 when its first byte
// does not begin one (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t ValidUtf8SequenceLength(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD, for pages
// that must be valid UTF-8 and show the name as the desktop program shows it.
std::string WithReplacementCharacters(std::string_view bytes);

// WithReplacementCharacters, and also U+FFFD for every control character XML 1.0 does not
// allow (all below 0x20 except tab, line feed and carriage return): text that a strict XML
// reader accepts once it is escaped.
std::string ForXmlText(std::string_view bytes);
