#pragma once
// The top level of a report build, as the report object runs it on its own thread: one
// folder task per folder directly inside the report folder plus one task for the report
// folder's own files, in a pool of TopLevelPoolLimit() threads; afterwards their subtrees
// under the root, the root's totals, the item names and the statistics merge.
#include <memory>
#include <string>
#include <vector>

#include "core/Thread.h"
#include "model/DItem.h"
#include "engine/IScanProgress.h"
#include "engine/KVRFolder.h"

class KVRStats;

struct ReportScanSettings {
    std::string path;   // the report folder
    std::string mask;   // listing pattern; "*.*" when empty
    int stats = 0;      // statistics level
    int prior = 0;      // processing mode
};

class ReportScan {
public:
    // owner receives the progress of every task (may be null); not owned.
    explicit ReportScan(IScanProgress* owner);
    ~ReportScan();
    ReportScan(const ReportScan&) = delete;
    ReportScan& operator=(const ReportScan&) = delete;

    // Lists the folders directly inside settings.path (links and mount points are not
    // folders) and starts the tasks. False when the top level cannot be listed: the root
    // then carries "error" and "error.text", and no task runs.
    bool Start(DItem& root, const ReportScanSettings& settings);
    // True while tasks are still running.
    bool IsRunning() const;
    // Asks every task to stop after its current entry.
    void Break();
    // Waits for the tasks, then attaches their results under root in task order (the
    // files-only task's only when it holds files) and computes the root's record. Unless
    // stopped: merges every task's statistics into reportStats (when given), merges the
    // folder counters up to the root, and counts files with several names once in every
    // total (HardLinks.h). Finally the root's pseudo item goes when the report folder has
    // no subfolder. The tasks are deleted.
    void Finish(DItem& root, KVRStats* reportStats, bool stopped);

    int TaskCount() const { return static_cast<int>(tasks_.size()); }

private:
    IScanProgress* owner_;
    ReportScanSettings settings_;
    DThreadPool pool_;
    std::vector<std::unique_ptr<KVRFolder>> tasks_;
};

// A whole build on the calling thread: Start, wait, Finish. Answers the root item (named
// "/.", "path" = the folder, or the folder a link to a folder leads to); null when the
// folder does not exist. For tools and tests;
// the report object runs the same steps with its progress display between them.
std::unique_ptr<DItem> ScanReportTree(const ReportScanSettings& settings, IScanProgress* owner = nullptr,
                                      KVRStats* reportStats = nullptr);
