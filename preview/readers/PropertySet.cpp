/*
 * Reads the properties of one set from a compound document's property set stream and lists them as
 * named texts. ReadPropertySetsFromFile walks PropertySetsTried() in order. It loads each set's
 * stream under the name PropertySetStreamName gives, reuses that stream while consecutive sets
 * share it, and stops at the first set whose section ReadPropertySet finds. ReadPropertySet
 * locates the section through FindSection and takes the code page and dictionary in a first pass
 * over the property pairs. A second pass turns each other value into text with ValueText and puts
 * it under its dictionary name or the set's table name.
 */
#include "preview/readers/PropertySet.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>

#include "preview/readers/ByteSource.h"
#include "preview/readers/CodePage.h"
#include "preview/readers/CompoundFile.h"
#include "preview/readers/FileTimeText.h"

namespace {

// Value types of stored properties.
enum : std::uint16_t {
    kVtEmpty = 0, kVtI2 = 2, kVtI4 = 3, kVtR4 = 4, kVtR8 = 5, kVtCurrency = 6, kVtDate = 7, kVtBstr = 8,
    kVtError = 10, kVtBool = 11, kVtI1 = 16, kVtUi1 = 17, kVtUi2 = 18, kVtUi4 = 19, kVtI8 = 20,
    kVtUi8 = 21, kVtInt = 22, kVtUint = 23, kVtLpstr = 30, kVtLpwstr = 31, kVtFiletime = 64,
};

// Property numbers with a meaning of their own in every set; they are never listed.
constexpr std::uint32_t kPidDictionary = 0;
// Property 1 holds the set's code page, used for every 8-bit string and dictionary name in the
// section.
constexpr std::uint32_t kPidCodePage = 1;
constexpr std::uint32_t kPidLocale = 0x80000000;
constexpr std::uint32_t kPidBehavior = 0x80000003;

// Property set streams are small; a larger one is damaged or not what it claims.
constexpr std::size_t kMaxStreamBytes = 16u << 20;

// Identifiers are kept in stored byte order, so FindSection can compare them directly with the
// stream's bytes.
const Fmtid kSummary = FmtidFromText("F29F85E0-4FF9-1068-AB91-08002B27B3D9");
const Fmtid kDocSummary = FmtidFromText("D5CDD502-2E9C-101B-9397-08002B2CF9AE");
const Fmtid kUserDefined = FmtidFromText("D5CDD505-2E9C-101B-9397-08002B2CF9AE");
const Fmtid kImageSummary = FmtidFromText("6444048F-4C8B-11D1-8B70-080036B11A03");
const Fmtid kAudioSummary = FmtidFromText("64440490-4C8B-11D1-8B70-080036B11A03");
const Fmtid kVideoSummary = FmtidFromText("64440491-4C8B-11D1-8B70-080036B11A03");
const Fmtid kMediaSummary = FmtidFromText("64440492-4C8B-11D1-8B70-080036B11A03");

using NameTable = std::map<std::uint32_t, const char*>;

// Each table maps a property number of one set to its listed name; numbers not in a table are
// listed in decimal by PropertyNameOf.
const NameTable kSummaryNames = {
    {2, "Title"}, {3, "Subject"}, {4, "Author"}, {5, "Keywords"}, {6, "Comments"}, {7, "Template"},
    {8, "LastAuthor"}, {9, "Revision Number"}, {10, "Edit Time"}, {11, "Last printed"}, {12, "Created"},
    {13, "Last Saved"}, {14, "Page Count"}, {15, "Word Count"}, {16, "Char Count"}, {17, "Thumbnail"},
    {18, "AppName"}, {19, "Security"},
};
const NameTable kDocSummaryNames = {
    {2, "Category"}, {3, "Presentation Format"}, {4, "Bytes"}, {5, "Lines"}, {6, "Paragraphs"},
    {7, "Slides"}, {8, "Notes"}, {9, "Hidden Slides"}, {10, "Multimedia Clips"}, {11, "Scale"},
    {12, "Heading Pairs"}, {13, "Titles of Parts"}, {14, "Manager"}, {15, "Company"},
    {16, "Links Up To Date"}, {17, "Char Count With Spaces"}, {19, "Shared Document"},
    {22, "Hyperlinks Changed"}, {23, "App Version"}, {26, "Content Type"}, {27, "Content Status"},
    {28, "Language"}, {29, "Document Version"},
};
const NameTable kImageSummaryNames = {
    {2, "File Type"}, {3, "Width"}, {4, "Height"}, {5, "Horizontal Resolution"}, {6, "Vertical Resolution"},
    {7, "Bit Depth"}, {8, "Color Space"}, {9, "Compression"}, {10, "Transparency"}, {11, "Gamma"},
    {12, "Frame Count"}, {13, "Dimensions"},
};
const NameTable kAudioSummaryNames = {
    {2, "Format"}, {3, "Length"}, {4, "Average Data Rate"}, {5, "Sample Rate"}, {6, "Sample Size"},
    {7, "Channels"}, {8, "Stream Number"}, {9, "Stream Name"}, {10, "Compression"},
};
const NameTable kVideoSummaryNames = {
    {2, "Stream Name"}, {3, "Frame Width"}, {4, "Frame Height"}, {5, "Frame Count"}, {6, "Frame Rate"},
    {7, "Length"}, {8, "Data Rate"}, {9, "Sample Size"}, {10, "Compression"}, {11, "Stream Number"},
};
const NameTable kMediaSummaryNames = {
    {2, "Editor"}, {3, "Supplier"}, {4, "Source"}, {5, "Sequence Number"}, {6, "Project"}, {7, "Status"},
    {8, "Owner"}, {9, "Rating"}, {10, "Production"}, {11, "Copyright"},
};

// Linear search over the six named sets; kUserDefined has no table here.
const NameTable* NamesOf(const Fmtid& fmtid) {
    static const std::pair<const Fmtid*, const NameTable*> kTables[] = {
        {&kSummary, &kSummaryNames},           {&kDocSummary, &kDocSummaryNames},
        {&kImageSummary, &kImageSummaryNames}, {&kAudioSummary, &kAudioSummaryNames},
        {&kVideoSummary, &kVideoSummaryNames}, {&kMediaSummary, &kMediaSummaryNames},
    };
    for (const auto& [id, table] : kTables)
        if (*id == fmtid) return table;
    return nullptr;  // user-defined properties name themselves in their dictionary
}

std::string Decimal(std::int64_t value) { return std::to_string(value); }
std::string Unsigned(std::uint64_t value) { return std::to_string(value); }

// "%f" without the process locale: six decimals and a point.
std::string FixedText(double value) {
    // 400 bytes hold any double in fixed notation: at most 309 integer digits, a sign, a point and
    // six decimals.
    char text[400];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    // A failed conversion gives an empty text, which ReadPropertySet treats as a value with no
    // text and skips.
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string CutAtNull(std::string text) {
    std::size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return text;
}

// A string stored with a byte count in the set's code page (UTF-16 when the page is 1200).
std::string CodePageString(const ByteView& section, std::uint64_t at, int codePage) {
    // Layout: a 32-bit byte count, then that many bytes of text.
    std::uint32_t size = section.U32(at);
    if (!section.Has(at + 4, size)) return {};
    auto bytes = section.Sub(at + 4, size).Bytes();
    // UTF-16 text is cut at its first null after conversion; 8-bit text is cut before decoding,
    // and with no null substr keeps the whole string.
    if (codePage == codepage::kUtf16Le) return CutAtNull(Utf16LeToUtf8(bytes));
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return DecodeCodePage(raw.substr(0, raw.find('\0')), codePage);
}

// A string stored with a count of 16-bit characters.
std::string UnicodeString(const ByteView& section, std::uint64_t at) {
    // The count is of characters, widened to 64 bits so doubling it for the byte check cannot
    // overflow.
    std::uint64_t length = section.U32(at);
    if (!section.Has(at + 4, length * 2)) return {};
    return CutAtNull(Utf16LeToUtf8(section.Sub(at + 4, length * 2).Bytes()));
}

double RealOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float Real32Of(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Text of the typed value at the offset; empty for vectors and every type without a text.
std::string ValueText(const ByteView& section, std::uint64_t at, int codePage) {
    // A typed value is a 16-bit type, two padding bytes, then the value itself from at + 4.
    if (!section.Has(at, 4)) return {};
    std::uint16_t type = section.U16(at);
    std::uint64_t value = at + 4;
    auto need = [&](std::uint64_t bytes) { return section.Has(value, bytes); };
    switch (type) {
    case kVtI2: return need(2) ? Decimal(static_cast<std::int16_t>(section.U16(value))) : "";
    case kVtI4:
    case kVtInt:
    case kVtError: return need(4) ? Decimal(static_cast<std::int32_t>(section.U32(value))) : "";
    case kVtI1: return need(1) ? Decimal(static_cast<std::int8_t>(section.U8(value))) : "";
    case kVtUi1: return need(1) ? Unsigned(section.U8(value)) : "";
    case kVtUi2: return need(2) ? Unsigned(section.U16(value)) : "";
    case kVtUi4:
    case kVtUint: return need(4) ? Unsigned(section.U32(value)) : "";
    case kVtI8: return need(8) ? Decimal(static_cast<std::int64_t>(section.U64(value))) : "";
    case kVtUi8: return need(8) ? Unsigned(section.U64(value)) : "";
    case kVtR4: return need(4) ? FixedText(Real32Of(section.U32(value))) : "";
    case kVtR8:
    case kVtDate: return need(8) ? FixedText(RealOf(section.U64(value))) : "";
    case kVtCurrency:
        // Currency shows the low 32 bits unsigned, then ";" and the high 32 bits signed; bytes 10
        // 00 00 00 FF FF FF FF give "16;-1".
        return need(8) ? Unsigned(section.U32(value)) + ";" + Decimal(static_cast<std::int32_t>(section.U32(value + 4)))
                       : "";
    // Any nonzero 16-bit value reads as True.
    case kVtBool: return need(2) ? (section.U16(value) != 0 ? "True" : "False") : "";
    case kVtBstr:
    case kVtLpstr: return CodePageString(section, value, codePage);
    case kVtLpwstr: return UnicodeString(section, value);
    case kVtFiletime: return need(8) ? PropertyFileTimeText(section.U64(value)) : "";
    default: return {};
    }
}

// The dictionary maps property numbers to names: a count, then (number, length, name)
// records; names are 16-bit and 4-byte aligned in Unicode sets, else 8-bit.
std::map<std::uint32_t, std::string> ReadDictionary(const ByteView& section, std::uint64_t at, int codePage) {
    // Duplicate numbers keep their first name, because emplace does not replace.
    std::map<std::uint32_t, std::string> names;
    std::uint32_t count = section.U32(at);
    at += 4;
    // The loop ends early when fewer than 8 bytes remain for a record header, whatever the
    // declared count.
    for (std::uint32_t i = 0; i < count && section.Has(at, 8); ++i) {
        std::uint32_t pid = section.U32(at);
        std::uint64_t length = section.U32(at + 4);
        at += 8;
        // In a UTF-16 set the length counts characters, so 5 means 10 bytes.
        std::uint64_t bytes = codePage == codepage::kUtf16Le ? length * 2 : length;
        if (!section.Has(at, bytes)) break;
        auto raw = section.Sub(at, bytes).Bytes();
        std::string name = codePage == codepage::kUtf16Le
                               ? CutAtNull(Utf16LeToUtf8(raw))
                               : DecodeCodePage(CutAtNull(std::string(raw.begin(), raw.end())), codePage);
        names.emplace(pid, std::move(name));
        at += bytes;
        // Rounds up to the next multiple of four; an offset of 13 becomes 16 and 16 stays 16.
        if (codePage == codepage::kUtf16Le) at = (at + 3) & ~std::uint64_t{3};
    }
    return names;
}

// The section of the set within a property set stream, or nothing.
std::optional<ByteView> FindSection(const ByteView& stream, const Fmtid& fmtid) {
    // The stream must start with the 0xFFFE marker and a 28-byte header whose set count sits at
    // offset 24.
    if (!stream.Has(0, 28) || stream.U16(0) != 0xFFFE) return std::nullopt;
    std::uint32_t sets = stream.U32(24);
    // After the header come 20-byte entries: a 16-byte identifier and a 32-bit section offset.
    for (std::uint32_t i = 0; i < sets && stream.Has(28 + 20ull * i, 20); ++i) {
        std::uint64_t at = 28 + 20ull * i;
        if (!std::equal(fmtid.begin(), fmtid.end(), stream.Bytes().begin() + static_cast<std::ptrdiff_t>(at))) continue;
        std::uint32_t offset = stream.U32(at + 16);
        if (!stream.Has(offset, 8)) return std::nullopt;
        // A section begins with its own byte size, which bounds the view handed back.
        return stream.Sub(offset, stream.U32(offset));
    }
    return std::nullopt;
}

}  // namespace

Fmtid FmtidFromText(std::string_view text) {
    Fmtid id{};
    std::string hex;
    for (char c : text)
        if (c != '{' && c != '}' && c != '-') hex += c;
    // Braces and dashes are dropped first; anything other than exactly 32 remaining characters
    // gives the zero identifier.
    if (hex.size() != 32) return Fmtid{};
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        unsigned value = 0;
        auto result = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
        // Each pair of characters must parse fully as hex, so "0g" fails the whole parse.
        if (result.ec != std::errc() || result.ptr != hex.data() + 2 * i + 2) return Fmtid{};
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    // The first three fields are stored little-endian, the last eight bytes as written.
    static constexpr int kStoredOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    // For text "00112233-4455-6677-8899-AABBCCDDEEFF" the stored bytes are 33 22 11 00 55 44 77 66
    // 88 99 AA BB CC DD EE FF.
    for (int i = 0; i < 16; ++i) id[i] = bytes[kStoredOrder[i]];
    return id;
}

const std::vector<Fmtid>& PropertySetsTried() {
    // Order matters, because ReadPropertySetsFromFile stops at the first set it finds.
    static const std::vector<Fmtid> kSets = {kSummary,       kDocSummary,    kUserDefined, kImageSummary,
                                             kAudioSummary,  kVideoSummary,  kMediaSummary};
    return kSets;
}

std::u16string PropertySetStreamName(const Fmtid& fmtid) {
    if (fmtid == kSummary) return u"\x05SummaryInformation";
    // Both sets of the document summary share one stream, one section each.
    // (Two literals, because "\x05D" would read as one escape.)
    if (fmtid == kDocSummary || fmtid == kUserDefined) return u"\x05" u"DocumentSummaryInformation";
    // Other sets: the 128 bits of the identifier, lowest first, as 26 characters of five bits.
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz012345";
    std::u16string name = u"\x05";
    // Each step takes five bits starting at bit; a shift above 3 runs past its byte, so the next
    // byte supplies the upper bits. At bit 5 the three top bits of byte 0 join the two low bits of
    // byte 1. Bits 0 to 125 give 26 characters; the last has only three bits.
    for (int bit = 0; bit < 128; bit += 5) {
        int byte = bit / 8, shift = bit % 8;
        unsigned value = fmtid[byte] >> shift;
        if (shift > 3 && byte + 1 < 16) value |= static_cast<unsigned>(fmtid[byte + 1]) << (8 - shift);
        name += static_cast<char16_t>(kAlphabet[value & 31]);
    }
    return name;
}

std::string PropertyNameOf(const Fmtid& fmtid, std::uint32_t propertyId) {
    if (const NameTable* table = NamesOf(fmtid)) {
        auto it = table->find(propertyId);
        if (it != table->end()) return it->second;
    }
    // The number is shown as signed 32-bit, so 0x80000005 becomes "-2147483643".
    return Decimal(static_cast<std::int32_t>(propertyId));
}

int ReadPropertySet(std::span<const std::uint8_t> bytes, const Fmtid& fmtid, int fallbackCodePage, DProps& out) {
    std::optional<ByteView> found = FindSection(ByteView(bytes), fmtid);
    if (!found) return -1;
    const ByteView& section = *found;
    // The section holds its size at 0 and its pair count at 4; pair i follows at 8 + 8i as a
    // property number and a value offset.
    std::uint64_t pairs = section.U32(4);
    auto pairAt = [&](std::uint64_t i) { return 8 + 8 * i; };

    // The first pass finds the code page and the dictionary before any value is decoded, whatever
    // their place among the pairs.
    int codePage = fallbackCodePage;
    std::uint64_t dictionaryAt = 0;
    for (std::uint64_t i = 0; i < pairs && section.Has(pairAt(i), 8); ++i) {
        std::uint32_t pid = section.U32(pairAt(i));
        std::uint32_t at = section.U32(pairAt(i) + 4);
        if (pid == kPidCodePage && section.U16(at) == kVtI2 && section.Has(at + 4, 2)) codePage = section.U16(at + 4);
        if (pid == kPidDictionary) dictionaryAt = at;
    }
    std::map<std::uint32_t, std::string> dictionary;
    // An offset of 0 would point at the section header, so it stands for no dictionary.
    if (dictionaryAt != 0) dictionary = ReadDictionary(section, dictionaryAt, codePage);

    int count = 0;
    for (std::uint64_t i = 0; i < pairs && section.Has(pairAt(i), 8); ++i) {
        std::uint32_t pid = section.U32(pairAt(i));
        if (pid == kPidDictionary || pid == kPidCodePage || pid == kPidLocale || pid == kPidBehavior) continue;
        std::string text = ValueText(section, section.U32(pairAt(i) + 4), codePage);
        // Values without text (vectors, unknown types, short data) are neither Put nor counted.
        if (text.empty()) continue;
        auto named = dictionary.find(pid);
        // An empty dictionary name falls back to the set's name for the number.
        bool ownName = named != dictionary.end() && !named->second.empty();
        out.Put(ownName ? named->second : PropertyNameOf(fmtid, pid), text);
        ++count;
    }
    return count;
}

// The returned count comes from the first set found, even when it is 0; later sets are not tried.
int ReadPropertySetsFromFile(const std::string& path, int fallbackCodePage, DProps& out) {
    try {
        CompoundFile file;
        if (!file.Open(FileSource::Open(path))) return 0;
        std::vector<std::uint8_t> stream;
        std::u16string loadedName;
        for (const Fmtid& fmtid : PropertySetsTried()) {
            // Consecutive sets may share a stream; it is read once.
            std::u16string name = PropertySetStreamName(fmtid);
            // loadedName starts empty and no stream name is empty, so the first set always loads
            // its stream. A failed read leaves an empty stream, so that set and any set sharing
            // the name are skipped.
            if (name != loadedName) {
                loadedName = name;
                if (!file.ReadRootStream(name, kMaxStreamBytes, stream)) stream.clear();
            }
            if (stream.empty()) continue;
            int read = ReadPropertySet(stream, fmtid, fallbackCodePage, out);
            if (read >= 0) return read;  // the first set that opens is the only one read
        }
    } catch (const std::exception& e) {
        // A thrown failure is reported under "error" and the function answers 0.
        out.Put("error", e.what());
    }
    return 0;
}
