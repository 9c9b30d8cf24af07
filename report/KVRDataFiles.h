#pragma once
// The files of a statistics category below a report folder, collected again from disk (a
// report keeps no per-file data) for the category file list.
//
// A run walks the report tree from the given item: every folder the statistics count files
// of the category in is listed, and each plain file the statistics accept for the category
// is kept as a compact record. A folder's listing ends as soon as it has given as many
// files as the report counted there; folders without such files are not listed at all.
// Symbolic links and mount points are not collected.
//
// Several runs may add to the same list, each with its own base path ("basepath"); records
// keep their run's index. Records are numbered from 1 in collection order and keep their
// numbers when others are removed.
//
// Parameters (Props()): "mode" (non-zero: a run collects nothing), "basepath", "rule" (the
// category key), "time" (kept for the views); the list keeps "base.index" (the current
// run's) and "guid" (the next record number) there.
//
// The views read the list through IKVRList once the run has ended; nothing is locked.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Command.h"
#include "core/Thread.h"
#include "engine/DFSPosix.h"
#include "model/DItem.h"
#include "report/IKVRList.h"
#include "engine/KVRFiles.h"

class KVRStats;

class KVRDataFiles : public DPropsCommand, public DThread, public IKVRList {
public:
    // owner: what Owner() answers (not owned; may be null).
    explicit KVRDataFiles(DPropsCommand* owner = nullptr);
    ~KVRDataFiles() override;

    DProps& Props() { return props_; }
    // The report item the next run starts from and the statistics that classify its files.
    // Not owned; both must stay unchanged until the run has ended.
    void SetSource(const DItem* tree, const KVRStats* stats);
    // Where runs report their progress ("update" records, "hide" when stopped); may be null.
    void SetProgressDisplay(DPropsCommand* display) { display_ = display; }

    // Forgets every record, folder, base path and total; numbering starts at 1 again.
    void Clear();
    // Removes the first record with that number; false when there is none. The others keep
    // their places in order and their numbers.
    bool RemoveRecord(std::uint32_t number);

    // "break": the running collection ends after the current entry.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    // One collection per start; answers false.
    bool Process() override;
    // The result is 1 unless the run was stopped; the display shows the end of the run.
    void Finalize() override;

    // IKVRList.
    std::int64_t Count() const override { return static_cast<std::int64_t>(records_.size()); }
    const DataFileRecord* RecordAt(std::int64_t index) const override;
    std::string FolderPathOf(const DataFileRecord& record) const override;
    std::string BasePathOf(const DataFileRecord& record) const override;
    // The folder's path: report folders are absolute paths already; a relative one is
    // taken below the base path. Empty when the record's run is unknown.
    std::string FullPathOf(const DataFileRecord& record) const override;
    DPropsCommand* Owner() const override { return owner_; }

    // Sums of the collected files: files, bytes, bytes on disk, latest modification time,
    // and the folders that gave files.
    const FileListTotals& Totals() const { return totals_; }
    // Bytes the collected names take (the rest of a record is sizeof(DataFileRecord)).
    std::size_t NameBytes() const { return names_.UsedBytes(); }

private:
    // The item's folder and, recursively, its subfolders; answers the files of the run so
    // far.
    std::int64_t Collect(const DItem& item, const std::string& rule);
    // Lists one folder, taking at most limit files of the category.
    void CollectFolder(const DItem& item, const std::string& rule, std::int64_t limit);
    void AddRecord(const EntryRecord& file, std::uint32_t folderIndex);
    std::uint32_t FolderIndexOf(const DItem& item);
    void ReportProgress();

    DProps props_;
    DPropsCommand* owner_;
    DPropsCommand* display_ = nullptr;
    const DItem* tree_ = nullptr;
    const KVRStats* stats_ = nullptr;
    std::unique_ptr<DFSPosix> fileSystem_;

    std::vector<DataFileRecord> records_;
    NamePool names_;
    std::unordered_map<const DItem*, std::uint32_t> folderIndex_;  // folders that gave files
    std::vector<std::string> folderPaths_;
    std::vector<std::string> basePaths_;
    FileListTotals totals_;
    std::uint32_t baseIndex_ = 0;
    std::uint32_t nextNumber_ = 1;
};
