#pragma once
// Tags of pictures (JPEG, TIFF, PNG; GIF and BMP give only their size), listed under
// "0x" and the tag number as four lower-case hex digits.
#include <cstdint>
#include <span>
#include <string>

#include "core/Props.h"

// Stored tag types, numbered as in the files.
enum class TagType : std::uint16_t {
    Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SignedByte = 6, Undefined = 7,
    SignedShort = 8, SignedLong = 9, SignedRational = 10, Float = 11, Double = 12,
};

// Text of a tag's values stored little-endian: bytes "0x%02x", ASCII text up to its first 0,
// unsigned and signed decimals, rationals "n/d"; values joined with ";", the whole trimmed of
// blanks. Empty for undefined data and every other type. ASCII is decoded with codePage
// unless it is valid UTF-8.
std::string ImageTagText(TagType type, std::span<const std::uint8_t> values, int codePage);

// Name of a compression number, or the number itself.
std::string CompressionName(std::string_view number);

// Reads the tags of a picture into out: each tag with a text under "0x%04x"; then the
// compression by name, the model joined with the make ("EOS 5D (Canon)", the make entry
// removed), and width "0x0100" and height "0x0101" when the tags lack them and the file
// decoded as a picture. Answers the number of tags Put in the first step.
int ReadImageTagsFromFile(const std::string& path, int codePage, DProps& out);
