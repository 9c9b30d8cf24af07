#pragma once
// Names on disk are raw bytes; these helpers find where they are valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

// The length of the valid UTF-8 sequence at the start of text, or 0 when its first byte
// does not begin one (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t ValidUtf8SequenceLength(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD, for pages
// that must be valid UTF-8 and show the name as the desktop program shows it.
std::string WithReplacementCharacters(std::string_view bytes);
