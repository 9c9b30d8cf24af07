#pragma once
// The duplicates dialog's own copy of a search's results: the groups of equal files, the
// folders that hold them and the files themselves, with what the dialog learns afterwards
// (checksums computed on request, files moved to the trash).
//
// The views show this copy, never the engine's records: a new search drops the engine's
// results when it starts, so a search that is cancelled halfway must leave the views
// showing the previous results, whole. No window system involved; built off the interface
// thread, then handed over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileTime.h"
#include "dups/T4REC.h"

class KVRDuplicates;

struct DupsFile {
    std::string path;  // full path
    std::uint32_t nameStart = 0;  // where the name begins in path
    std::uint64_t size = 0;
    FileTime modified = 0;  // as the search listed it
    // What the search's content check found: the whole content's hash when Complete. The
    // file was grouped by it, so it stays as the search saw it.
    ContentState content = ContentState::NotChecked;
    ContentHash hash;
    // The checksum read later on request (the checksum button), when that read succeeded.
    std::optional<std::uint32_t> readChecksum;
    int group = -1;   // index in Groups()
    int folder = -1;  // index in Folders()
    bool trashed = false;

    std::string_view Name() const { return std::string_view(path).substr(nameStart); }
    // The checksum column: the low 32 bits of the latest hash of the whole content.
    std::optional<std::uint32_t> Checksum() const {
        if (readChecksum) return readChecksum;
        if (content == ContentState::Complete) return hash.Shown();
        return std::nullopt;
    }
};

struct DupsGroup {
    std::int64_t id = 0;  // 1, 2, ... in the engine's order
    std::string name;
    std::string extension;  // of its first file
    std::int64_t size = 0;  // all of its files
    std::vector<int> files;  // indices in Files(), in the engine's order
};

struct DupsFolder {
    std::string path;
    std::int64_t size = 0;  // its files that belong to groups
    std::vector<int> files;
};

class DupsResultModel {
public:
    // A copy of the engine's lists; the engine must not be searching.
    static std::unique_ptr<DupsResultModel> FromEngine(const KVRDuplicates& engine);
    // A copy of groups and folders as the engine lists them. A folder's files are the files
    // of the groups whose folder record is the entry's, in group order.
    static std::unique_ptr<DupsResultModel> FromLists(const std::vector<const T4GROUP*>& groups,
                                                      const std::vector<const T4GROUP*>& folders);

    const std::vector<DupsFile>& Files() const { return files_; }
    const std::vector<DupsGroup>& Groups() const { return groups_; }
    const std::vector<DupsFolder>& Folders() const { return folders_; }
    const DupsFile& File(int index) const { return files_[static_cast<std::size_t>(index)]; }
    const DupsGroup& Group(int index) const { return groups_[static_cast<std::size_t>(index)]; }
    const DupsFolder& Folder(int index) const { return folders_[static_cast<std::size_t>(index)]; }
    int FileCount() const { return static_cast<int>(files_.size()); }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    int FolderCount() const { return static_cast<int>(folders_.size()); }

    // Whether the search compared whole contents (its groups are equal byte for byte).
    bool ContentCompared() const { return contentCompared_; }
    void SetContentCompared(bool compared) { contentCompared_ = compared; }
    // The label of the results ("duplicate" or "similar") and the folders searched.
    const std::string& Type() const { return type_; }
    void SetType(std::string type) { type_ = std::move(type); }
    const std::vector<std::string>& SearchedFolders() const { return searched_; }
    void SetSearchedFolders(std::vector<std::string> folders) { searched_ = std::move(folders); }

    // The other copies of a file's group ("+N" in the folder tree).
    int OtherCopies(int file) const;
    // Files of the group that are not in the trash.
    int RemainingInGroup(int group) const;

    // What the dialog learns later.
    void MarkTrashed(int file);
    void SetReadHash(int file, const ContentHash& hash);

private:
    std::vector<DupsFile> files_;
    std::vector<DupsGroup> groups_;
    std::vector<DupsFolder> folders_;
    bool contentCompared_ = false;
    std::string type_;
    std::vector<std::string> searched_;
};
