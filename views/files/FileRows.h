#pragma once
// The rows of the file list dialog's two lists: a copy of each collected file's record (the
// provider's records move when one is removed) with its folder's full path, the cells each
// list shows, and the orders its columns sort in. No window involved.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/DataFileRecord.h"
#include "ui/lists/DCItemData.h"
#include "ui/lists/DCSortKeys.h"

class IKVRList;

// Which of the two lists.
enum class FileListKind {
    ByPath,  // "list.files": full path, type, size, time
    ByName,  // "list.names": name, folder, size, time
};

struct FileRow : DCItemData {
    DataFileRecord record;
    const std::string* folder = nullptr;  // the folder's full path, kept by FolderPaths

    std::string Name() const { return std::string(record.Name()); }
    std::string Folder() const { return folder ? *folder : std::string(); }
    // The folder joined with the name.
    std::string Path() const;
};

// The full path of every folder the records name, made once and kept at a fixed address.
class FolderPaths {
public:
    const std::string* Of(const IKVRList& list, const DataFileRecord& record);
    void Clear() { paths_.clear(); }

private:
    std::unordered_map<std::uint64_t, std::unique_ptr<std::string>> paths_;
};

// The rows of every record of the list, in its order.
std::vector<std::unique_ptr<FileRow>> MakeFileRows(const IKVRList& list, FolderPaths& folders);

// The four cells of a row: the first two by kind, then the size ("88.8 MB") and the
// modification time (short date and time). For a page (html) the blanks in the size and
// the time are no-break spaces.
std::string FileRowCell(const FileRow& row, FileListKind kind, int column, bool html = false);

// The orders of the columns (0-based). Read forwards, as the sort state 1 and above does:
//   ByPath: 0 folder then name, both descending; 1 type ascending; 2 size ascending; 3 time
//           ascending; ties of 1 to 3 as 0.
//   ByName: 0 name descending; 1 folder descending; 2 size ascending; 3 time ascending; ties
//           of 1 to 3 as 0.
// Texts compare in the user's collation. The sort state starts at -1 (column 0 read
// backwards), so the first column first shows in ascending order.
class FileRowSortKeys : public IDCSortKeys {
public:
    explicit FileRowSortKeys(FileListKind kind) : kind_(kind) {}
    bool SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                  std::vector<DCSortKey>& keys) override;

private:
    FileListKind kind_;
};

// The positions of rows in the order of column (as FileRowSortKeys ranks them).
std::vector<std::size_t> SortedFileRows(const std::vector<const FileRow*>& rows, FileListKind kind, int column);
