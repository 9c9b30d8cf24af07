#pragma once
// Small writers of the file formats the readers take apart, so every fixture is made by
// the tests themselves: TIFF/EXIF directories, JPEG and PNG shells, compound files,
// property set streams, PE files with a version resource, ID3v1 tags and zip archives.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "core/Props.h"

using Bytes = std::vector<std::uint8_t>;

void PutLe16(Bytes& out, std::uint16_t v);
void PutLe32(Bytes& out, std::uint32_t v);
void PutLe64(Bytes& out, std::uint64_t v);
void SetLe32(Bytes& out, std::size_t at, std::uint32_t v);
Bytes Utf16Le(std::u16string_view text, bool terminate);
void WriteFile(const std::filesystem::path& path, const Bytes& content);
void WriteFile(const std::filesystem::path& path, const std::string& content);

// ---- TIFF and EXIF (little-endian) ----
struct TiffTag {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    Bytes value;  // count values of the type, little-endian
};
TiffTag AsciiTag(std::uint16_t tag, const std::string& text);
TiffTag ShortTag(std::uint16_t tag, std::vector<std::uint16_t> values);
TiffTag LongTag(std::uint16_t tag, std::vector<std::uint32_t> values);
TiffTag RationalTag(std::uint16_t tag, std::vector<std::pair<std::uint32_t, std::uint32_t>> values, bool isSigned = false);
TiffTag RawTag(std::uint16_t tag, std::uint16_t type, std::uint32_t count, Bytes value);

// A TIFF stream: IFD0 with its tags, an Exif IFD (tag 0x8769) and a GPS IFD (tag 0x8825)
// when given, and one image strip when strip is not empty.
Bytes BuildTiff(std::vector<TiffTag> ifd0, std::vector<TiffTag> exif = {}, std::vector<TiffTag> gps = {},
                const Bytes& strip = {});

// A baseline JPEG shell: the EXIF block (a TIFF stream) in APP1 when given, a frame header
// with the size, one scan of a few bytes.
Bytes BuildJpeg(const Bytes& exifTiff, std::uint16_t width, std::uint16_t height);
// A PNG with its header chunk, an empty image chunk and the end chunk.
Bytes BuildPng(std::uint32_t width, std::uint32_t height);

// ---- compound files ----
// A version 3 compound file whose root storage holds the streams (streams under 4096 bytes
// go to the mini stream).
Bytes BuildCompoundFile(const std::vector<std::pair<std::u16string, Bytes>>& streams);

// A typed value of a property set: the type word, two bytes of padding, the value.
struct PropertyValue {
    std::uint32_t id;
    Bytes typedValue;
};
PropertyValue PropI4(std::uint32_t id, std::int32_t v);
PropertyValue PropString(std::uint32_t id, const std::string& bytes, std::uint16_t type = 30);  // VT_LPSTR
PropertyValue PropWString(std::uint32_t id, std::u16string_view text);
PropertyValue PropFileTime(std::uint32_t id, std::uint64_t ticks);
PropertyValue PropCodePage(std::uint16_t codePage);
PropertyValue PropRaw(std::uint32_t id, std::uint16_t type, Bytes value);
// The dictionary (property 0) of 8-bit names.
PropertyValue PropDictionary(const std::vector<std::pair<std::uint32_t, std::string>>& names);

struct PropertySection {
    std::string fmtid;  // "F29F85E0-4FF9-1068-AB91-08002B27B3D9"
    std::vector<PropertyValue> properties;
};
Bytes BuildPropertySetStream(const std::vector<PropertySection>& sections);

// ---- programs ----
// A VS_VERSIONINFO block with a StringFileInfo table per key ("040904b0") and the
// translation list.
struct VersionTable {
    std::u16string key;
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};
Bytes BuildVersionInfo(const std::vector<VersionTable>& tables,
                       const std::vector<std::pair<std::uint16_t, std::uint16_t>>& translations);
// A 32-bit PE file with one ".rsrc" section holding the version resource.
Bytes BuildPeWithVersion(const Bytes& versionInfo);

// ---- songs ----
struct Id3Fields {
    std::string title{}, artist{}, album{}, year{}, comment{};
    std::uint8_t genre = 255;
};
Bytes BuildId3v1(const Id3Fields& fields);

// ---- zip ----
struct ZipItem {
    std::string name;         // stored bytes of the name
    std::string content;
    std::uint32_t attributes = 0;  // external attribute word
    bool utf8Flag = false;
};
void WriteZip(const std::filesystem::path& path, const std::vector<ZipItem>& items);

// The labels of the English language file's "preview" section whose keys begin with prefix
// ("exif.", "propid.", "docx.", "mpeg."), keyed without the prefix, as the views build them.
DProps EnglishPreviewLabels(std::string_view prefix);

// A fresh folder below the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
