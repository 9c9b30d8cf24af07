/*
 * Runs collect the files of one category from disk into compact records. Process registers the
 * base path under a new index, and Collect walks the report tree. The statistics say how many
 * category files each subtree holds, and CollectFolder lists only folders that have some of their
 * own. AddRecord stores each accepted file's name in the pool, numbers it and adds it to the
 * totals, while FolderIndexOf gives each folder one stored path. The IKVRList accessors turn the
 * record indexes back into paths.
 */
#include "KVRDataFiles.h"

#include "core/LangFormat.h"
#include "core/Language.h"
#include "engine/FolderTotals.h"
#include "report/ProgressDisplay.h"
#include "stats/KVRStats.h"

namespace {

// Uses the localized message for key, or the built-in text when the language has none.
std::string MessageText(const char* key, const char* builtIn) {
    std::string text = LangMessages().GetString(key);
    return text.empty() ? builtIn : text;
}

}  // namespace

KVRDataFiles::KVRDataFiles(DPropsCommand* owner) : owner_(owner) {
    props_.PutLong("base.index", 0);
    props_.PutLong("guid", 1);
}

// Waits for a running collection to end before the members it writes are destroyed.
KVRDataFiles::~KVRDataFiles() { StopAndWait(); }

void KVRDataFiles::SetSource(const DItem* tree, const KVRStats* stats) {
    tree_ = tree;
    stats_ = stats;
}

void KVRDataFiles::Clear() {
    // Stopped first, so no run adds records while the containers are emptied.
    StopAndWait();
    records_.clear();
    records_.shrink_to_fit();
    names_.Clear();
    folderIndex_.clear();
    folderPaths_.clear();
    basePaths_.clear();
    totals_ = FileListTotals{};
    fileSystem_.reset();
    baseIndex_ = 0;
    nextNumber_ = 1;
    props_.PutLong("base.index", 0);
    props_.PutLong("guid", 1);
}

bool KVRDataFiles::RemoveRecord(std::uint32_t number) {
    // Searches linearly. The erase keeps the later records in order, so their indexes shift down
    // by one while their numbers stay.
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        if (it->number != number) continue;
        records_.erase(it);
        return true;
    }
    return false;
}

std::intptr_t KVRDataFiles::OnCommand(std::string_view command, DProps* props) {
    (void)props;
    if (command != cmd::kBreak) return 0;
    Break();
    return 1;
}

bool KVRDataFiles::Process() {
    // A non-zero mode makes the run do nothing: not even the base path is registered.
    if (props_.GetInt("mode", 0) != 0) return false;
    fileSystem_ = std::make_unique<DFSPosix>();
    // The new run's index is the count of base paths so far, so the first run gets 0 and a second
    // run gets 1.
    baseIndex_ = static_cast<std::uint32_t>(basePaths_.size());
    basePaths_.push_back(props_.GetString("basepath"));
    props_.PutInt64("base.index", baseIndex_);
    // Items of an earlier run's tree may be gone, and their addresses taken by new ones.
    folderIndex_.clear();
    if (tree_ && stats_) Collect(*tree_, props_.GetString("rule"));
    props_.PutInt64("guid", nextNumber_);
    return false;
}

void KVRDataFiles::Finalize() {
    DThread::Finalize();
    if (!display_) return;
    if (IsStopping()) {
        display_->OnCommand(progressdisplay::kHide, nullptr);
        return;
    }
    DProps record;
    record.Put(progress::kDPos, "1.0");
    record.PutLong(progress::kEnabled, 0);
    record.PutLong(progress::kUpdate, 1);
    record.Put(progress::kStatus1, MessageText("msg.finalize", "Finalizing list of files..."));
    record.Put(progress::kStatus2, MessageText("wait", "Please wait..."));
    UpdateProgressDisplay(display_, record);
}

std::int64_t KVRDataFiles::Collect(const DItem& item, const std::string& rule) {
    const CategoryFolderValues values = stats_->ValuesOf(&item, rule);
    // values.files covers the whole subtree, so a zero prunes this branch. values.ownFiles counts
    // only the folder's own files and caps its listing.
    if (values.files == 0) return totals_.files;  // nothing of the category down here
    if (values.ownFiles > 0) CollectFolder(item, rule, values.ownFiles);
    ReportProgress();
    // A pseudo item stands for its folder's own files, which the folder's listing gave.
    for (const DItem* child = item.FirstChild(); child && !IsStopping(); child = child->Next())
        if (!IsPseudoItem(*child)) Collect(*child, rule);
    return totals_.files;
}

void KVRDataFiles::CollectFolder(const DItem& item, const std::string& rule, std::int64_t limit) {
    std::unique_ptr<DFindFile> finder = fileSystem_->CreateFind();
    finder->Open(item.props.GetString("path"), "*.*", kFindAll);
    std::int64_t taken = 0;
    std::uint32_t folder = 0;
    for (const EntryRecord* entry = &finder->First(); entry->type != kEntryNone && !IsStopping();
         entry = &finder->Next()) {
        if (entry->type != kEntryFile || !stats_->FilterFile(rule, *entry)) continue;
        // The folder path is registered only when the folder yields its first file, so folders
        // that give none get no index.
        if (taken == 0) folder = FolderIndexOf(item);
        AddRecord(*entry, folder);
        // Stopping at the report's count avoids reading the rest of a large folder. With a limit
        // of 3, the loop ends right after the third accepted file.
        if (++taken >= limit) break;
    }
    if (taken > 0) ++totals_.folders;
}

std::uint32_t KVRDataFiles::FolderIndexOf(const DItem& item) {
    // The map is keyed by item address and cleared at each run in Process, so an item keeps one
    // index within a run.
    const auto found = folderIndex_.find(&item);
    if (found != folderIndex_.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(folderPaths_.size());
    folderPaths_.push_back(item.props.GetString("path"));
    folderIndex_.emplace(&item, index);
    return index;
}

void KVRDataFiles::AddRecord(const EntryRecord& file, std::uint32_t folderIndex) {
    DataFileRecord record;
    const std::string_view name = names_.Add(file.name);
    record.nameBytes = name.data();
    record.nameLength = static_cast<std::uint32_t>(name.size());
    record.size = file.size;
    record.sizeOnDisk = file.sizeOnDisk;
    record.modified = file.modified;
    record.created = file.created;
    record.attributes = file.Attributes();
    // Numbers keep rising across runs and restart only in Clear.
    record.number = nextNumber_++;
    record.baseIndex = baseIndex_;
    record.folderIndex = folderIndex;
    records_.push_back(record);

    ++totals_.files;
    totals_.bytes += static_cast<std::int64_t>(file.size);
    totals_.bytesOnDisk += file.sizeOnDisk;
    if (file.modified > totals_.modified) totals_.modified = file.modified;
}

void KVRDataFiles::ReportProgress() {
    if (!display_) return;
    DProps record;
    // The expected count is the display's "range" value. Without one, the fraction stays 0 and the
    // bar stays at its start.
    const double range = LeadingDouble(display_->GetValue(progress::kRange, "0"));
    const double fraction = range > 0 ? static_cast<double>(totals_.files) / range : 0.0;
    // Past 95% of the expected count the bar becomes a marquee. For example, a range of 1000 with
    // 960 files gives 0.96.
    if (fraction > 0.95) record.Put(progress::kMarquee, "1");
    else record.PutDouble(progress::kDPos, fraction, "%.5f");
    record.PutInt64(progress::kPos, totals_.files);
    record.Put(progress::kStatus2, FormatLang(MessageText("msg.progress2", "Processed %ld files, %ld folders"),
                                              "Processed %ld files, %ld folders",
                                              {totals_.files, totals_.folders}));
    record.PutLong(progress::kUpdate, 1);
    // A redraw is asked for only when the count at this report happens to be a multiple of 50.
    if (totals_.files > 0 && totals_.files % 50 == 0) record.PutLong(progress::kRedraw, 1);
    UpdateProgressDisplay(display_, record);
}

const DataFileRecord* KVRDataFiles::RecordAt(std::int64_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &records_[static_cast<std::size_t>(index)];
}

std::string KVRDataFiles::FolderPathOf(const DataFileRecord& record) const {
    return record.folderIndex < folderPaths_.size() ? folderPaths_[record.folderIndex] : std::string();
}

std::string KVRDataFiles::BasePathOf(const DataFileRecord& record) const {
    return record.baseIndex < basePaths_.size() ? basePaths_[record.baseIndex] : std::string();
}

std::string KVRDataFiles::FullPathOf(const DataFileRecord& record) const {
    if (record.baseIndex >= basePaths_.size()) return {};
    const std::string& base = basePaths_[record.baseIndex];
    const std::string folder = FolderPathOf(record);
    // For example, base "/data" and folder "sub" give "/data/sub", and base "/data/" gives the
    // same. An absolute folder such as "/x/y", or an empty base, returns the folder unchanged.
    if (base.empty() || folder.starts_with('/')) return folder;
    if (folder.empty()) return base;
    return base.ends_with('/') ? base + folder : base + "/" + folder;
}
