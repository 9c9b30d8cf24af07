#pragma once
// The record of one directory entry, as the file-system layer fills it, the scanner
// aggregates it and the report keeps it in its folder items.
//
// The last 16 bytes (the "tail") hold the attribute word and reserved zeros in a file's
// record, and two 64-bit counts (files, folders) in a folder item's record. The snapshot
// file stores the tail as these 16 bytes, so the overlap is kept: the attribute word is the
// low 32 bits of the first count.
#include <array>
#include <cstdint>
#include <string>

enum EntryType : std::uint32_t {
    kEntryNone = 0,       // end of an enumeration
    kEntryFile = 1,
    kEntryFolder = 2,
    kEntryFilesOf = 3,    // a folder whose own files were counted (pseudo item, scanner)
    kEntryReparse = 4,    // symbolic link or mount point: counted as a file, never descended
};

// Attribute bits as the rest of the program reads them.
enum EntryAttribute : std::uint32_t {
    kAttrReadOnly = 0x1,
    kAttrHidden = 0x2,
    kAttrSystem = 0x4,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrReparsePoint = 0x400,
    kAttrCompressed = 0x800,
    kAttrNotIndexed = 0x2000,
};

struct EntryRecord {
    std::string name;       // raw bytes of the name, as the file system gives them
    std::string shortName;  // no 8.3 names on our platform: the name, or empty in folder items
    std::string extension;  // lower-case text after the last "."; see MakeExtension
    std::uint32_t type = kEntryNone;
    std::uint32_t present = 0;
    std::uint64_t size = 0;
    std::int64_t sizeOnDisk = 0;
    std::int64_t modified = 0;  // local time, 100 ns units since 1601
    std::int64_t created = 0;
    std::array<std::int64_t, 2> tail{};

    std::uint32_t Attributes() const { return static_cast<std::uint32_t>(tail[0]); }
    void SetAttributes(std::uint32_t attributes) {
        tail[0] = attributes;
        tail[1] = 0;
    }
    // Folder item records: files in the subtree and direct child folders.
    std::int64_t Files() const { return tail[0]; }
    std::int64_t Folders() const { return tail[1]; }
    void SetFiles(std::int64_t files) { tail[0] = files; }
    void SetFolders(std::int64_t folders) { tail[1] = folders; }
    void ZeroTail() { tail = {}; }

    bool IsFileLike() const { return type == kEntryFile || type == kEntryReparse; }

    void Clear() { *this = EntryRecord{}; }
};

// The numbers of a record without its texts: what a report item keeps of its folder's
// record, and what a folder listing adds up. Same fields, same meanings.
struct EntryTotals {
    std::uint32_t type = kEntryNone;
    std::uint32_t present = 0;
    std::uint64_t size = 0;
    std::int64_t sizeOnDisk = 0;
    std::int64_t modified = 0;  // local time, 100 ns units since 1601
    std::int64_t created = 0;
    std::array<std::int64_t, 2> tail{};

    std::int64_t Files() const { return tail[0]; }
    std::int64_t Folders() const { return tail[1]; }
    void SetFiles(std::int64_t files) { tail[0] = files; }
    void SetFolders(std::int64_t folders) { tail[1] = folders; }

    static EntryTotals Of(const EntryRecord& record) {
        return {record.type, record.present, record.size, record.sizeOnDisk, record.modified, record.created,
                record.tail};
    }
    // The record's numbers become these; its texts stay.
    void CopyTo(EntryRecord& record) const {
        record.type = type;
        record.present = present;
        record.size = size;
        record.sizeOnDisk = sizeOnDisk;
        record.modified = modified;
        record.created = created;
        record.tail = tail;
    }
    bool operator==(const EntryTotals&) const = default;
};

// The extension of a name: the text after the last "." in lower case (ASCII letters only,
// other bytes kept); empty when there is no "."; ".profile" gives "profile".
std::string MakeExtension(const std::string& name);

// Size rounded up to whole clusters; the size itself when it is 0 or the cluster is 0.
inline std::int64_t SizeOnDisk(std::uint64_t size, std::int64_t cluster) {
    if (size == 0 || cluster <= 0) return static_cast<std::int64_t>(size);
    std::uint64_t c = static_cast<std::uint64_t>(cluster);
    return static_cast<std::int64_t>((size + c - 1) / c * c);
}
