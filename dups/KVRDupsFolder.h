#pragma once
// The folder walks of a duplicate search and the records they collect.
//
// Pass 1 (ListSizes) walks a folder and all its subfolders and keeps only the size of every
// file, with its folder, so whole disks fit in memory. Pass 2 (ListKeyedFiles) lists the
// files of one folder again, this time with their entries and grouping keys; it is run only
// for folders that hold a file whose size another file shares.
//
// Only plain files take part: symbolic links and mount points are neither files nor
// folders here (a link and its target are one file, and deleting the target as a
// "duplicate" of the link would lose it).
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Props.h"
#include "dups/DupsOptions.h"
#include "dups/T4REC.h"
#include "engine/DFileSystem.h"

class KVRStats;
class DItem;

// A file of pass 1: its size and its folder.
struct SizeMark {
    std::uint64_t size;
    T4REC* folder;
};

class KVRDupsFolder {
public:
    // What every walk of one search shares.
    struct Settings {
        DupsOptions options;
        const std::atomic<bool>* stop = nullptr;
        // The statistics filter: only files of this category take part (both null: all).
        const KVRStats* filterStats = nullptr;
        const DItem* filterItem = nullptr;
        // Skipped when options.excludeSystem is set.
        const DProps* systemFolders = nullptr;
        // Called now and then while walking (the search sends its progress lines).
        std::function<void()> onProgress;
    };

    void Configure(Settings settings) { settings_ = std::move(settings); }

    // Pass 1: appends a root record for path (named exactly as given), a record for every
    // folder below it and a size mark for every accepted file. A path that is a link to a
    // folder is followed (the user named it); links met below it are not.
    void ListSizes(const std::string& path);
    // Pass 2: appends a keyed record for every accepted file directly in the folder whose
    // size passes sizeWanted.
    void ListKeyedFiles(T4REC& folder, const std::function<bool(std::uint64_t)>& sizeWanted);

    std::deque<T4REC>& Folders() { return folders_; }
    const std::deque<T4REC>& Folders() const { return folders_; }
    std::vector<SizeMark>& Sizes() { return sizes_; }
    std::deque<T4REC>& Files() { return files_; }

    // Files and folders met since the last ResetCounters.
    std::int64_t FilesSeen() const { return filesSeen_; }
    std::int64_t FoldersSeen() const { return foldersSeen_; }
    void ResetCounters();

    // Drops the file records of both passes; the folder records stay.
    void ClearFiles();
    // Drops every record.
    void Clear();
    // Replaces the file-system object the walks list folders with (not owned).
    void SetFileSystem(DFileSystem* fileSystem);

private:
    void ListFolder(const std::string& path, T4REC& record);
    // With the system exclusion on: whether the folder is (or, when the user named it,
    // leads through a link into) a system folder.
    bool SkipsAsSystemFolder(const std::string& path, bool namedByUser) const;
    bool Accepts(const EntryRecord& entry) const;
    // The finder every listing uses in turn (made once: it keeps a large read buffer).
    DFindFile* Finder();
    bool Stopped() const { return settings_.stop && settings_.stop->load(std::memory_order_relaxed); }
    void Tick();

    DFileSystem* fileSystem_ = nullptr;
    std::unique_ptr<DFindFile> finder_;
    Settings settings_;
    std::deque<T4REC> folders_;
    std::vector<SizeMark> sizes_;
    std::deque<T4REC> files_;
    std::int64_t filesSeen_ = 0;
    std::int64_t foldersSeen_ = 0;
    std::uint32_t ticks_ = 0;
};
