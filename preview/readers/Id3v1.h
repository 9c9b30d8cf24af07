#pragma once
// The ID3 version 1 tag at the end of an MP3 file: title, artist, album, year, comment, genre.
#include <cstdint>
#include <span>
#include <string>

#include "core/Props.h"

// Name of a genre number: the published list with its common extension up to 125 (with the
// spellings our users have always seen), "unknown" for 126 to 128, empty above.
std::string Id3v1GenreName(int genre);

// Reads the tag from the last 128 bytes of a file's content (tail holds at least those
// bytes; a tail of 128 bytes or less means the file is too short for a tag). Texts are
// decoded with codePage unless they are valid UTF-8. Answers the number of entries Put.
int ReadId3v1(std::span<const std::uint8_t> tail, int codePage, DProps& out);

// The same for a file on disk; 0 when it cannot be read or holds no tag.
int ReadSongTagFromFile(const std::string& path, int codePage, DProps& out);
