/*
 * Lists files from disk for the file views. Process clears the previous results and runs either a
 * folder listing of "path" or a category listing started from a report item, then posts the
 * matching notification. Both listings add files through AddFile, which keeps the running totals.
 */
#include "KVRFiles.h"
#include "core/NotifyCodes.h"

#include "engine/FolderTotals.h"
#include "stats/KVRStats.h"

KVRFiles::KVRFiles() = default;

KVRFiles::~KVRFiles() { StopAndWait(); }

void KVRFiles::SetCategorySource(const DItem* item, const KVRStats* stats) {
    item_ = item;
    stats_ = stats;
}

bool KVRFiles::Process() {
    files_.clear();
    folders_.clear();
    totals_ = FileListTotals{};
    // A category listing needs both an item and statistics; otherwise the pass lists "path".
    if (item_ && stats_) {
        ListCategory(*item_, props_.GetString("rule"));
        Post(notify::kCategoryListed);
    } else {
        ListFolder(props_.GetString("path"));
        Post(notify::kFolderListed);
    }
    // Answering false makes each start a single pass.
    return false;
}

void KVRFiles::ListFolder(const std::string& path) {
    std::string mask = props_.GetString("mask");
    if (mask.empty()) mask = "*.*";
    // Folders are listed only while "files" is 0.
    const bool withFolders = props_.GetInt("files", 0) == 0;
    scratch_.Clear();
    scratch_.Put("path", path);
    if (events_) events_->OnCommand("folder.enter", &scratch_);
    auto finder = fileSystem_.CreateFind();
    finder->Open(path, mask.c_str(), kFindAll);
    for (const EntryRecord* entry = &finder->First(); entry->type != kEntryNone && !IsStopping();
         entry = &finder->Next()) {
        if (entry->IsFileLike()) {
            // A refused file is neither taken nor reported to the event receiver.
            if (Refused(*entry)) continue;
            AddFile(*entry);
            if (events_) {
                // The pointer refers to the finder's current record and is valid only during this
                // call.
                scratch_.PutPointer("kvrx", entry);
                events_->OnCommand("stats.item", &scratch_);
            }
        } else if (entry->type == kEntryFolder && withFolders && !Refused(*entry)) {
            folders_.push_back(*entry);
            ++totals_.folders;
        }
    }
    // The pointer is blanked before "folder.leave" is sent, so scratch_ no longer refers to the
    // finder's record.
    scratch_.Put("kvrx", "");
    if (events_) events_->OnCommand("folder.leave", &scratch_);
}

// Pseudo items stand for their folder's own files, which the folder's own listing already
// gives: walking them would list those files twice.
void KVRFiles::ListCategory(const DItem& item, const std::string& rule) {
    if (IsStopping()) return;
    const CategoryFolderValues values = stats_->ValuesOf(&item, rule);
    // A zero count skips the whole subtree without touching the disk.
    if (values.files == 0) return;  // nothing of the category below here
    // Only folders whose own files hold some of the category are listed again.
    if (values.ownFiles > 0) ListCategoryFolder(item.props.GetString("path"), rule, values.ownFiles);
    for (const DItem* child = item.FirstChild(); child && !IsStopping(); child = child->Next())
        if (!IsPseudoItem(*child)) ListCategory(*child, rule);
}

void KVRFiles::ListCategoryFolder(const std::string& path, const std::string& rule, std::int64_t limit) {
    auto finder = fileSystem_.CreateFind();
    finder->Open(path, "*.*", kFindAll);
    std::int64_t taken = 0;
    // The limit ends a folder's listing early. With ownFiles 3, the listing stops after the third
    // matching file.
    for (const EntryRecord* entry = &finder->First(); entry->type != kEntryNone && taken < limit && !IsStopping();
         entry = &finder->Next()) {
        if (!entry->IsFileLike() || !stats_->FilterFile(rule, *entry)) continue;
        AddFile(*entry);
        ++taken;
    }
    // A folder counts in the totals only when it gave at least one file.
    if (taken > 0) ++totals_.folders;
}

void KVRFiles::AddFile(const EntryRecord& file) {
    files_.push_back(file);
    ++totals_.files;
    totals_.bytes += static_cast<std::int64_t>(file.size);
    totals_.bytesOnDisk += file.sizeOnDisk;
    // modified keeps the latest time met.
    if (file.modified > totals_.modified) totals_.modified = file.modified;
}

bool KVRFiles::Refused(const EntryRecord& entry) {
    if (!filter_) return false;
    scratch_.PutPointer("kvrx", &entry);
    // An answer of 1 refuses the entry; any other answer keeps it.
    return filter_->OnCommand("filter.item", &scratch_) == 1;
}

void KVRFiles::Post(int code) {
    if (channel_) channel_->Post(Notification{code, 0, 0});
}
