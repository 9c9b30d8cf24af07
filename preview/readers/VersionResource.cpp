/*
 * Finds the version resource of a PE program and lists its version strings. ReadLayout reads the
 * DOS, COFF and optional headers and the section table into a PeLayout, which maps addresses to
 * file offsets. ExtractVersionResource walks the resource directory through ResourceTree, taking
 * the version type, its first name and its first language, and copies the data it points to.
 * ParseVersionInfo splits that data into nested Blocks: string tables from StringFileInfo and
 * language and code page pairs from VarFileInfo. CollectVersionStrings then looks up each name of
 * VersionStringNames() in the table that each translation keys.
 */
#include "preview/readers/VersionResource.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

#include "preview/readers/CodePage.h"

namespace {

// Resource type 16 is the version type, and entry 2 of the optional header's data directories is
// the resource table.
constexpr std::uint16_t kResourceTypeVersion = 16;
constexpr std::size_t kResourceDataDirectory = 2;
// Windows itself loads no more sections than this.
constexpr std::uint32_t kMaxSections = 96;
// Version resources take a few kilobytes.
constexpr std::uint32_t kMaxVersionResourceBytes = 1u << 20;
// In an entry's offset field this bit marks a subdirectory; in its name field it marks a named
// entry rather than an id.
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;

// Fields come from the 40-byte section header: virtual size at 8, address at 12, raw size at 16,
// raw offset at 20.
struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

// The parts of the PE headers needed to find resources.
struct PeLayout {
    std::vector<Section> sections;
    std::uint32_t resourceRva = 0;

    // File offset of length bytes at rva, when they lie in one section's file data.
    std::optional<std::uint64_t> FileOffset(std::uint32_t rva, std::uint32_t length) const {
        for (const Section& s : sections) {
            // The larger size is used so an address in the zero-filled tail still matches this
            // section and is refused. With address 0x1000, virtual size 0x2000 and raw size
            // 0x1800, rva 0x2900 gives within 0x1900, past the raw data, so nothing.
            std::uint32_t span = std::max(s.virtualSize, s.rawSize);
            if (rva < s.virtualAddress || rva - s.virtualAddress >= span) continue;
            std::uint64_t within = rva - s.virtualAddress;
            if (within + length > s.rawSize) return std::nullopt;
            return static_cast<std::uint64_t>(s.rawOffset) + within;
        }
        return std::nullopt;
    }
    // Bytes of the section that holds rva, counted from rva.
    std::uint32_t BytesFrom(std::uint32_t rva) const {
        // Only file data counts: with address 0x3000 and raw size 0x400, rva 0x3100 has 0x300
        // bytes.
        for (const Section& s : sections)
            if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) return s.rawSize - (rva - s.virtualAddress);
        return 0;
    }
};

bool ReadLayout(const ByteSource& file, PeLayout& layout) {
    std::vector<std::uint8_t> dos;
    if (!file.ReadBlock(0, 64, dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    // The PE header's offset sits at 0x3C of the 64-byte DOS header.
    std::uint32_t peAt = ByteView(dos).U32(0x3C);
    std::vector<std::uint8_t> head;
    // Twenty-four bytes cover the 4-byte signature and the 20-byte COFF header, whose section
    // count is at 6 and optional header size at 20.
    if (!file.ReadBlock(peAt, 24, head)) return false;
    ByteView coff(head);
    if (coff.U32(0) != 0x00004550) return false;  // "PE\0\0"
    std::uint32_t sectionCount = coff.U16(6);
    std::uint32_t optionalSize = coff.U16(20);
    if (sectionCount > kMaxSections) return false;

    std::vector<std::uint8_t> optionalBytes;
    if (!file.ReadBlock(peAt + 24ull, optionalSize, optionalBytes)) return false;
    ByteView optional(optionalBytes);
    std::uint64_t directoryCountAt, directoriesAt;
    // The optional header's magic tells 32-bit from 64-bit layouts, which place the directory
    // count and directories at different offsets.
    switch (optional.U16(0)) {
    case 0x10B: directoryCountAt = 92, directoriesAt = 96; break;   // 32-bit
    case 0x20B: directoryCountAt = 108, directoriesAt = 112; break;  // 64-bit
    default: return false;
    }
    // The count must exceed 2 for the resource entry at index 2 to exist.
    if (optional.U32(directoryCountAt) <= kResourceDataDirectory) return false;
    std::uint64_t resourceEntry = directoriesAt + 8 * kResourceDataDirectory;
    if (!optional.Has(resourceEntry, 8)) return false;
    layout.resourceRva = optional.U32(resourceEntry);
    if (layout.resourceRva == 0) return false;

    std::vector<std::uint8_t> table;
    // The section table follows the optional header directly, 40 bytes per section.
    if (!file.ReadBlock(peAt + 24ull + optionalSize, sectionCount * 40, table)) return false;
    ByteView sections(table);
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        std::uint64_t at = 40ull * i;
        layout.sections.push_back({sections.U32(at + 12), sections.U32(at + 8), sections.U32(at + 16), sections.U32(at + 20)});
    }
    return true;
}

// The resource directory: tables of (name or id, offset) entries, offsets counted from the
// start of the resources. Each table read is checked against the resource area.
class ResourceTree {
public:
    // start is the file offset of the resource area and size its bytes; offsets given to Find and
    // Read count from start.
    ResourceTree(const ByteSource& file, std::uint64_t start, std::uint32_t size) : file_(file), start_(start), size_(size) {}

    // The offset field of the first entry of the table at tableOffset that matches id (any
    // entry when id is empty), or nothing.
    std::optional<std::uint32_t> Find(std::uint32_t tableOffset, std::optional<std::uint16_t> id) const {
        std::vector<std::uint8_t> head;
        if (!Read(tableOffset, 16, head)) return std::nullopt;
        // A table has a 16-byte header with named and id entry counts at 12 and 14, followed by
        // 8-byte entries of name and offset.
        std::uint32_t named = ByteView(head).U16(12), ids = ByteView(head).U16(14);
        std::vector<std::uint8_t> entries;
        if (!Read(tableOffset + 16ull, (named + ids) * 8ull, entries)) return std::nullopt;
        ByteView view(entries);
        for (std::uint32_t i = 0; i < named + ids; ++i) {
            std::uint32_t name = view.U32(8ull * i);
            bool isId = (name & kSubdirectoryFlag) == 0;
            // With an id, named entries are passed over because their high bit is set; without
            // one, the first entry of either kind is taken.
            if (!id || (isId && name == *id)) return view.U32(8ull * i + 4);
        }
        return std::nullopt;
    }
    bool Read(std::uint64_t offset, std::uint64_t length, std::vector<std::uint8_t>& out) const {
        // Comparing length with size_ - offset avoids the overflow offset + length could hit.
        if (offset > size_ || length > size_ - offset) return false;
        return file_.ReadBlock(start_ + offset, static_cast<std::size_t>(length), out);
    }

private:
    const ByteSource& file_;
    std::uint64_t start_;
    std::uint32_t size_;
};

// Rounds up to a multiple of four: 13 gives 16, 16 stays 16.
std::uint64_t Align4(std::uint64_t at) { return (at + 3) & ~std::uint64_t{3}; }

// One block of the version resource: a length, a value length, a type, a UTF-16 key, the
// value and the child blocks, each part aligned to four bytes.
struct Block {
    std::uint64_t start = 0, end = 0;
    std::string key;
    std::uint64_t valueAt = 0, valueBytes = 0;
    std::uint64_t childrenAt = 0;
};

// A block holds its length at 0, its value length at 2 and its type at 4 (1 for text), with the
// key from 6; limit is the end of the enclosing block.
std::optional<Block> ReadBlockAt(const ByteView& data, std::uint64_t at, std::uint64_t limit) {
    std::uint16_t length = data.U16(at);
    if (!data.Has(at, 6) || length < 6 || at + length > limit) return std::nullopt;
    Block block;
    block.start = at;
    block.end = at + length;
    std::uint64_t keyAt = at + 6, keyEnd = keyAt;
    while (keyEnd + 2 <= block.end && data.U16(keyEnd) != 0) keyEnd += 2;
    if (keyEnd + 2 > block.end) return std::nullopt;  // a key must end inside its block
    block.key = Utf16LeToUtf8(data.Sub(keyAt, keyEnd - keyAt).Bytes());
    // The value starts after the key's null, rounded to four, and is clamped to the block end like
    // each part after it.
    block.valueAt = std::min(Align4(keyEnd + 2), block.end);
    std::uint64_t valueLength = data.U16(at + 2);
    // A text value length of 5 means 10 bytes.
    std::uint64_t declared = data.U16(at + 4) == 1 ? valueLength * 2 : valueLength;  // text values count characters
    block.valueBytes = std::min(declared, block.end - block.valueAt);
    block.childrenAt = std::min(Align4(block.valueAt + block.valueBytes), block.end);
    return block;
}

std::vector<Block> ChildrenOf(const ByteView& data, const Block& parent) {
    std::vector<Block> children;
    // Six bytes are needed for a child header; the first bad child ends the walk, keeping the
    // children already read.
    for (std::uint64_t at = parent.childrenAt; at + 6 <= parent.end;) {
        std::optional<Block> child = ReadBlockAt(data, at, parent.end);
        if (!child) break;
        // Each sibling starts at the next four-byte boundary after the previous one.
        at = Align4(child->end);
        children.push_back(std::move(*child));
    }
    return children;
}

bool KeysEqual(std::string_view a, std::string_view b) { return NamesEqual(a, b); }

}  // namespace

// If a table with the key lacks the name, later tables with the same key are still searched.
const std::string* VersionInfo::Find(std::string_view key, std::string_view name) const {
    for (const StringTable& table : tables) {
        if (!KeysEqual(table.key, key)) continue;
        for (const auto& [stringName, value] : table.strings)
            if (KeysEqual(stringName, name)) return &value;
    }
    return nullptr;
}

const std::vector<std::string>& VersionStringNames() {
    // Strings are Put in this order for each translation.
    static const std::vector<std::string> kNames = {
        "ProductName", "ProductVersion", "FileVersion",      "CompanyName",     "LegalCopyright",   "Comments",
        "InternalName", "FileDescription", "LegalTrademarks", "PrivateBuild", "OriginalFilename", "SpecialBuild"};
    return kNames;
}

bool ExtractVersionResource(const ByteSource& file, std::vector<std::uint8_t>& resource) {
    PeLayout layout;
    if (!ReadLayout(file, layout)) return false;
    // The resource area is taken as the rest of its section's file data from the resource address.
    std::uint32_t resourceBytes = layout.BytesFrom(layout.resourceRva);
    std::optional<std::uint64_t> resourceStart = layout.FileOffset(layout.resourceRva, resourceBytes);
    if (resourceBytes == 0 || !resourceStart) return false;
    ResourceTree tree(file, *resourceStart, resourceBytes);

    // Three levels: type (the version type), name (the first), language (the first).
    std::optional<std::uint32_t> names = tree.Find(0, kResourceTypeVersion);
    // Type and name levels must point to subdirectories; the language level must point to a data
    // entry.
    if (!names || !(*names & kSubdirectoryFlag)) return false;
    std::optional<std::uint32_t> languages = tree.Find(*names & ~kSubdirectoryFlag, std::nullopt);
    if (!languages || !(*languages & kSubdirectoryFlag)) return false;
    std::optional<std::uint32_t> leaf = tree.Find(*languages & ~kSubdirectoryFlag, std::nullopt);
    if (!leaf || (*leaf & kSubdirectoryFlag)) return false;

    std::vector<std::uint8_t> dataEntry;
    if (!tree.Read(*leaf, 8, dataEntry)) return false;
    // The data entry's address counts from the image, not from the resource area, so it is mapped
    // through the section table again.
    std::uint32_t dataRva = ByteView(dataEntry).U32(0), dataSize = ByteView(dataEntry).U32(4);
    if (dataSize == 0 || dataSize > kMaxVersionResourceBytes) return false;
    std::optional<std::uint64_t> dataAt = layout.FileOffset(dataRva, dataSize);
    return dataAt && file.ReadBlock(*dataAt, dataSize, resource);
}

bool ParseVersionInfo(std::span<const std::uint8_t> resource, VersionInfo& info) {
    // Resetting first leaves info empty whenever parsing fails.
    info = VersionInfo();
    ByteView data(resource);
    std::optional<Block> root = ReadBlockAt(data, 0, data.Size());
    if (!root || root->key != "VS_VERSION_INFO") return false;
    for (const Block& group : ChildrenOf(data, *root)) {
        if (group.key == "StringFileInfo") {
            for (const Block& table : ChildrenOf(data, group)) {
                VersionInfo::StringTable strings{table.key, {}};
                for (const Block& entry : ChildrenOf(data, table)) {
                    // A string's value runs to its block end rather than its declared length and
                    // is cut at the first null.
                    std::string value = Utf16LeToUtf8(data.Sub(entry.valueAt, entry.end - entry.valueAt).Bytes());
                    // With no null, find gives npos and min keeps the full size.
                    value.resize(std::min(value.size(), value.find('\0')));
                    strings.strings.emplace_back(entry.key, std::move(value));
                }
                info.tables.push_back(std::move(strings));
            }
        } else if (group.key == "VarFileInfo") {
            for (const Block& var : ChildrenOf(data, group)) {
                if (var.key != "Translation") continue;
                // Each translation is four bytes, a language then a code page.
                for (std::uint64_t at = var.valueAt; at + 4 <= var.valueAt + var.valueBytes; at += 4)
                    info.translations.emplace_back(data.U16(at), data.U16(at + 2));
            }
        }
    }
    return true;
}

int CollectVersionStrings(const VersionInfo& info, DProps& out) {
    int count = 0;
    for (const auto& [language, codePage] : info.translations) {
        char key[16];
        // Language 0x0409 with code page 0x04b0 gives the table key "040904b0".
        std::snprintf(key, sizeof key, "%04x%04x", language, codePage);
        for (const std::string& name : VersionStringNames()) {
            const std::string* value = info.Find(key, name);
            if (!value || value->empty()) continue;
            out.Put(name, *value);
            ++count;
        }
    }
    return count;
}

int ReadVersionStringsFromFile(const std::string& path, DProps& out) {
    try {
        std::unique_ptr<FileSource> file = FileSource::Open(path);
        std::vector<std::uint8_t> resource;
        VersionInfo info;
        // Every failure, including a missing file, answers 0 with nothing Put.
        if (!file || !ExtractVersionResource(*file, resource) || !ParseVersionInfo(resource, info)) return 0;
        return CollectVersionStrings(info, out);
    } catch (const std::exception&) {
        return 0;  // nothing is reported for unreadable programs
    }
}
