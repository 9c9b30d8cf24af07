#pragma once
// The comparison object: compares two report trees and keeps the result tree for the compare
// dialog (its "data provider") and the command-line companion.
//
//     KVRDataCompare comparison;
//     const DItem* result = comparison.CompareTrees(report.Root(), freshScan.get());
//     for each result item: StatusOf(item), its differences (CompareResult.h),
//                           RelativePath(item, true), FolderToOpen(item, false)
//
// The three comparisons of the program choose their trees like this:
//   a snapshot of the report's folder (base) with the report    CompareWithSnapshot
//   the report (base) with a fresh scan of its folder            CompareTrees with KVRCompareScan's tree
//   the report (base) with a fresh scan of another folder        the same
//
// Properties (Props()): "item.base" and "item.comp" (the two roots, as pointers) and "root"
// (the base root's path below its report folder). The command receiver answers "break" by
// cancelling a running comparison and ignores everything else.
//
// The trees must not change while they are compared. The result belongs to this object and
// lives until the next comparison or Reset.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Command.h"
#include "core/Lock.h"
#include "core/Props.h"
#include "core/Thread.h"
#include "model/DItem.h"

class KVRSnapshot;

class KVRDataCompare : public DPropsCommand, public DThread {
public:
    KVRDataCompare();
    ~KVRDataCompare() override;

    // Forgets the last result, compares base with compared on the calling thread and keeps
    // the result. Null (after "Cannot process compare" in the log) when a root is missing or
    // the compared root has no record; null, without a log line, when cancelled.
    const DItem* CompareTrees(const DItem* baseRoot, const DItem* comparedRoot);
    // The same on the object's own thread; false when a comparison is running already. Watch
    // IsRunning() and read ResultRoot() afterwards.
    bool StartCompareTrees(const DItem* baseRoot, const DItem* comparedRoot);

    // Compares the saved state of a report folder with the report: the snapshot must have been
    // loaded for comparison and saved deep enough to hold reportItem (its FindFolder answers
    // neither -1 nor 2). Its tree is opened for viewing when it is not open yet; the folder of
    // that tree that stands for reportItem is the base. Null when any of this fails.
    const DItem* CompareWithSnapshot(KVRSnapshot& snapshot, const DItem* reportItem);

    // The result of the last comparison (null when there is none).
    const DItem* ResultRoot() const;
    // Forgets the result and the properties.
    void Reset();

    // The status of a result item: created, deleted, changed (its own files or its direct
    // subfolders), subfolders changed, or no changes (CompareStatus).
    static int StatusOf(const DItem* item);
    // The item's folder below the compared roots: "base/name", or with shortForm "./base/name"
    // ("./name" for a folder directly below the roots).
    static std::string RelativePath(const DItem* item, bool shortForm);
    // The item's base folder (or compared folder) when it is an existing folder; else empty.
    static std::string FolderToOpen(const DItem* item, bool comparedSide);

    DProps& Props() { return props_; }
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    std::string GetValue(std::string_view name, std::string def) override;
    DPropsCommand& SetValue(std::string_view name, std::string value) override;

    // Thread body: the comparison StartCompareTrees asked for.
    bool Process() override;

private:
    bool CancelRequested() const { return cancelRequested_.load() || IsStopping(); }

    DProps props_;
    DLock operationLock_;  // one comparison at a time (not the thread's lock: "break" must not wait)
    mutable DLock resultLock_;
    std::unique_ptr<DItem> result_;
    std::atomic<bool> cancelRequested_{false};
    const DItem* pendingBase_ = nullptr;
    const DItem* pendingCompared_ = nullptr;
};
