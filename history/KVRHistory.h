#pragma once
// The history of one report's folder: the snapshots in its folder below the "HISTORY"
// folder (named by the report's "descriptor"), newest first.
//
// Snapshots are saved and loaded on threads of their own; the history's own thread is the
// worker that starts the loads (a few at a time), waits for them and for a running save,
// and files a finished save into the list. Every list change happens under ListLock().
//
// Properties (Props()):
//   "summary.size", "summary.files"   container bytes and count found by LoadHistory
//   "file.size", "size", "size.max"    container bytes, summed folder sizes and the largest
//                                      folder size of the kept snapshots
//   "display.size", "display.time"     how many snapshots (newest first) the views show, and
//                                      the time of the oldest of them (0 when none)
//
// What it shows and how it saves automatically is its owner's HistoryPolicy (SetPolicy);
// the history reads no global setting.
//
// Other processes (folvane-cli from cron, the desktop program) may save snapshots of the
// same folder at the same time: a save files itself into the list, and purges, only while
// it holds the lock of the folder ("history.lock" in it), after reading the folder again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FileTime.h"
#include "core/Thread.h"
#include "history/HistoryPolicy.h"
#include "history/KVRSnapshot.h"

class KVRHistory : public DThread {
public:
    // Automatic saving keeps this many temporary snapshots of a folder.
    static constexpr int kKeptTemporarySnapshots = 3;
    // "history.display" 0 shows this many.
    static constexpr int kNewestShown = 5;

    // historyRoot: the "HISTORY" folder of the application data folder.
    explicit KVRHistory(std::string historyRoot);
    ~KVRHistory() override;

    // Lists the report's snapshots and loads the shown ones for comparison. With noWait it
    // answers at once; otherwise it waits for the loads. False when the report has no
    // identity ("descriptor" or "signature").
    bool LoadHistory(const SnapshotSource& report, bool noWait);
    // Saves the report as a snapshot of type 0 (temporary) or 1 (permanent) at level 0..2.
    // A snapshot of the same report at the same level only changes its type (a rename);
    // one at another level is replaced: the new one is written first and the earlier one
    // deleted only once it is saved. Then the temporary snapshots beyond the newest three
    // are deleted. Without noWait it waits and answers whether the snapshot is saved.
    bool SaveReport(const SnapshotSource& report, int type, int level, bool noWait);
    // Automatic saving after a build: a temporary snapshot at the policy's level, waited
    // for. Nothing is saved when the policy has automatic saving off, when the report is
    // temporary ("temp" not 0), when its build was stopped ("status" not 1), or when its
    // folder could not be listed (the root carries an error: an empty snapshot would push
    // the folder's real ones out). Answers whether a snapshot was saved.
    bool SaveAutomatically(const SnapshotSource& report);
    // The report-property part of that rule, with this history's policy.
    bool AutomaticSavingApplies(const DProps& reportProps) const;

    // The policy the history follows; the default shows the newest five and saves
    // automatically at level 2.
    void SetPolicy(const HistoryPolicy& policy);
    HistoryPolicy Policy() const;
    // Forgets snapshots whose container is gone, then purges and applies the display window.
    void RefreshHistory();
    // Deletes the snapshot at index with its container: 0, or -1 for a bad index or a
    // container that cannot be deleted. With refresh the purge and display window follow.
    int DeleteSnapshot(int index, bool refresh);
    // Turns a snapshot temporary (0) or permanent (1) by renaming its files. True when it
    // has that type afterwards.
    bool ChangeType(KVRSnapshot* snapshot, int type);

    // --- The list (newest first) ---

    int Count() const;
    // The snapshot at index, or null. The pointer stays valid until the list changes; hold
    // ListLock() to keep it across calls, but never across an operation above, which may
    // wait for the worker.
    KVRSnapshot* At(int index) const;
    int IndexOf(const KVRSnapshot* snapshot) const;
    // KVRSnapshot::FindFolder of the snapshot at index; -1 without one.
    int FindFolder(int index, const DItem* item, SnapshotNodeValues* out) const;
    DLock& ListLock() const { return lock_; }

    DProps& Props() { return props_; }
    // The history folder of the report last loaded or saved.
    std::string Folder() const;
    // Waits until no load or save of this history runs.
    void WaitUntilIdle();

    // "HISTORY" joined with the report's "descriptor" (made from its "signature" when
    // missing); empty when the report has neither or the descriptor is not eight
    // hexadecimal digits.
    static std::string HistoryFolderOf(const std::string& historyRoot, const DProps& reportProps);

    // The clock the display windows are measured from (tests); local time by default.
    void SetClock(std::function<FileTime()> now);

    // The worker.
    bool Initialize() override;
    bool Process() override;
    void Finalize() override;

private:
    struct SaveTicket;

    // Raises the wait signal: the list, the save or the worker changed.
    static void AnnounceChange();

    // All of these expect lock_ to be held.
    void SortList();
    void ApplyPurgeAndWindow();
    void ApplyDisplayWindow();
    // Queues a load for comparison for every one of the first count snapshots not loaded.
    void QueueLoads(int count);
    void StartPendingLoads();
    bool Busy() const;
    void IntegrateFinishedSave();
    // Adds the containers other processes saved since the list was read and forgets those
    // they deleted (snapshot objects of kept containers stay as they are).
    void MergeFolderContents();
    // Stops the snapshot's thread, deletes its container and drops it from the list.
    bool RemoveSnapshotAt(int index);
    bool ChangeTypeLocked(KVRSnapshot* snapshot, int type);
    void SumKept(const std::vector<const KVRSnapshot*>& kept);

    // Starts the worker unless it runs; false when no thread can be made.
    bool EnsureWorker();
    // Cancels the worker and waits for it (loads in progress are cancelled too).
    void StopWorker();
    FileTime Now() const;

    const std::string historyRoot_;
    mutable DLock lock_;
    DProps props_;
    std::string folder_;
    std::vector<std::unique_ptr<KVRSnapshot>> list_;
    std::vector<KVRSnapshot*> pendingLoads_;
    std::unique_ptr<KVRSnapshot> saving_;
    std::shared_ptr<SaveTicket> savingTicket_;
    bool workerActive_ = false;
    bool workerEndedItself_ = false;
    std::function<FileTime()> clock_;
    HistoryPolicy policy_;
};
