#include "preview/readers/ImageTags.h"

#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <vector>

#include "preview/readers/ByteSource.h"
#include "preview/readers/CodePage.h"

namespace {

// Groups of the picture's own tags. Thumbnail, interoperability and maker-note directories
// reuse tag numbers with other meanings, so they are left out.
const std::set<std::string> kListedGroups = {"Image", "Photo", "GPSInfo"};

// Picture formats read here, by the library's type numbers.
const std::set<int> kPictureTypes = {Exiv2::ImageType::jpeg, Exiv2::ImageType::tiff, Exiv2::ImageType::png,
                                     Exiv2::ImageType::gif, Exiv2::ImageType::bmp};

void PrepareLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library writes warnings about odd files to stderr; a preview has no use for them.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // Not thread-safe on first use, so done once before any worker reads a picture.
        Exiv2::XmpParser::initialize();
    });
}

// Opens the picture through a plain file reader, so a name that looks like a URL is never
// fetched. Null for anything but the picture types read here.
// The library's 0.27 interface hands objects over in std::auto_ptr, hence the pragma.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Exiv2::Image::AutoPtr OpenPicture(const std::string& path) {
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(path));
    if (kPictureTypes.count(Exiv2::ImageFactory::getType(*io)) == 0) return Exiv2::Image::AutoPtr();
    return Exiv2::ImageFactory::open(io);
}
#pragma GCC diagnostic pop

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string Trimmed(std::string text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void PutTag(DProps& out, int& count, std::uint16_t tag, const std::string& text) {
    if (text.empty()) return;
    char key[8];
    std::snprintf(key, sizeof key, "0x%04x", tag);
    out.Put(key, text);
    ++count;
}

}  // namespace

std::string ImageTagText(TagType type, std::span<const std::uint8_t> values, int codePage) {
    std::string text;
    char item[48];
    auto each = [&](std::size_t size, auto format) {
        for (std::size_t at = 0; at + size <= values.size(); at += size) {
            format(values.data() + at);
            if (!text.empty()) text += ';';
            text += item;
        }
    };
    switch (type) {
    case TagType::Byte:
        each(1, [&](const std::uint8_t* p) { std::snprintf(item, sizeof item, "0x%02x", *p); });
        break;
    case TagType::Ascii: {
        std::string_view raw(reinterpret_cast<const char*>(values.data()), values.size());
        text = DecodeLegacyText(raw.substr(0, raw.find('\0')), codePage);
        break;
    }
    case TagType::Short:
        each(2, [&](const std::uint8_t* p) { std::snprintf(item, sizeof item, "%u", Le16(p)); });
        break;
    case TagType::Long:
        each(4, [&](const std::uint8_t* p) { std::snprintf(item, sizeof item, "%u", Le32(p)); });
        break;
    case TagType::SignedLong:
        each(4, [&](const std::uint8_t* p) { std::snprintf(item, sizeof item, "%d", static_cast<std::int32_t>(Le32(p))); });
        break;
    case TagType::Rational:
        each(8, [&](const std::uint8_t* p) { std::snprintf(item, sizeof item, "%u/%u", Le32(p), Le32(p + 4)); });
        break;
    case TagType::SignedRational:
        each(8, [&](const std::uint8_t* p) {
            std::snprintf(item, sizeof item, "%d/%d", static_cast<std::int32_t>(Le32(p)), static_cast<std::int32_t>(Le32(p + 4)));
        });
        break;
    default: break;
    }
    return Trimmed(std::move(text));
}

std::string CompressionName(std::string_view number) {
    static const std::pair<std::string_view, const char*> kNames[] = {
        {"1", "Uncompressed"}, {"2", "CCITT T.3"}, {"3", "CCITT T.4"}, {"4", "CCITT T.6"},
        {"5", "LZW"},          {"6", "JPEG"},      {"32773", "PACKBITS"},
    };
    for (const auto& [code, name] : kNames)
        if (code == number) return name;
    return std::string(number);
}

int ReadImageTagsFromFile(const std::string& path, int codePage, DProps& out) {
    int count = 0;
    try {
        // Only regular files: the library would block on a FIFO and read devices endlessly.
        if (!FileSource::Open(path)) return 0;
        PrepareLibrary();
        auto image = OpenPicture(path);
        if (image.get() == nullptr) return 0;
        image->readMetadata();

        std::vector<Exiv2::byte> raw;
        for (const Exiv2::Exifdatum& datum : image->exifData()) {
            if (kListedGroups.count(datum.groupName()) == 0) continue;
            raw.assign(static_cast<std::size_t>(datum.size()), 0);
            if (!raw.empty()) datum.copy(raw.data(), Exiv2::littleEndian);
            PutTag(out, count, datum.tag(), ImageTagText(static_cast<TagType>(datum.typeId()), raw, codePage));
        }

        if (int at = out.Find("0x0103"); at >= 0) out.SetValueAt(at, CompressionName(out.ValueAt(at)));

        std::string make = out.GetString("0x010f"), model = out.GetString("0x0110");
        if (!Trimmed(make).empty() && !Trimmed(model).empty()) {
            out.RemoveAt(out.Find("0x010f"));
            out.Put("0x0110", model + " (" + make + ")");
        }

        // Pixel sizes only for what the library decoded as a picture.
        int width = image->pixelWidth(), height = image->pixelHeight();
        if (width > 0 && height > 0) {
            if (!out.Has("0x0100")) out.Put("0x0100", std::to_string(width));
            if (!out.Has("0x0101")) out.Put("0x0101", std::to_string(height));
        }
    } catch (const std::exception&) {
        // Damaged pictures keep the tags read so far; nothing is reported.
    }
    return count;
}
