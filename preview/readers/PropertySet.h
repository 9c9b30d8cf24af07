#pragma once
// Property sets of compound documents: the summary information of .doc, .xls, .ppt and .vsd
// files and the other sets Windows keeps in "\005..." streams.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/Props.h"

// A format identifier in the byte order it is stored in a property set stream.
using Fmtid = std::array<std::uint8_t, 16>;

// Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (braces allowed); a zero identifier on bad input.
Fmtid FmtidFromText(std::string_view text);

// The sets tried, in order: summary information, document summary information,
// user-defined properties, then the image, audio, video and media-file summary sets.
const std::vector<Fmtid>& PropertySetsTried();

// Name of the stream that holds a set ("\005SummaryInformation" and so on), as UTF-16.
std::u16string PropertySetStreamName(const Fmtid& fmtid);

// Name of a property number within its set: the set's own name for it, else the number in
// decimal. Names of properties that carry their own name in the set's dictionary win over these.
std::string PropertyNameOf(const Fmtid& fmtid, std::uint32_t propertyId);

// Reads the section of the set fmtid from a property set stream into out, one entry per
// property whose value has a text (Put under its name). Answers -1 when the stream holds no
// such section or the stream is not a property set stream, else the number of entries Put.
// 8-bit strings of a set without a code page of its own are decoded with fallbackCodePage.
int ReadPropertySet(std::span<const std::uint8_t> stream, const Fmtid& fmtid, int fallbackCodePage, DProps& out);

// Opens path as a compound file and reads the first set of PropertySetsTried() that it holds.
// Answers the number of entries Put (0 for files that are not compound files). An unexpected
// failure while reading puts its message under "error".
int ReadPropertySetsFromFile(const std::string& path, int fallbackCodePage, DProps& out);
