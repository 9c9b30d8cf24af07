#pragma once
// The compact copy of a file's entry record that a category file list keeps for every file
// it collects. A big category lists hundreds of thousands of files, so a record holds the
// numbers a list shows and a view of its name kept in a NamePool: its memory is a fixed part
// plus the bytes of the name, with no per-file allocation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/EntryRecord.h"

struct DataFileRecord {
    std::uint64_t size = 0;
    std::int64_t sizeOnDisk = 0;
    std::int64_t modified = 0;  // local time, 100 ns units since 1601
    std::int64_t created = 0;
    const char* nameBytes = nullptr;  // in the list's name pool, not NUL-terminated
    std::uint32_t nameLength = 0;
    std::uint32_t attributes = 0;
    std::uint32_t number = 0;     // the record number, unique within its list
    std::uint32_t baseIndex = 0;  // the run (base path) that collected the file
    std::uint32_t folderIndex = 0;  // the folder the file was found in, in its list

    std::string_view Name() const { return {nameBytes, nameLength}; }
    // The lower-case extension, as EntryRecord's.
    std::string Extension() const { return MakeExtension(std::string(Name())); }
    // A full entry record of the file (type 1, its name as short name).
    EntryRecord ToEntryRecord() const;
};

// Keeps names in large blocks that never move, so the views handed out stay valid until the
// pool is cleared.
class NamePool {
public:
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    // A stable copy of the name.
    std::string_view Add(std::string_view name);
    void Clear();
    // Bytes taken by names so far.
    std::size_t UsedBytes() const { return used_; }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockFree_ = 0;  // free bytes at the end of the last block
    char* next_ = nullptr;
    std::size_t used_ = 0;
};
