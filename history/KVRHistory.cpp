/*
 * Keeps the newest-first list of snapshot containers in one report's history folder and drives
 * their loads and saves through a worker thread. LoadHistory and SaveReport change the list under
 * lock_, queue loads into pendingLoads_ or set saving_, then start the worker with EnsureWorker.
 * On the worker, Process files a finished save, starts at most four loads at a time, and ends its
 * run once nothing is busy. A finished save is filed under the folder's lock file: the folder is
 * read again, a replaced container is deleted, surplus temporary snapshots are purged, and the
 * display window is recomputed. Callers wait on the thread signal, which AnnounceChange raises
 * after each change.
 */
#include "KVRHistory.h"

#include <algorithm>
#include <atomic>

#include "core/FileLock.h"
#include "core/FileUtil.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/NameHash.h"
#include "history/HistoryFiles.h"
#include "history/HistoryFolders.h"
#include "history/SnapshotName.h"

// Shared between a SaveReport caller and the filing step, so a caller can wait for its own save
// even after saving_ has moved on. done is set once the save is filed or has failed, and saved
// tells which.
struct KVRHistory::SaveTicket {
    std::atomic<bool> done{false};
    std::atomic<bool> saved{false};
    // The container of the same report at another level, deleted once this save is filed.
    std::string replacedContainer;
};

namespace {

// One day in file-time ticks, used for the fixed 31- and 366-day windows that ApplyDisplayWindow
// measures.
constexpr FileTime kDayTicks = 86'400LL * kFileTimeTicksPerSecond;

// At most four snapshot loads run at once, and at least one even when the processor count reads as
// zero or less.
int ConcurrentLoads() { return std::clamp(ProcessorCount(), 1, 4); }

// The lock file of a history folder, taken by whoever files a snapshot into it.
constexpr std::string_view kFolderLockFile = "history.lock";

// File names keep report times to the millisecond; report objects may hold finer ones.
bool SameReportTime(FileTime a, FileTime b) { return a / kFileTimeTicksPerMs == b / kFileTimeTicksPerMs; }

// Writes a formatted error line, prefixed "ERR >> ", to the application log.
void LogError(std::string_view picture, std::initializer_list<LangArg> args) {
    AppLog().Message(FormatLang(picture, picture, args), "ERR >> ");
}

// Midnight of the same day one month (months = 1) or one year (months = 12) before now; a
// day the earlier month lacks becomes that month's last day.
FileTime CalendarWindowStart(FileTime now, int months) {
    CalendarTime t;
    // Zero, meaning no lower bound, when the time cannot be split into calendar parts.
    if (!SplitFileTime(now, t)) return 0;
    // With months = 12 one year is taken off and no month. With months = 1 in January the month
    // becomes 0 and wraps to December of the year before.
    t.year -= months / 12;
    t.month -= months % 12;
    if (t.month < 1) {
        t.month += 12;
        t.year -= 1;
    }
    t.hour = t.minute = t.second = t.milliseconds = 0;
    FileTime start = 0;
    // A day the month lacks makes JoinFileTime fail, so the day steps down until it succeeds: from
    // 31 March back one month tries 31, 30, 29, then 28 in a common year.
    for (; t.day > 0; --t.day)
        if (JoinFileTime(t, start)) return start;
    // Reached only if no day joins; 0 lets every snapshot pass the window.
    return 0;
}

}  // namespace

KVRHistory::KVRHistory(std::string historyRoot) : historyRoot_(std::move(historyRoot)) {
    // Names the worker thread; the list stays empty until a load or save picks a folder.
    SetName("History");
}

KVRHistory::~KVRHistory() {
    // The worker is stopped first so that no run touches saving_ or the list while they are
    // destroyed; each snapshot's destructor stops its own thread.
    StopAndWait();
    DAutoLock guard(lock_);
    saving_.reset();
    list_.clear();
}

std::string KVRHistory::HistoryFolderOf(const std::string& historyRoot, const DProps& reportProps) {
    // The descriptor property wins, and the signature is only turned into one when no descriptor
    // is set. An empty result means there is no usable history folder, which callers treat as
    // failure.
    std::string descriptor = reportProps.GetString("descriptor");
    if (descriptor.empty()) {
        const std::string signature = reportProps.GetString("signature");
        if (!signature.empty()) descriptor = SignatureDescriptor(signature);
    }
    if (!IsHistoryDescriptor(descriptor) || historyRoot.empty()) return {};
    return JoinPath(historyRoot, descriptor);
}

// Wakes every WaitUntil on the thread signal so that it checks its condition again.
void KVRHistory::AnnounceChange() { ThreadSignal().Raise(); }

void KVRHistory::SetPolicy(const HistoryPolicy& policy) {
    DAutoLock guard(lock_);
    policy_ = policy;
}

HistoryPolicy KVRHistory::Policy() const {
    DAutoLock guard(lock_);
    return policy_;
}

void KVRHistory::SetClock(std::function<FileTime()> now) {
    DAutoLock guard(lock_);
    clock_ = std::move(now);
}

// Uses the test clock when one is set. Callers of Now hold lock_, which guards clock_.
FileTime KVRHistory::Now() const { return clock_ ? clock_() : CurrentLocalFileTime(); }

std::string KVRHistory::Folder() const {
    DAutoLock guard(lock_);
    return folder_;
}

// --- The list ---

int KVRHistory::Count() const {
    DAutoLock guard(lock_);
    return static_cast<int>(list_.size());
}

KVRSnapshot* KVRHistory::At(int index) const {
    DAutoLock guard(lock_);
    // The pointer is owned by list_ and stays usable after the lock is released only while the
    // list is unchanged.
    return index >= 0 && index < static_cast<int>(list_.size()) ? list_[static_cast<size_t>(index)].get() : nullptr;
}

int KVRHistory::IndexOf(const KVRSnapshot* snapshot) const {
    DAutoLock guard(lock_);
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i].get() == snapshot) return static_cast<int>(i);
    return -1;
}

int KVRHistory::FindFolder(int index, const DItem* item, SnapshotNodeValues* out) const {
    // Holding lock_ across At and the lookup keeps the snapshot in the list until FindFolder
    // returns; At takes the lock a second time on the same thread.
    DAutoLock guard(lock_);
    const KVRSnapshot* snapshot = At(index);
    return snapshot ? snapshot->FindFolder(item, out) : KVRSnapshot::kFolderUnknown;
}

void KVRHistory::SortList() {
    // Sorts newest first by report time. The sort is stable, so snapshots with equal times keep
    // their listing order.
    std::stable_sort(list_.begin(), list_.end(), [](const auto& a, const auto& b) {
        return a->Props().GetInt64("time") > b->Props().GetInt64("time");
    });
}

// --- Loading ---

bool KVRHistory::LoadHistory(const SnapshotSource& report, bool noWait) {
    if (!report.props) return false;
    const std::string folder = HistoryFolderOf(historyRoot_, *report.props);
    if (folder.empty()) {
        LogError("Cannot find history of %s", {report.props->GetString("path")});
        return false;
    }
    // A save still running belongs to the list being replaced: let it finish first.
    ThreadSignal().WaitUntil([this] {
        DAutoLock guard(lock_);
        return !saving_;
    });
    // Cancels the worker, and with it any loads in progress, before list_ is cleared and its
    // snapshots are destroyed.
    StopWorker();
    {
        DAutoLock guard(lock_);
        folder_ = folder;
        pendingLoads_.clear();
        list_.clear();
        std::int64_t containerBytes = 0;
        // Each container found becomes an unloaded snapshot described from its file. Only
        // containers are listed, never bare data files.
        for (const std::string& name : ListFiles(folder, kContainerSuffix)) {
            auto snapshot = std::make_unique<KVRSnapshot>();
            snapshot->Describe(JoinPath(folder, name));
            containerBytes += snapshot->Props().GetInt64("file.size");
            list_.push_back(std::move(snapshot));
        }
        // summary.size and summary.files are set only here, over every container in the folder.
        props_.PutInt64("summary.size", containerBytes);
        props_.PutLong("summary.files", static_cast<std::int32_t>(list_.size()));
        SortList();

        std::vector<const KVRSnapshot*> all;
        for (const auto& snapshot : list_) all.push_back(snapshot.get());
        // On load every listed snapshot counts as kept: surplus temporaries are purged only after
        // a save or a refresh.
        SumKept(all);

        // Which snapshots are loaded: the newest five, or those since the same day a month
        // or a year ago, or all.
        const int display = policy_.display;
        // Display 1 and 2 use calendar windows here, so with now on 15 March display 1 starts at
        // midnight on 15 February. ApplyDisplayWindow, after a save or a change, uses 31 or 366
        // days instead.
        const FileTime start = display == 1 ? CalendarWindowStart(Now(), 1)
                               : display == 2 ? CalendarWindowStart(Now(), 12)
                                              : 0;
        int shown = 0;
        for (const auto& snapshot : list_) {
            // With display 0 and eight snapshots, the first five load and the loop stops at the
            // sixth. A display other than 0 to 3 gets start 0 and loads every snapshot with a time
            // of 0 or later.
            const bool load = display == 0   ? shown < kNewestShown
                              : display == 3 ? true
                                             : snapshot->Props().GetInt64("time") >= start;
            if (!load) break;  // the list is newest first
            ++shown;
        }
        props_.PutLong("display.size", shown);
        // display.time is the time of the last, oldest snapshot in the shown prefix, or 0 when
        // none is shown.
        props_.PutInt64("display.time", shown > 0 ? list_[static_cast<size_t>(shown - 1)]->Props().GetInt64("time") : 0);
        QueueLoads(shown);
    }
    AnnounceChange();
    // Without a worker the queued loads never start, so the call fails.
    if (!EnsureWorker()) return false;
    // Waits until workerActive_ is cleared, which Process does once no load or save is busy.
    if (!noWait) WaitUntilIdle();
    return true;
}

void KVRHistory::QueueLoads(int count) {
    // count is capped at the list size. Snapshots already loaded, loading or queued are skipped,
    // so calling this again with the same count adds nothing.
    count = std::min(count, static_cast<int>(list_.size()));
    for (int i = 0; i < count; ++i) {
        KVRSnapshot* snapshot = list_[static_cast<size_t>(i)].get();
        if (snapshot->IsReady() || snapshot->IsRunning()) continue;
        if (std::find(pendingLoads_.begin(), pendingLoads_.end(), snapshot) != pendingLoads_.end()) continue;
        pendingLoads_.push_back(snapshot);
    }
}

// --- Saving ---

bool KVRHistory::SaveReport(const SnapshotSource& report, int type, int level, bool noWait) {
    if (!report.root || !report.props) return false;
    // Any type but permanent becomes temporary, and the level is clamped by ClampSaveLevel.
    type = type == kSnapshotPermanent ? kSnapshotPermanent : kSnapshotTemporary;
    level = ClampSaveLevel(level);
    // The ticket is also stored in savingTicket_, so this caller learns the outcome after the
    // filing step has cleared saving_.
    auto ticket = std::make_shared<SaveTicket>();
    auto noSaveRunning = [this] {
        DAutoLock guard(lock_);
        return !saving_;
    };
    // One save at a time: a second one waits for the first to be filed.
    for (;;) {
        {
            DAutoLock guard(lock_);
            if (!saving_) {
                const std::string folder = HistoryFolderOf(historyRoot_, *report.props);
                // The folder is derived again on each attempt and created if missing. If that
                // fails, the folder, or the root when no folder can be derived, is logged and the
                // call gives up.
                if (folder.empty() || !MakeFolders(folder)) {
                    LogError("Cannot create snapshot file %s", {folder.empty() ? historyRoot_ : folder});
                    return false;
                }
                folder_ = folder;
                const FileTime time = report.props->GetInt64("time");
                const std::int64_t size =
                    static_cast<std::int64_t>(report.root->Totals().size);

                // The same report saved before: at the same level only its type changes; at
                // another level the earlier snapshot goes once the new one is saved.
                for (const auto& snapshot : list_) {
                    KVRSnapshot* earlier = snapshot.get();
                    if (!SameReportTime(earlier->Props().GetInt64("time"), time)) continue;
                    // Same report at the same level: nothing is written, and the answer is whether
                    // the type change worked.
                    if (earlier->Props().GetInt("level") == level) return ChangeTypeLocked(earlier, type);
                    // Another level: the earlier container's path is remembered so it can be
                    // deleted when the new save is filed.
                    ticket->replacedContainer = earlier->Props().GetString("file.bin");
                    break;
                }

                // The data file name is built from the time, size, type and level; the container
                // path adds kContainerSuffix to it.
                const std::string dataPath = JoinPath(folder, SnapshotDataFileName(time, size, type, level));
                saving_ = std::make_unique<KVRSnapshot>();
                DProps& props = saving_->Props();
                props.Put("file.dat", dataPath);
                props.Put("file.bin", dataPath + std::string(kContainerSuffix));
                props.PutLong("type", type);
                props.PutLong("level", level);
                props.PutInt64("time", time);
                props.PutInt64("size", size);
                // ready stays 0 until the snapshot thread finishes. IntegrateFinishedSave files
                // the snapshot only if IsReady.
                props.PutLong("ready", 0);
                savingTicket_ = ticket;
                // The write runs on the snapshot's own thread. If it cannot start, saving_ and the
                // ticket are dropped so the next save may begin.
                if (!saving_->StartSave(report)) {
                    saving_.reset();
                    savingTicket_.reset();
                    return false;
                }
                break;
            }
        }
        // Another save is running, so this waits until it is filed and tries again. The folder and
        // any earlier snapshot are looked up afresh on the next pass.
        ThreadSignal().WaitUntil(noSaveRunning);
    }
    AnnounceChange();
    // EnsureWorker also answers true when a run is already active, and that run then files this
    // save.
    if (!EnsureWorker()) {
        // No worker thread: file the save from here.
        ThreadSignal().WaitUntil([this] {
            DAutoLock guard(lock_);
            return !saving_ || !saving_->IsRunning();
        });
        DAutoLock guard(lock_);
        IntegrateFinishedSave();
    }
    if (noWait) return true;
    // Waits on this save's own ticket, not on saving_, which a later save may already hold.
    ThreadSignal().WaitUntil([&ticket] { return ticket->done.load(); });
    return ticket->saved.load();
}

bool KVRHistory::AutomaticSavingApplies(const DProps& reportProps) const {
    // status 1 marks a completed build. temp and status read as 0 when missing, so a report
    // without a status is never saved automatically.
    return Policy().automaticSaving && reportProps.GetInt("temp", 0) == 0 && reportProps.GetInt("status", 0) == 1;
}

bool KVRHistory::SaveAutomatically(const SnapshotSource& report) {
    if (!report.root || !report.props || !AutomaticSavingApplies(*report.props)) return false;
    // A folder that could not be listed reads as empty: saved, it would count as one of the
    // folder's temporary snapshots and push a real one out.
    if (report.root->props.Has("error")) return false;
    // The save is always waited for, so this returns only once the snapshot has been filed or has
    // failed.
    return SaveReport(report, kSnapshotTemporary, Policy().level, false);
}

void KVRHistory::IntegrateFinishedSave() {
    // Does nothing while no save is set or its thread is still writing. Callers hold lock_.
    if (!saving_ || saving_->IsRunning()) return;
    // saving_ is cleared first, so a failed save is simply dropped and waiters for !saving_ go on
    // once the change is announced.
    std::unique_ptr<KVRSnapshot> saved = std::move(saving_);
    std::shared_ptr<SaveTicket> ticket = std::move(savingTicket_);
    const bool ok = saved->IsReady();
    if (ok) {
        // Other processes file snapshots of this folder too: filing, replacing and purging
        // happen as one step under the folder's lock, over the folder as it is now.
        const std::string container = saved->Props().GetString("file.bin");
        // The folder lock is held to the end of this block, across describing, merging, replacing,
        // sorting and purging.
        FileLock folderLock(JoinPath(FolderOf(container), kFolderLockFile));
        // Describe reads the properties of the container just written and sets ready_ to false.
        saved->Describe(container);
        list_.push_back(std::move(saved));
        // The new container is on disk, so the merge keeps this entry, adds what other processes
        // saved, and drops entries whose container has vanished.
        MergeFolderContents();
        // Deletes only the earlier snapshot of the same report, and never the container just
        // written.
        if (ticket && !ticket->replacedContainer.empty() && ticket->replacedContainer != container) {
            for (size_t i = 0; i < list_.size(); ++i) {
                if (list_[i]->Props().GetString("file.bin") != ticket->replacedContainer) continue;
                RemoveSnapshotAt(static_cast<int>(i));
                break;
            }
        }
        SortList();
        // The purge runs over the merged list, so temporary snapshots saved by other processes
        // count toward the three kept.
        ApplyPurgeAndWindow();
    }
    // The ticket is completed on failure too, so a waiting SaveReport returns false instead of
    // waiting forever.
    if (ticket) {
        ticket->saved.store(ok);
        ticket->done.store(true);
    }
    AnnounceChange();
}

void KVRHistory::MergeFolderContents() {
    // Without a folder there is nothing to compare the list against.
    if (folder_.empty()) return;
    const std::vector<std::string> names = ListFiles(folder_, kContainerSuffix);
    std::vector<std::string> onDisk;
    onDisk.reserve(names.size());
    for (const std::string& name : names) onDisk.push_back(JoinPath(folder_, name));
    std::sort(onDisk.begin(), onDisk.end());
    std::vector<std::string> listed;
    // Walks backward so that erasing index i leaves the indices still to be visited unchanged.
    for (int i = static_cast<int>(list_.size()) - 1; i >= 0; --i) {
        KVRSnapshot* snapshot = list_[static_cast<size_t>(i)].get();
        const std::string container = snapshot->Props().GetString("file.bin");
        if (std::binary_search(onDisk.begin(), onDisk.end(), container)) {
            listed.push_back(container);
            continue;
        }
        // The snapshot is stopped and removed from the queue before it is erased, since
        // pendingLoads_ holds raw pointers into list_.
        snapshot->StopAndWait();
        pendingLoads_.erase(std::remove(pendingLoads_.begin(), pendingLoads_.end(), snapshot), pendingLoads_.end());
        list_.erase(list_.begin() + i);
    }
    // listed is sorted for the binary search. Containers on disk but not listed are new; they are
    // appended unloaded for SortList to place.
    std::sort(listed.begin(), listed.end());
    for (const std::string& container : onDisk) {
        if (std::binary_search(listed.begin(), listed.end(), container)) continue;
        auto snapshot = std::make_unique<KVRSnapshot>();
        snapshot->Describe(container);
        list_.push_back(std::move(snapshot));
    }
}

// --- Purge and display window ---

void KVRHistory::SumKept(const std::vector<const KVRSnapshot*>& kept) {
    // file.size sums container bytes, size sums the folder sizes recorded at saving, and size.max
    // keeps the largest of those; an empty list gives three zeros.
    std::int64_t fileSize = 0, size = 0, sizeMax = 0;
    for (const KVRSnapshot* snapshot : kept) {
        fileSize += snapshot->Props().GetInt64("file.size");
        const std::int64_t folderSize = snapshot->Props().GetInt64("size");
        size += folderSize;
        sizeMax = std::max(sizeMax, folderSize);
    }
    props_.PutInt64("file.size", fileSize);
    props_.PutInt64("size", size);
    props_.PutInt64("size.max", sizeMax);
}

void KVRHistory::ApplyPurgeAndWindow() {
    // Counts temporaries in newest-first order: the first kKeptTemporarySnapshots stay, every
    // older one is marked, and permanent snapshots never are. With temporaries at indices 0, 2, 3
    // and 5, only index 5 is marked.
    int temporaries = 0;
    std::vector<int> marked;
    std::vector<const KVRSnapshot*> kept;
    for (size_t i = 0; i < list_.size(); ++i) {
        const KVRSnapshot* snapshot = list_[i].get();
        if (snapshot->Props().GetInt("type") == kSnapshotTemporary && ++temporaries > kKeptTemporarySnapshots)
            marked.push_back(static_cast<int>(i));
        else
            kept.push_back(snapshot);
    }
    // Totals are taken over the snapshots meant to stay, before deletion, so a container that
    // cannot be deleted stays listed but is left out of the totals.
    SumKept(kept);
    // Removes from the back so the marked indices stay valid.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) RemoveSnapshotAt(*it);
    ApplyDisplayWindow();
}

void KVRHistory::ApplyDisplayWindow() {
    const int display = policy_.display;
    const int count = static_cast<int>(list_.size());
    // Display 3, and any value other than 0, 1 or 2, shows the whole list.
    int shown = count;
    if (display == 0) {
        shown = std::min(kNewestShown, count);
    } else if (display == 1 || display == 2) {
        // Fixed spans back from now: with display 1 a snapshot exactly 31 days old is shown, and
        // one 32 days old is not.
        const FileTime oldest = Now() - (display == 1 ? 31 : 366) * kDayTicks;
        shown = 0;
        while (shown < count && list_[static_cast<size_t>(shown)]->Props().GetInt64("time") >= oldest) ++shown;
    }
    props_.PutLong("display.size", shown);
    props_.PutInt64("display.time", shown > 0 ? list_[static_cast<size_t>(shown - 1)]->Props().GetInt64("time") : 0);
    QueueLoads(shown);
}

// --- Changing the list ---

bool KVRHistory::RemoveSnapshotAt(int index) {
    if (index < 0 || index >= static_cast<int>(list_.size())) return false;
    KVRSnapshot* snapshot = list_[static_cast<size_t>(index)].get();
    // The snapshot's thread is stopped before it can be destroyed by the erase below.
    snapshot->StopAndWait();
    const std::string container = snapshot->Props().GetString("file.bin");
    int error = 0;
    // When the container cannot be deleted, the snapshot stays in the list and in the queue, and
    // false is returned.
    if (!RemoveFile(container, &error)) {
        LogError("Cannot delete file %s; error = %ld", {container, error});
        return false;
    }
    pendingLoads_.erase(std::remove(pendingLoads_.begin(), pendingLoads_.end(), snapshot), pendingLoads_.end());
    list_.erase(list_.begin() + index);
    return true;
}

void KVRHistory::RefreshHistory() {
    {
        DAutoLock guard(lock_);
        // Walks backward so erasing keeps the remaining indices valid. Only entries whose
        // container is gone are dropped, and no file is touched.
        for (int i = static_cast<int>(list_.size()) - 1; i >= 0; --i) {
            KVRSnapshot* snapshot = list_[static_cast<size_t>(i)].get();
            if (FileExists(snapshot->Props().GetString("file.bin"))) continue;
            snapshot->StopAndWait();
            pendingLoads_.erase(std::remove(pendingLoads_.begin(), pendingLoads_.end(), snapshot),
                                pendingLoads_.end());
            list_.erase(list_.begin() + i);
        }
        // The purge may then delete surplus temporary containers and queue loads for the window.
        ApplyPurgeAndWindow();
    }
    AnnounceChange();
    // Starts a worker for any loads just queued; its result is not checked.
    EnsureWorker();
}

int KVRHistory::DeleteSnapshot(int index, bool refresh) {
    {
        DAutoLock guard(lock_);
        if (!RemoveSnapshotAt(index)) return -1;
        if (refresh)
            ApplyPurgeAndWindow();
        else
            QueueLoads(props_.GetInt("display.size"));
    }
    AnnounceChange();
    EnsureWorker();
    return 0;
}

bool KVRHistory::ChangeType(KVRSnapshot* snapshot, int type) {
    DAutoLock guard(lock_);
    return ChangeTypeLocked(snapshot, type);
}

bool KVRHistory::ChangeTypeLocked(KVRSnapshot* snapshot, int type) {
    // Only types 0 and 1 are accepted.
    if (!snapshot || (type != kSnapshotTemporary && type != kSnapshotPermanent)) return false;
    DProps& props = snapshot->Props();
    // Already of that type: nothing to rename (a container is never copied onto itself).
    if (props.GetInt("type") == type) return true;
    const std::string oldData = props.GetString("file.dat");
    const std::string oldContainer = props.GetString("file.bin");
    // The new name is the data file name with its type changed; an empty result means the name
    // could not be rewritten.
    const std::string newName = WithSnapshotType(FileNameOf(oldData), type);
    if (newName.empty()) return false;
    const std::string newData = JoinPath(FolderOf(oldData), newName);
    const std::string newContainer = newData + std::string(kContainerSuffix);
    int error = 0;
    // The container is renamed first and must not replace an existing file. A data file that is
    // present follows it, and is deleted if it cannot be renamed.
    if (!RenameNoReplace(oldContainer, newContainer, &error)) {
        LogError("Cannot rename file %s; error = %ld", {oldContainer, error});
        return false;
    }
    if (IsRegularFile(oldData) && !RenameNoReplace(oldData, newData, nullptr)) RemoveFile(oldData);
    // The properties change only after the container rename, so a failure leaves the snapshot as
    // it was.
    props.PutLong("type", type);
    props.Put("file.dat", newData);
    props.Put("file.bin", newContainer);
    return true;
}

// --- The worker ---

bool KVRHistory::EnsureWorker() {
    {
        DAutoLock guard(lock_);
        if (workerActive_) return true;
        // Set under lock_ before the thread starts, so concurrent callers start at most one run,
        // and Process clears it under the same lock.
        workerActive_ = true;
    }
    if (Start()) return true;
    // A run that has just decided to end may still be leaving its thread.
    WaitUntilFinished();
    if (Start()) return true;
    {
        DAutoLock guard(lock_);
        // No thread could be made: the flag is cleared and waiters are woken, so WaitUntilIdle
        // does not wait forever.
        workerActive_ = false;
    }
    AnnounceChange();
    return false;
}

void KVRHistory::StopWorker() { StopAndWait(); }

void KVRHistory::WaitUntilIdle() {
    // Returns once a worker run has declared itself idle or was cancelled; both clear
    // workerActive_ under lock_.
    ThreadSignal().WaitUntil([this] {
        DAutoLock guard(lock_);
        return !workerActive_;
    });
}

bool KVRHistory::Busy() const {
    // Busy while loads are queued, while a save is set (running or waiting to be filed), or while
    // any snapshot thread runs. Called with lock_ held.
    if (!pendingLoads_.empty() || saving_) return true;
    return std::any_of(list_.begin(), list_.end(), [](const auto& snapshot) { return snapshot->IsRunning(); });
}

void KVRHistory::StartPendingLoads() {
    // With four processors and one load running, up to three queued snapshots are started. Entries
    // already loaded or running are dropped from the queue without counting.
    int running = static_cast<int>(
        std::count_if(list_.begin(), list_.end(), [](const auto& snapshot) { return snapshot->IsRunning(); }));
    while (running < ConcurrentLoads() && !pendingLoads_.empty()) {
        KVRSnapshot* snapshot = pendingLoads_.front();
        pendingLoads_.erase(pendingLoads_.begin());
        if (snapshot->IsReady() || snapshot->IsRunning()) continue;
        // A snapshot whose thread fails to start leaves the queue and comes back only through
        // QueueLoads.
        if (snapshot->StartLoadForComparison()) ++running;
    }
}

bool KVRHistory::Initialize() {
    workerEndedItself_ = false;  // only the worker touches it
    return true;
}

bool KVRHistory::Process() {
    bool busy = false;
    {
        DAutoLock guard(lock_);
        // Each pass files a finished save, tops up the loads, and ends the run only if nothing is
        // left.
        IntegrateFinishedSave();
        StartPendingLoads();
        busy = Busy();
        if (!busy) {
            // Decided under the lock: work queued from now on starts a new run.
            workerActive_ = false;
            workerEndedItself_ = true;
        }
    }
    if (!busy) {
        AnnounceChange();
        // false ends this run, and workerEndedItself_ tells Finalize so.
        return false;
    }
    // Sleeps until a snapshot thread ends or more work is queued.
    ThreadSignal().WaitUntil([this] {
        // A stop request wakes the wait at once.
        if (IsStopping()) return true;
        DAutoLock guard(lock_);
        if (saving_ && !saving_->IsRunning()) return true;
        const auto running =
            std::count_if(list_.begin(), list_.end(), [](const auto& snapshot) { return snapshot->IsRunning(); });
        if (!pendingLoads_.empty() && running < ConcurrentLoads()) return true;
        // Wakes when a finished save waits to be filed, when a load slot is free for a queued
        // load, or when nothing runs; returning true then starts another pass.
        return !saving_ && running == 0;
    });
    return true;
}

void KVRHistory::Finalize() {
    DThread::Finalize();
    // A run that ended itself has nothing left to do, and must not wait for the lock: a
    // caller holding it may be waiting for this run to end before starting the next.
    if (workerEndedItself_) return;
    DAutoLock guard(lock_);
    // Cancelled: the snapshot threads go with it.
    for (const auto& snapshot : list_) snapshot->StopAndWait();
    if (saving_) saving_->StopAndWait();
    IntegrateFinishedSave();
    pendingLoads_.clear();
    // Cleared so the next load, save or refresh starts a new run and WaitUntilIdle returns.
    workerActive_ = false;
    AnnounceChange();
}
