#pragma once
// The folder scan task: turns one folder on disk into a report subtree.
//
// Parameters (Props()): "path" the folder; "mask" the listing pattern ("*.*" when empty);
// "stats" the statistics level (0 none, 1 basic, 2 extended); "prior" the processing mode;
// "files" 1 for a task that counts only the folder's own files (the report folder's).
//
// The items answer "path", "name" and "base" from the tree (DItem::UseTreeNames): the
// task's own item stores its folder's path, every item below answers from its place.
//
// Background mode ("prior" 0, and every files-only task) walks the whole subtree on the
// task's own thread, depth first. Full load mode lists the folder on the task's thread and
// runs the subfolders as jobs of the shared scan pool (ScanPool); each folder is completed
// by the job of its last subfolder to finish. Both modes build the same tree: the same
// items in the same order, the same records and the same statistics counters.
//
// Statistics: the task owns one KVRStats when "stats" is set. In full load mode every pool
// worker that runs jobs of the task counts into its own copy of it; the copies' dynamic
// categories (extensions, associations) are merged into the task's object when the scan
// ends, and each folder's counters are merged with its subfolders' as it completes.
//
// Life: Setup, then Start (or a pool starts it), then the parent takes the result item.
// Stopping (Break) ends every listing after its current entry; a stopped full load scan
// delivers no item and a stopped background scan what it had built.
#include <atomic>
#include <memory>
#include <string>

#include "core/Props.h"
#include "core/Thread.h"
#include "engine/DFSPosix.h"
#include "model/DItem.h"
#include "engine/FolderLister.h"
#include "engine/HardLinks.h"
#include "engine/IScanProgress.h"

class KVRStats;
class FullLoadScan;
class ScanPool;

class KVRFolder : public DThread {
public:
    // owner receives the progress counts (may be null); not owned.
    explicit KVRFolder(IScanProgress* owner = nullptr);
    ~KVRFolder() override;

    // Prepares a run: forgets the previous result, builds the statistics, and answers false
    // when "path" is not an existing folder. With start set it also starts the thread and,
    // without noWait, waits until it has finished.
    bool Setup(DItem* parentItem, bool noWait, bool start);

    // The whole scan in one call; answers false (one call per run).
    bool Process() override;

    DProps& Props() { return props_; }
    // "status": the folder being scanned; after a full load scan "1", or "0" when stopped.
    DProps& Status() { return status_; }
    bool IsFilesOnly() const { return filesOnly_; }
    // The pool full load scans run on; by default the shared pool of the processing mode.
    // Not owned; set it before the task starts.
    void SetScanPool(ScanPool* pool) { pool_ = pool; }

    // The subtree built by the last run (null before, or after a stopped full load scan).
    DItem* ResultItem() const { return result_.get(); }
    // Hands the subtree over to the caller.
    std::unique_ptr<DItem> TakeResultItem() { return std::move(result_); }
    // The item the result belongs under (as given to Setup); attaching is the caller's job.
    DItem* ParentItem() const { return parentItem_; }
    // The task's statistics (null when "stats" is 0).
    KVRStats* Statistics() const { return stats_.get(); }
    // The names of files with more than one that the last run met (empty after a stop);
    // the caller corrects the totals with them once the whole tree is complete.
    HardLinkNotes TakeLinkNotes() { return std::move(linkNotes_); }

private:
    friend class FullLoadScan;

    // Background mode: the item of the folder at path with its whole subtree.
    DItem* ScanBackground(const std::string& path, const OwnFolderEntry& own);
    // The task's own item: it stores its folder's path, and every item made below it answers
    // its names from the tree.
    void StartSubtree(DItem& item, const std::string& path);
    // Creates the pseudo item under item with a copy of the listing's record and moves the
    // item's statistics counters into it.
    void AddPseudoItem(DItem& item, const FolderListing& listing);
    void ReportProgress(const FolderListing& listing);

    DProps props_;
    DProps status_;
    IScanProgress* owner_;
    std::unique_ptr<DItem> result_;
    DItem* parentItem_ = nullptr;
    std::unique_ptr<KVRStats> stats_;
    std::unique_ptr<FolderLister> lister_;
    DLock processLock_;
    ScanPool* pool_ = nullptr;
    int mode_ = 0;
    bool filesOnly_ = false;
    std::string mask_;
    std::string pseudoName_;
    OwnFolderEntry ownEntry_;  // of the task's folder, read by Setup
    HardLinkNotes linkNotes_;
};
