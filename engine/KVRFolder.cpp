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
    parentItem_ = parentItem;
    mode_ = props_.GetInt("prior", 0);
    filesOnly_ = props_.GetInt("files", 0) != 0;
    mask_ = props_.GetString("mask");
    if (mask_.empty()) mask_ = "*.*";
    pseudoName_ = PseudoItemName();

    lister_ = std::make_unique<FolderLister>();
    const std::string path = props_.GetString("path");
    if (lister_->FileSystem().PathType(path) != 2) return false;
    ownEntry_ = ReadOwnFolderEntry(path, lister_->FileSystem());

    if (stats_) stats_->Reset();
    const int level = props_.GetInt("stats", 0);
    if (level != 0) {
        stats_ = std::make_unique<KVRStats>();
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
    if (filesOnly_ || mode_ == 0) {
        result_.reset(ScanBackground(path, nullptr, ownEntry_));
    } else {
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

DItem* KVRFolder::ScanBackground(const std::string& path, DItem* parent, const OwnFolderEntry& own) {
    DItem* item = DItem::Create(parent, filesOnly_ ? pseudoName_ : std::string(LastPathComponent(path)));
    if (!parent) {
        item->SetTotals({});
        StartSubtree(*item, path);
    }
    status_.Put("status", path);
    KVRStats* rules = stats_.get();
    if (rules) rules->ScanEnter();

    FolderListing listing;
    lister_->List(path, mask_, item, rules, !filesOnly_, this, listing);
    if (listing.error) MarkListingError(*item, listing.error);
    ReportProgress(listing);

    EntryTotals record = listing.record;
    record.type = filesOnly_ ? kEntryFilesOf : kEntryFolder;
    if (!filesOnly_ && !listing.subfolders.empty() && !IsStopping()) {
        if (record.Files() > 0) AddPseudoItem(*item, listing);
        for (const ListedSubfolder& subfolder : listing.subfolders) {
            if (IsStopping()) break;
            ScanBackground(JoinPath(path, subfolder.name), item, subfolder.entry);
        }
        record = SumChildren(*item);
        record.type = kEntryFolder;
    }
    const bool ownEntry = UseOwnEntryWhenEmpty(record, own);
    item->SetTotals(record, ownEntry);
    if (rules) rules->ScanLeave();
    return item;
}

void KVRFolder::AddPseudoItem(DItem& item, const FolderListing& listing) {
    DItem* pseudo = DItem::Create(&item, pseudoName_);
    EntryTotals record = listing.record;
    record.type = kEntryFilesOf;
    pseudo->SetTotals(record);
    if (stats_) CopyCounters(&item, pseudo, true);
}

void KVRFolder::ReportProgress(const FolderListing& listing) {
    if (owner_)
        owner_->AddProgress(1, listing.record.Files(), static_cast<std::int64_t>(listing.record.size));
}
