/*
 * Runs one folder scan task. Setup resets the previous run and builds the lister, the folder's own
 * entry and the statistics. Process then picks background mode, a depth-first walk on the task's
 * thread, or full load mode through FullLoadScan. Both modes share StartSubtree, AddPseudoItem and
 * ReportProgress, and gather hard-link notes into linkNotes_.
 */
#include "KVRFolder.h"

#include "engine/FolderTotals.h"
#include "engine/FullLoadScan.h"
#include "model/ItemNames.h"
#include "engine/ScanPool.h"
#include "stats/DStatsRec.h"
#include "stats/KVRStats.h"

KVRFolder::KVRFolder(IScanProgress* owner) : owner_(owner) {}

KVRFolder::~KVRFolder() { StopAndWait(); }

bool KVRFolder::Setup(DItem* parentItem, bool noWait, bool start) {
    // A run in progress must end before its result and tools are replaced.
    StopAndWait();
    props_.Put("processing.files", "0");
    props_.Put("processing.folders", "0");
    result_.reset();
    linkNotes_.Clear();
    parentItem_ = parentItem;
    mode_ = props_.GetInt("prior", 0);
    filesOnly_ = props_.GetInt("files", 0) != 0;
    mask_ = props_.GetString("mask");
    if (mask_.empty()) mask_ = "*.*";
    pseudoName_ = PseudoItemName();

    lister_ = std::make_unique<FolderLister>();
    const std::string path = props_.GetString("path");
    // For any path type other than 2, Setup answers false with the old result already dropped and
    // before any statistics are built.
    if (lister_->FileSystem().PathType(path) != 2) return false;
    ownEntry_ = ReadOwnFolderEntry(path, lister_->FileSystem());

    if (stats_) stats_->Reset();
    const int level = props_.GetInt("stats", 0);
    if (level != 0) {
        stats_ = std::make_unique<KVRStats>();
        // Level 2 builds the extended categories; any other nonzero level builds the basic ones.
        stats_->BuildCategories(level == 2);
        stats_->PrepareRanges();
    } else {
        stats_.reset();
    }

    if (start) {
        if (!Start(0)) return false;
        if (!noWait) WaitUntilFinished();
    }
    return true;
}

bool KVRFolder::Process() {
    DAutoLock guard(processLock_);
    const std::string path = props_.GetString("path");
    // Files-only tasks always take the background path, whatever "prior" says.
    if (filesOnly_ || mode_ == 0) {
        result_.reset(ScanBackground(path, ownEntry_));
        // A stopped run's notes are discarded, so TakeLinkNotes answers an empty set.
        if (IsStopping()) lister_->LinkNotes().Clear();
        else linkNotes_.Append(std::move(lister_->LinkNotes()));
    } else {
        // Without a pool set by SetScanPool, the shared pool of the processing mode is used.
        FullLoadScan scan(*this, pool_ ? *pool_ : ScanPool::ForMode(mode_));
        result_ = scan.Run(path);
        status_.Put("status", IsStopping() ? "0" : "1");
    }
    return false;
}

void KVRFolder::StartSubtree(DItem& item, const std::string& path) {
    item.UseTreeNames();
    item.props.Put("path", path);
}

DItem* KVRFolder::ScanBackground(const std::string& rootPath, const OwnFolderEntry& rootOwn) {
    // Depth first without recursion, so a tree of any depth fits: a folder with subfolders
    // to scan stays open until the last of them is done; any other is complete at once.
    struct OpenFolder {
        DItem* item;
        std::string path;
        OwnFolderEntry own;
        std::vector<ListedSubfolder> subfolders;
        size_t next = 0;
    };
    std::vector<OpenFolder> open;
    KVRStats* rules = stats_.get();
    auto complete = [&](DItem* item, EntryTotals record, const OwnFolderEntry& own) {
        const bool ownEntry = UseOwnEntryWhenEmpty(record, own);
        item->SetTotals(record, ownEntry);
        if (rules) rules->ScanLeave();
    };
    auto visit = [&](const std::string& path, DItem* parent, const OwnFolderEntry& own) {
        // In a files-only task the single item is named as a pseudo item rather than after its
        // folder.
        DItem* item = DItem::Create(parent, filesOnly_ ? pseudoName_ : std::string(LastPathComponent(path)));
        // Only the task's own item, the one with no parent, stores its path and starts with empty
        // totals.
        if (!parent) {
            item->SetTotals({});
            StartSubtree(*item, path);
        }
        status_.Put("status", path);
        if (rules) rules->ScanEnter();

        FolderListing listing;
        lister_->List(path, mask_, item, rules, !filesOnly_, this, listing);
        if (listing.error) MarkListingError(*item, listing.error);
        ReportProgress(listing);

        EntryTotals record = listing.record;
        record.type = filesOnly_ ? kEntryFilesOf : kEntryFolder;
        // A folder with subfolders stays open and its own files go into a pseudo item. Its totals
        // are summed from its children when it closes.
        if (!filesOnly_ && !listing.subfolders.empty() && !IsStopping()) {
            if (record.Files() > 0) AddPseudoItem(*item, listing);
            open.push_back({item, path, own, std::move(listing.subfolders)});
        } else {
            complete(item, record, own);
        }
        return item;
    };

    DItem* top = visit(rootPath, nullptr, rootOwn);
    while (!open.empty()) {
        OpenFolder& folder = open.back();
        // The loop re-reads open.back() after each visit, because a visit may push a new open
        // folder on top.
        if (folder.next < folder.subfolders.size() && !IsStopping()) {
            const ListedSubfolder& subfolder = folder.subfolders[folder.next++];
            visit(JoinPath(folder.path, subfolder.name), folder.item, subfolder.entry);  // may add to open
            continue;
        }
        // All subfolders are done, or a stop was seen, so the folder's record is the sum of its
        // children, including the pseudo item.
        EntryTotals record = SumChildren(*folder.item);
        record.type = kEntryFolder;
        complete(folder.item, record, folder.own);
        open.pop_back();
    }
    return top;
}

void KVRFolder::AddPseudoItem(DItem& item, const FolderListing& listing) {
    DItem* pseudo = DItem::Create(&item, pseudoName_);
    EntryTotals record = listing.record;
    record.type = kEntryFilesOf;
    pseudo->SetTotals(record);
    // The pseudo item's record is the listing's own files, typed as files-of. With statistics on,
    // the folder's counters are copied into it.
    if (stats_) CopyCounters(&item, pseudo, true);
}

void KVRFolder::ReportProgress(const FolderListing& listing) {
    // Each listed folder reports 1 folder, its file count and their summed size.
    if (owner_)
        owner_->AddProgress(1, listing.record.Files(), static_cast<std::int64_t>(listing.record.size));
}
