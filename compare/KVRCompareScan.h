#pragma once
// A fresh scan of a folder to compare a report with: the folder's report tree, without
// statistics, built on the object's own thread while the user waits.
//
//     KVRCompareScan scan;
//     scan.Setup(folder, report.Root()->Record()->Files(), progressDisplay);
//     scan.Start();  ... wait while scan.IsRunning(), dispatching messages ...
//     std::unique_ptr<DItem> tree = scan.TakeTree();   // null unless the scan completed
//
// While it runs, the progress display (any command receiver) gets "update" records at most
// every 300 ms: "status2" = "Processed %ld files, %ld folders" and, when the expected number
// of files is known, "dpos" = the share done (continuous animation, "marquee" = "1", past
// 95 % or without an expectation). "break" stops the scan.
//
// Properties (Props()): "path" the folder, "range" the expected number of files (the base
// report's files times 1.05, "%.5f"), "time" the local time the scan started, "status"
// 1 completed, 0 stopped, -1 the folder does not exist or could not be listed (then also
// "error" and "error.text" of the listing).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Command.h"
#include "core/Props.h"
#include "core/Thread.h"
#include "model/DItem.h"
#include "engine/IScanProgress.h"

class KVRCompareScan : public DPropsCommand, public DThread {
public:
    KVRCompareScan();
    ~KVRCompareScan() override;

    // Prepares a scan of folder (a trailing "/" is dropped, except from "/" itself).
    // expectedFiles: the number of files of the report it is compared with (0: unknown).
    // display: receives the progress (may be null; not owned, must outlive the scan).
    // False when the folder is not an existing folder.
    bool Setup(std::string_view folder, std::int64_t expectedFiles, DPropsCommand* display);
    // The scanner's processing mode (0 background, 2 full load); kept across Setup.
    void SetProcessingMode(int prior) { prior_ = prior; }
    // Setup, then the scan on the calling thread. Answers the tree, or null.
    std::unique_ptr<DItem> ScanNow(std::string_view folder, std::int64_t expectedFiles = 0,
                                   DPropsCommand* display = nullptr);

    // The tree of a completed scan, handed over to the caller; null after a stop or failure.
    std::unique_ptr<DItem> TakeTree();

    DProps& Props() { return props_; }
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    bool Process() override;

private:
    // Sends the counters to the display when 300 ms have passed since the last time.
    void ReportProgress(bool force);

    DProps props_;
    DPropsCommand* display_ = nullptr;
    ScanCounters counters_;
    std::chrono::steady_clock::time_point lastProgress_{};
    int prior_ = 0;
    std::unique_ptr<DItem> tree_;
    std::atomic<bool> cancelRequested_{false};
};
