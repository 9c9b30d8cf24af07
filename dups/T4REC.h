#pragma once
// The records of the duplicate search: one T4REC per folder and per candidate file, one
// T4GROUP per group of equal files and per folder that holds such files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/EntryRecord.h"

struct T4GROUP;

// The XXH3-128 value of a file's whole content. Only `low` is shown to users (its low 32
// bits); equality always takes both halves.
struct ContentHash {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool operator==(const ContentHash&) const = default;
    std::uint32_t Shown() const { return static_cast<std::uint32_t>(low); }
};

// How far the content of a file was checked.
enum class ContentState : std::uint8_t {
    NotChecked,  // no content check ran for it
    Complete,    // read to its end: `hash` is the hash of the whole content
    Differs,     // reading stopped early: its content differs from every file of its run
    Failed,      // could not be opened or read, or changed size since it was listed
};

// A folder or a file. Folder records live as long as the results (file records point at
// them); file records of a pass live until the lists are built, the duplicate list's copies
// until the next search.
class T4REC {
public:
    T4REC() = default;
    // Copies the plain fields; name and entry stay with the source (see TakeOver).
    T4REC(const T4REC& other);
    T4REC& operator=(const T4REC&) = delete;
    virtual ~T4REC() = default;

    // A copy that takes the source's name and entry away from it.
    static std::unique_ptr<T4REC> TakeOver(T4REC& source);

    // Folders: bit 0 = the folder directly holds a file whose size another file shares.
    static constexpr std::uint64_t kHoldsSizeTwin = 1;

    // Files: the grouping key (see GroupingKey.h). Folders: 0.
    std::int64_t key = 0;
    // Folders: kHoldsSizeTwin. Files: 0.
    std::uint64_t flags = 0;
    // The containing folder's record; null for a root folder.
    T4REC* parent = nullptr;
    // A root folder: its path as given; any other folder or file: its own name.
    std::string name;
    // Files: the directory entry as listed. Its tail holds the shown checksum (tail[0], high
    // half zero) and the grouping key (tail[1]); both are 0 until set.
    std::unique_ptr<EntryRecord> entry;

    // Files, after the content check.
    ContentHash hash;
    ContentState content = ContentState::NotChecked;
    // Files of the duplicate list: the group they belong to.
    T4GROUP* group = nullptr;

    // Files: which file the name belongs to (0 when unknown) and how many names it has. Two
    // names of one file (hard links) are one candidate: the first name met stands for it,
    // the others are listed here (full paths). A file with more names than these has names
    // outside the searched folders.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t links = 1;
    std::vector<std::string> otherNames;
    // Whether deleting this name frees no space (the file keeps other names).
    bool HasOtherNames() const { return links > 1; }

    bool IsFolder() const { return !entry; }
    std::uint64_t Size() const { return entry ? entry->size : 0; }
    std::uint32_t ShownChecksum() const { return entry ? static_cast<std::uint32_t>(entry->tail[0]) : 0; }
};

// The list type of every record list; it never owns the records.
using XLFVEC = std::vector<T4REC*>;

// A group of equal files, or a folder that holds files of groups.
struct T4GROUP {
    // Groups: the number, from 1. Folders: 0.
    std::int64_t id = 0;
    // Folders: the folder's record. Groups: null.
    const T4REC* folder = nullptr;
    // Groups: the display name. Folders: the folder's full path.
    std::string name;
    // Groups: the extension of the first file. Folders: the name of the first file met.
    std::string secondText;
    std::int32_t count = 0;
    std::int64_t size = 0;
    XLFVEC files;
};

// The full path of a record: the root's path, then each folder's name down to the record,
// separated by "/" (a root that already ends in "/" gets no second one).
std::string RecordPath(const T4REC& record);
// The path of a file's folder (its parent's path); empty for a record without parent.
std::string FolderPath(const T4REC& file);

