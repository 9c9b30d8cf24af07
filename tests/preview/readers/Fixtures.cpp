/*
 * Builds byte-exact test files in memory: a little-endian TIFF with optional EXIF and GPS
 * directories and one strip, a minimal JPEG and PNG, compound files with a mini stream,
 * property-set streams with typed values, version resources inside a one-section PE image, ID3v1
 * tags and zip archives. Most builders append to a Bytes buffer with the Put helpers. Where an
 * offset is not known until its target has been written, they patch it afterwards with SetLe32.
 * The file also writes fixtures to disk and loads the English preview labels. TempFolder creates a
 * unique folder and removes it with all its contents on destruction.
 */
#include "Fixtures.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "core/Language.h"

// Writes the low byte first; PutLe32 and PutLe64 are built on this, so every multi-byte value
// these helpers write is little-endian.
void PutLe16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(Bytes& out, std::uint32_t v) {
    PutLe16(out, static_cast<std::uint16_t>(v));
    PutLe16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutLe64(Bytes& out, std::uint64_t v) {
    PutLe32(out, static_cast<std::uint32_t>(v));
    PutLe32(out, static_cast<std::uint32_t>(v >> 32));
}
// Overwrites in place and never grows the buffer; it must already hold at + 4 bytes, because
// indexing is unchecked.
void SetLe32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Highest byte first, as PNG lengths, sizes and checksums need.
static void PutBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
// Alignment is to the start of this buffer, so a padded block lines up only if it is itself
// appended at a multiple of 4.
static void PadTo4(Bytes& out) {
    while (out.size() % 4) out.push_back(0);
}
static void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
static void Append(Bytes& out, std::string_view more) { out.insert(out.end(), more.begin(), more.end()); }

// Each unit becomes two bytes, low byte first, and terminate adds a zero unit: "AB" gives 41 00 42
// 00 00 00.
Bytes Utf16Le(std::u16string_view text, bool terminate) {
    Bytes out;
    for (char16_t c : text) PutLe16(out, c);
    if (terminate) PutLe16(out, 0);
    return out;
}

// Truncates an existing file; the stream state is tested after the write, so a failed open and a
// failed write both throw.
void WriteFile(const std::filesystem::path& path, const Bytes& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    if (!file) throw std::runtime_error("cannot write fixture " + path.string());
}
void WriteFile(const std::filesystem::path& path, const std::string& content) {
    WriteFile(path, Bytes(content.begin(), content.end()));
}

// ---- TIFF ----

TiffTag AsciiTag(std::uint16_t tag, const std::string& text) {
    // The count includes the terminating zero, so "ab" is written with count 3.
    Bytes value(text.begin(), text.end());
    value.push_back(0);
    return {tag, 2, static_cast<std::uint32_t>(value.size()), value};
}
// The count is the number of values, not of bytes; the same holds for LongTag and RationalTag.
TiffTag ShortTag(std::uint16_t tag, std::vector<std::uint16_t> values) {
    Bytes value;
    for (auto v : values) PutLe16(value, v);
    return {tag, 3, static_cast<std::uint32_t>(values.size()), value};
}
TiffTag LongTag(std::uint16_t tag, std::vector<std::uint32_t> values) {
    Bytes value;
    for (auto v : values) PutLe32(value, v);
    return {tag, 4, static_cast<std::uint32_t>(values.size()), value};
}
// Each value is written as numerator, then denominator; the type is 10 when signed and 5 when
// unsigned.
TiffTag RationalTag(std::uint16_t tag, std::vector<std::pair<std::uint32_t, std::uint32_t>> values, bool isSigned) {
    Bytes value;
    for (auto [n, d] : values) {
        PutLe32(value, n);
        PutLe32(value, d);
    }
    return {tag, static_cast<std::uint16_t>(isSigned ? 10 : 5), static_cast<std::uint32_t>(values.size()), value};
}
// Count and bytes are taken as given, so a test can write a count that disagrees with the value
// size.
TiffTag RawTag(std::uint16_t tag, std::uint16_t type, std::uint32_t count, Bytes value) {
    return {tag, type, count, std::move(value)};
}

// Writes one directory and its out-of-line values; answers where each tag's value field is.
static std::map<std::uint16_t, std::size_t> WriteIfd(Bytes& out, std::vector<TiffTag> tags) {
    // Sorting lets callers add tags in any order; BuildTiff relies on it when it appends pointer
    // and strip tags at the end.
    std::sort(tags.begin(), tags.end(), [](const TiffTag& a, const TiffTag& b) { return a.tag < b.tag; });
    std::map<std::uint16_t, std::size_t> fields;
    std::size_t start = out.size();
    // Out-of-line data starts after the 2-byte entry count, 12 bytes per entry and the 4-byte
    // next-directory offset; three tags at offset 8 put the data at 8 + 2 + 36 + 4 = 50.
    std::size_t dataAt = start + 2 + 12 * tags.size() + 4;
    Bytes data;
    PutLe16(out, static_cast<std::uint16_t>(tags.size()));
    for (const TiffTag& t : tags) {
        PutLe16(out, t.tag);
        PutLe16(out, t.type);
        PutLe32(out, t.count);
        // Records where the 4-byte value field starts, so BuildTiff can later patch a pointer into
        // it.
        fields[t.tag] = out.size();
        // Values of up to four bytes are stored in the entry itself, zero-padded on the right.
        if (t.value.size() <= 4) {
            Bytes inline4 = t.value;
            inline4.resize(4, 0);
            Append(out, inline4);
        } else {
            PutLe32(out, static_cast<std::uint32_t>(dataAt + data.size()));
            Append(data, t.value);
            // Out-of-line values are padded to even length, so each one starts at an even offset.
            if (data.size() % 2) data.push_back(0);
        }
    }
    // The next-directory offset is zero, so the EXIF and GPS directories are reachable only
    // through the pointer tags.
    PutLe32(out, 0);
    Append(out, data);
    return fields;
}

// Pointer and strip tags are added with zero placeholders. Their value fields are patched once the
// EXIF directory, the GPS directory and the strip have been appended after directory 0, in that
// order.
Bytes BuildTiff(std::vector<TiffTag> ifd0, std::vector<TiffTag> exif, std::vector<TiffTag> gps, const Bytes& strip) {
    if (!exif.empty()) ifd0.push_back(LongTag(0x8769, {0}));
    if (!gps.empty()) ifd0.push_back(LongTag(0x8825, {0}));
    if (!strip.empty()) {
        ifd0.push_back(LongTag(0x0111, {0}));
        ifd0.push_back(LongTag(0x0117, {static_cast<std::uint32_t>(strip.size())}));
    }
    // The header names offset 8 for the first directory, which starts right after it.
    Bytes out = {'I', 'I', 42, 0};
    PutLe32(out, 8);
    auto fields = WriteIfd(out, ifd0);
    if (!exif.empty()) {
        SetLe32(out, fields[0x8769], static_cast<std::uint32_t>(out.size()));
        WriteIfd(out, exif);
    }
    if (!gps.empty()) {
        SetLe32(out, fields[0x8825], static_cast<std::uint32_t>(out.size()));
        WriteIfd(out, gps);
    }
    if (!strip.empty()) {
        SetLe32(out, fields[0x0111], static_cast<std::uint32_t>(out.size()));
        Append(out, strip);
    }
    return out;
}

// Start-of-image, an optional APP1 segment whose length counts its own two length bytes, the
// six-byte Exif header and the TIFF, then a frame header with the size, a scan header and
// end-of-image, with no compressed data between them.
Bytes BuildJpeg(const Bytes& exifTiff, std::uint16_t width, std::uint16_t height) {
    Bytes out = {0xFF, 0xD8};
    if (!exifTiff.empty()) {
        std::size_t length = 2 + 6 + exifTiff.size();
        Append(out, Bytes{0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
        Append(out, std::string_view("Exif\0\0", 6));
        Append(out, exifTiff);
    }
    // Frame header: 8-bit samples, one component.
    Append(out, Bytes{0xFF, 0xC0, 0x00, 0x0B, 0x08, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                      static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 0x01, 0x01, 0x11, 0x00});
    Append(out, Bytes{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xFF, 0xD9});
    return out;
}

// The length covers the data only, while the CRC-32 covers type and data, so both are first
// gathered in typed.
static void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    Append(typed, data);
    Append(out, typed);
    PutBe32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// The rows are all zero: one filter byte plus three bytes per pixel, so 2x2 gives 2 * (1 + 6) = 14
// raw bytes, compressed into a single IDAT chunk.
Bytes BuildPng(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    PutBe32(header, width);
    PutBe32(header, height);
    Append(header, Bytes{8, 2, 0, 0, 0});  // 8-bit RGB
    PutPngChunk(out, "IHDR", header);
    Bytes rows(static_cast<std::size_t>(height) * (1 + 3 * width), 0);
    // compressBound gives the worst-case size; compress then sets packedSize to the bytes it
    // actually wrote, and the buffer is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    PutPngChunk(out, "IDAT", packed);
    PutPngChunk(out, "IEND", {});
    return out;
}

// ---- compound files ----

namespace {
// Special sector numbers of the allocation tables: free, end of chain and a sector of the table
// itself; kNoStream marks an absent sibling or child in the directory.
constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD, kNoStream = 0xFFFFFFFF;
constexpr std::size_t kSector = 512, kMini = 64;

// Rounds up: Ceil(200, 64) is 4.
std::size_t Ceil(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// Links sectors first..first+count-1 into one chain of table.
void Link(std::vector<std::uint32_t>& table, std::size_t first, std::size_t count) {
    // Each entry names the next sector and the last holds kEnd; with a count of 0 the table is
    // left untouched.
    for (std::size_t i = 0; i < count; ++i)
        table[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEnd;
}
}  // namespace

// Streams shorter than 4096 bytes are packed into the mini stream and longer ones into regular
// sectors after it. Empty streams get start kEnd and no sectors. Stream i becomes directory entry
// i + 1, and the root's child leads to a chain of right siblings.
Bytes BuildCompoundFile(const std::vector<std::pair<std::u16string, Bytes>>& streams) {
    // Small streams are packed into the mini stream, 64 bytes a sector.
    Bytes miniStream;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> start(streams.size(), kEnd);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const Bytes& data = streams[i].second;
        if (data.size() >= 4096 || data.empty()) continue;
        std::size_t first = miniStream.size() / kMini, count = Ceil(data.size(), kMini);
        start[i] = static_cast<std::uint32_t>(first);
        miniFat.resize(first + count);
        Link(miniFat, first, count);
        Append(miniStream, data);
        // Pads to whole 64-byte mini sectors so that the next stream starts on a mini-sector
        // boundary.
        miniStream.resize((first + count) * kMini, 0);
    }
    // Four 128-byte entries fit in a sector, and the root takes one; a single stream needs Ceil(2,
    // 4) = 1 sector.
    std::size_t directorySectors = Ceil(1 + streams.size(), 4);
    // A 512-byte sector holds 128 four-byte table entries.
    std::size_t miniFatSectors = Ceil(miniFat.size(), 128);
    std::size_t miniStreamSectors = Ceil(miniStream.size(), kSector);
    std::size_t largeSectors = 0;
    for (const auto& stream : streams)
        if (stream.second.size() >= 4096) largeSectors += Ceil(stream.second.size(), kSector);
    // The table also has to cover its own sectors, so it grows until 128 entries per table sector
    // reach them all: 200 content sectors need two table sectors, because 128 < 201 but 256 >=
    // 202.
    std::size_t fatSectors = 1;
    while (fatSectors * 128 < fatSectors + directorySectors + miniFatSectors + miniStreamSectors + largeSectors) ++fatSectors;

    // Sector order: allocation table, directory, mini allocation table, mini stream, large streams.
    std::size_t directoryAt = fatSectors, miniFatAt = directoryAt + directorySectors;
    std::size_t miniStreamAt = miniFatAt + miniFatSectors, largeAt = miniStreamAt + miniStreamSectors;
    std::size_t total = largeAt + largeSectors;
    std::vector<std::uint32_t> fat(fatSectors * 128, kFree);
    // The table sectors come first, as sectors 0 to fatSectors - 1, and are marked kFatSector.
    for (std::size_t i = 0; i < fatSectors; ++i) fat[i] = kFatSector;
    Link(fat, directoryAt, directorySectors);
    Link(fat, miniFatAt, miniFatSectors);
    Link(fat, miniStreamAt, miniStreamSectors);
    Bytes large;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const Bytes& data = streams[i].second;
        if (data.size() < 4096) continue;
        // Large streams lie end to end, each padded to whole sectors, so a stream's first sector
        // follows from the bytes already in large.
        std::size_t first = largeAt + large.size() / kSector, count = Ceil(data.size(), kSector);
        start[i] = static_cast<std::uint32_t>(first);
        Link(fat, first, count);
        Append(large, data);
        large.resize(large.size() + (count * kSector - data.size()), 0);
    }

    Bytes out;
    Append(out, Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1});
    // Each resize skips fields that stay zero; the PutLe calls fill the remaining header fields in
    // their stored order.
    out.resize(24, 0);
    PutLe16(out, 0x3E);
    PutLe16(out, 3);
    PutLe16(out, 0xFFFE);
    PutLe16(out, 9);
    PutLe16(out, 6);
    out.resize(40, 0);
    PutLe32(out, 0);
    PutLe32(out, static_cast<std::uint32_t>(fatSectors));
    PutLe32(out, static_cast<std::uint32_t>(directoryAt));
    PutLe32(out, 0);
    // The mini-stream cutoff, the same 4096 that the packing loops use.
    PutLe32(out, 4096);
    PutLe32(out, miniFatSectors ? static_cast<std::uint32_t>(miniFatAt) : kEnd);
    PutLe32(out, static_cast<std::uint32_t>(miniFatSectors));
    PutLe32(out, kEnd);
    PutLe32(out, 0);
    // The header lists table sectors 0 to fatSectors - 1 in its 109 slots and fills the rest with
    // kFree.
    for (std::size_t i = 0; i < 109; ++i) PutLe32(out, i < fatSectors ? static_cast<std::uint32_t>(i) : kFree);

    // The table is sector 0 onward, right after the 512-byte header, so sector n starts at byte
    // 512 * (n + 1).
    for (std::uint32_t entry : fat) PutLe32(out, entry);

    // Each entry holds the terminated UTF-16 name in 64 bytes, its byte length with terminator,
    // type and colour, then the left, right and child links at 68, 72 and 76, and the start and
    // size at 116 and 120. Left is always kNoStream.
    auto directoryEntry = [&](std::u16string_view name, std::uint8_t type, std::uint32_t right, std::uint32_t child,
                              std::uint32_t first, std::uint64_t size) {
        Bytes entry = Utf16Le(name, true);
        entry.resize(64, 0);
        PutLe16(entry, static_cast<std::uint16_t>((name.size() + 1) * 2));
        entry.push_back(type);
        entry.push_back(1);  // black
        PutLe32(entry, kNoStream);
        PutLe32(entry, right);
        PutLe32(entry, child);
        entry.resize(116, 0);
        PutLe32(entry, first);
        PutLe64(entry, size);
        entry.resize(128, 0);
        Append(out, entry);
    };
    // The root's start and size describe the mini stream as it sits in regular sectors; its child
    // is entry 1 whenever there is a stream.
    directoryEntry(u"Root Entry", 5, kNoStream, streams.empty() ? kNoStream : 1,
                   miniStream.empty() ? kEnd : static_cast<std::uint32_t>(miniStreamAt), miniStream.size());
    for (std::size_t i = 0; i < streams.size(); ++i)
        directoryEntry(streams[i].first, 2, i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kNoStream,
                       kNoStream, start[i], streams[i].second.size());
    // Unused slots in the last directory sector are zeroed, with all three links set to kNoStream.
    for (std::size_t i = 1 + streams.size(); i < directorySectors * 4; ++i) {
        Bytes empty(128, 0);
        SetLe32(empty, 68, kNoStream);
        SetLe32(empty, 72, kNoStream);
        SetLe32(empty, 76, kNoStream);
        Append(out, empty);
    }
    Bytes miniFatBytes;
    for (std::uint32_t entry : miniFat) PutLe32(miniFatBytes, entry);
    // Unused mini-table entries are filled with 0xFF bytes, which read as kFree.
    miniFatBytes.resize(miniFatSectors * kSector, 0xFF);
    Append(out, miniFatBytes);
    miniStream.resize(miniStreamSectors * kSector, 0);
    Append(out, miniStream);
    Append(out, large);
    // The header plus total sectors must equal the output size; a mismatch means the counted
    // layout and the written bytes disagree.
    if (out.size() != (total + 1) * kSector) throw std::logic_error("compound file layout");
    return out;
}

// ---- property sets ----

static Bytes TypedValue(std::uint16_t type, const Bytes& value) {
    // A stored property value: the type, two zero bytes and the value, padded to 4 bytes.
    Bytes out;
    PutLe16(out, type);
    PutLe16(out, 0);
    Append(out, value);
    PadTo4(out);
    return out;
}

PropertyValue PropI4(std::uint32_t id, std::int32_t v) {
    Bytes value;
    PutLe32(value, static_cast<std::uint32_t>(v));
    return {id, TypedValue(3, value)};
}
// The count includes the terminating zero, so an empty string has count 1; type selects the string
// kind, and a test passes 8.
PropertyValue PropString(std::uint32_t id, const std::string& bytes, std::uint16_t type) {
    Bytes value;
    PutLe32(value, static_cast<std::uint32_t>(bytes.size() + 1));
    Append(value, bytes);
    value.push_back(0);
    return {id, TypedValue(type, value)};
}
// The count is in characters including the terminator, not in bytes.
PropertyValue PropWString(std::uint32_t id, std::u16string_view text) {
    Bytes value;
    PutLe32(value, static_cast<std::uint32_t>(text.size() + 1));
    Append(value, Utf16Le(text, true));
    return {id, TypedValue(31, value)};
}
PropertyValue PropFileTime(std::uint32_t id, std::uint64_t ticks) {
    Bytes value;
    PutLe64(value, ticks);
    return {id, TypedValue(64, value)};
}
// Always property id 1, holding a 2-byte value of type 2.
PropertyValue PropCodePage(std::uint16_t codePage) {
    Bytes value;
    PutLe16(value, codePage);
    return {1, TypedValue(2, value)};
}
PropertyValue PropRaw(std::uint32_t id, std::uint16_t type, Bytes value) {
    return {id, TypedValue(type, value)};
}
// Stored as property 0 without a type header: the entry count, then for each name its id, its
// length with terminator, the 8-bit name and a zero byte; only the end is padded to 4.
PropertyValue PropDictionary(const std::vector<std::pair<std::uint32_t, std::string>>& names) {
    Bytes value;
    PutLe32(value, static_cast<std::uint32_t>(names.size()));
    for (const auto& [id, name] : names) {
        PutLe32(value, id);
        PutLe32(value, static_cast<std::uint32_t>(name.size() + 1));
        Append(value, name);
        value.push_back(0);
    }
    PadTo4(value);
    return {0, value};
}

// The stored form of an identifier: the first three fields little-endian.
static Bytes StoredFmtid(const std::string& text) {
    std::string hex;
    for (char c : text)
        if (c != '-') hex += c;
    Bytes plain;
    // Dashes are removed, and the remaining 32 hex digits are read two at a time into 16 bytes;
    // missing or non-hex text makes substr or stoul throw.
    for (std::size_t i = 0; i < 32; i += 2) plain.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    // For example, 00112233-4455-6677-8899-AABBCCDDEEFF is stored as 33 22 11 00 55 44 77 66 88 99
    // AA BB CC DD EE FF.
    return {plain[3], plain[2], plain[1], plain[0], plain[5], plain[4], plain[7], plain[6],
            plain[8], plain[9], plain[10], plain[11], plain[12], plain[13], plain[14], plain[15]};
}

Bytes BuildPropertySetStream(const std::vector<PropertySection>& sections) {
    // A 28-byte header, then 20 bytes per section for its identifier and offset. The offsets are
    // patched once each section's position is known, and offsets inside a section count from its
    // start.
    Bytes out;
    PutLe16(out, 0xFFFE);
    PutLe16(out, 0);
    PutLe32(out, 0x00020006);
    out.resize(out.size() + 16, 0);
    PutLe32(out, static_cast<std::uint32_t>(sections.size()));
    std::vector<std::size_t> offsetFields;
    for (const PropertySection& section : sections) {
        Append(out, StoredFmtid(section.fmtid));
        offsetFields.push_back(out.size());
        PutLe32(out, 0);
    }
    for (std::size_t s = 0; s < sections.size(); ++s) {
        SetLe32(out, offsetFields[s], static_cast<std::uint32_t>(out.size()));
        const auto& properties = sections[s].properties;
        Bytes body;
        // Values start after the size and count words (8) and 8 bytes of id and offset per
        // property, so three properties put the first value at 32.
        std::size_t valuesAt = 8 + 8 * properties.size();
        Bytes values;
        for (const PropertyValue& p : properties) {
            PutLe32(body, p.id);
            PutLe32(body, static_cast<std::uint32_t>(valuesAt + values.size()));
            Append(values, p.typedValue);
        }
        Bytes section;
        // The section size covers its own 8 header bytes, the id/offset table and all values.
        PutLe32(section, static_cast<std::uint32_t>(8 + body.size() + values.size()));
        PutLe32(section, static_cast<std::uint32_t>(properties.size()));
        Append(section, body);
        Append(section, values);
        Append(out, section);
    }
    return out;
}

// ---- programs ----

// One block of a version resource: length, value length, type, key, value, children.
static Bytes VersionBlock(std::u16string_view key, std::uint16_t type, const Bytes& value, std::uint16_t valueLength,
                          const std::vector<Bytes>& children) {
    // The six header bytes are filled in at the end, once the total length is known; byte 5 stays
    // zero.
    Bytes out(6, 0);
    Append(out, Utf16Le(key, true));
    PadTo4(out);
    Append(out, value);
    // Each child begins on a 4-byte boundary of this block.
    for (const Bytes& child : children) {
        PadTo4(out);
        Append(out, child);
    }
    out[0] = static_cast<std::uint8_t>(out.size());
    out[1] = static_cast<std::uint8_t>(out.size() >> 8);
    // The caller passes the value length because its unit differs: UTF-16 units for strings, bytes
    // for the translation pairs and the fixed block.
    out[2] = static_cast<std::uint8_t>(valueLength);
    out[3] = static_cast<std::uint8_t>(valueLength >> 8);
    out[4] = static_cast<std::uint8_t>(type);
    return out;
}

// String tables are nested under StringFileInfo and the translation pairs under VarFileInfo, both
// below a root whose 52-byte fixed block has its first two words set and the rest zero.
Bytes BuildVersionInfo(const std::vector<VersionTable>& tables,
                       const std::vector<std::pair<std::uint16_t, std::uint16_t>>& translations) {
    std::vector<Bytes> stringTables;
    for (const VersionTable& table : tables) {
        std::vector<Bytes> strings;
        for (const auto& [name, value] : table.strings)
            strings.push_back(VersionBlock(name, 1, Utf16Le(value, true), static_cast<std::uint16_t>(value.size() + 1), {}));
        stringTables.push_back(VersionBlock(table.key, 1, {}, 0, strings));
    }
    Bytes pairs;
    for (auto [language, codePage] : translations) {
        PutLe16(pairs, language);
        PutLe16(pairs, codePage);
    }
    Bytes var = VersionBlock(u"Translation", 0, pairs, static_cast<std::uint16_t>(pairs.size()), {});
    Bytes fixed;
    PutLe32(fixed, 0xFEEF04BD);
    PutLe32(fixed, 0x00010000);
    fixed.resize(52, 0);
    return VersionBlock(u"VS_VERSION_INFO", 0, fixed, 52,
                        {VersionBlock(u"StringFileInfo", 1, {}, 0, stringTables), VersionBlock(u"VarFileInfo", 1, {}, 0, {var})});
}

// A single .rsrc section at raw offset 0x200 and address 0x1000 holds a three-level resource tree;
// its leaf data entry points at the block, 0x58 bytes into the section.
Bytes BuildPeWithVersion(const Bytes& versionInfo) {
    constexpr std::uint32_t kRawAt = 0x200, kRva = 0x1000, kDataAt = 0x58;
    // Resource tree: type 16 -> name 1 -> language 0x409 -> data entry -> the block.
    Bytes resources;
    // Each directory is a 16-byte header with no named entries and one id entry, followed by that
    // entry. It takes 24 bytes, so the directories sit at 0, 0x18 and 0x30 and the data entry at
    // 0x48; the high bit of a target marks a subdirectory.
    auto directory = [&](std::uint32_t id, std::uint32_t target) {
        resources.resize(resources.size() + 12, 0);
        PutLe16(resources, 0);
        PutLe16(resources, 1);
        PutLe32(resources, id);
        PutLe32(resources, target);
    };
    directory(16, 0x80000000 | 0x18);
    directory(1, 0x80000000 | 0x30);
    directory(0x409, 0x48);
    // The data entry gives the block's image-relative address, 0x1000 + 0x58, its size and two
    // zero words.
    PutLe32(resources, kRva + kDataAt);
    PutLe32(resources, static_cast<std::uint32_t>(versionInfo.size()));
    PutLe32(resources, 0);
    PutLe32(resources, 0);
    resources.resize(kDataAt, 0);
    Append(resources, versionInfo);
    // The raw size is rounded up to whole 0x200-byte units, and the file is padded to match at the
    // end.
    std::uint32_t rawSize = static_cast<std::uint32_t>(Ceil(resources.size(), 0x200) * 0x200);

    Bytes out(0x40, 0);
    out[0] = 'M';
    out[1] = 'Z';
    // The PE signature is placed right after the 64-byte DOS header, and offset 0x3C points to it.
    SetLe32(out, 0x3C, 0x40);
    Append(out, Bytes{'P', 'E', 0, 0});
    PutLe16(out, 0x14C);  // i386
    PutLe16(out, 1);      // one section
    out.resize(out.size() + 12, 0);
    PutLe16(out, 224);     // optional header size
    PutLe16(out, 0x0102);  // executable, 32-bit
    Bytes optional(224, 0);
    optional[0] = 0x0B;
    optional[1] = 0x01;
    // There are sixteen data directories; the one at 96 + 16, index 2, receives the section's
    // address and size.
    SetLe32(optional, 92, 16);
    SetLe32(optional, 96 + 16, kRva);
    SetLe32(optional, 96 + 20, static_cast<std::uint32_t>(resources.size()));
    Append(out, optional);
    Append(out, std::string_view(".rsrc\0\0\0", 8));
    PutLe32(out, static_cast<std::uint32_t>(resources.size()));
    PutLe32(out, kRva);
    PutLe32(out, rawSize);
    PutLe32(out, kRawAt);
    out.resize(out.size() + 12, 0);
    PutLe32(out, 0x40000040);
    out.resize(kRawAt, 0);
    Append(out, resources);
    out.resize(kRawAt + rawSize, 0);
    return out;
}

// ---- songs ----

Bytes BuildId3v1(const Id3Fields& fields) {
    // 128 bytes in all: TAG, then fixed-width fields that are zero-padded or cut to their width,
    // then one genre byte.
    Bytes tag = {'T', 'A', 'G'};
    auto field = [&](const std::string& text, std::size_t width) {
        Bytes value(text.begin(), text.end());
        value.resize(width, 0);
        Append(tag, value);
    };
    field(fields.title, 30);
    field(fields.artist, 30);
    field(fields.album, 30);
    field(fields.year, 4);
    field(fields.comment, 30);
    tag.push_back(fields.genre);
    return tag;
}

// ---- zip ----

void WriteZip(const std::filesystem::path& path, const std::vector<ZipItem>& items) {
    zipFile zip = zipOpen64(path.c_str(), 0);
    if (!zip) throw std::runtime_error("cannot create zip fixture");
    for (const ZipItem& item : items) {
        zip_fileinfo info{};
        info.external_fa = item.attributes;
        // Raw deflate with negative window bits. The made-by argument is 3 << 8 when the item has
        // no attributes and 0 otherwise, and utf8Flag sets bit 11 of the general-purpose flags.
        int status = zipOpenNewFileInZip4_64(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                             Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                             item.attributes ? 0 : (3 << 8), item.utf8Flag ? (1u << 11) : 0, 0);
        if (status != ZIP_OK) throw std::runtime_error("cannot add zip entry");
        zipWriteInFileInZip(zip, item.content.data(), static_cast<unsigned>(item.content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

DProps EnglishPreviewLabels(std::string_view prefix) {
    // Throws unless en_US can be set; it then keeps the preview-section entries whose names start
    // with prefix and stores them under the name with the prefix removed.
    if (!SetLanguage("en_US")) throw std::runtime_error("no English language file");
    DProps section, labels;
    LoadSection("preview", section);
    for (int i = 0; i < section.Count(); ++i) {
        std::string_view name = section.NameAt(i);
        if (NameHasPrefix(name, prefix)) labels.Put(name.substr(prefix.size()), section.ValueAt(i));
    }
    return labels;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "folvane-readers-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so afterwards the pattern string is the created
    // folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps removal failures from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}
