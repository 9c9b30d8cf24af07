/*
 * Runs a fresh report scan without statistics of one folder, either on the object's thread (Setup,
 * then Start) or inline through ScanNow, and hands the finished tree to the caller. Setup resets
 * all state and checks the path; Process drives a ReportScan, polls it while pushing progress
 * records to the display, and keeps the tree only when the scan was not stopped. A "break" command
 * or a thread stop both cancel it, leaving status 0 and no tree.
 */
#include "KVRCompareScan.h"

#include "core/FileTime.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "engine/DFSPosix.h"
#include "engine/ReportScan.h"

namespace {

// Also the wait step of the polling loop in Process.
constexpr auto kProgressInterval = std::chrono::milliseconds(300);
constexpr const char* kProgressDefault = "Processed %ld files, %ld folders";
// Past this share of the expected files the expectation is no longer trusted.
constexpr double kMarqueeShare = 0.95;

}  // namespace

KVRCompareScan::KVRCompareScan() { SetName("CompareScan"); }

KVRCompareScan::~KVRCompareScan() { StopAndWait(); }

bool KVRCompareScan::Setup(std::string_view folder, std::int64_t expectedFiles, DPropsCommand* display) {
    if (IsRunning()) return false;
    std::string path(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // A folder named through a link is the folder it leads to.
    path = ResolveFolderLink(path);
    props_.Clear();
    props_.Put("path", path);
    // The 5 % margin keeps the share below 1 when the folder has grown a little; e.g. 1000
    // expected files give a range of 1050, and the marquee takes over from 998 files.
    if (expectedFiles > 0) props_.PutDouble("range", static_cast<double>(expectedFiles) * 1.05, "%.5f");
    props_.PutLong("status", 0);
    display_ = display;
    // Counters, tree and cancel flag are reset before the path check, so a failed Setup leaves
    // nothing of an earlier run.
    counters_.Reset();
    tree_.reset();
    cancelRequested_.store(false);

    DFSPosix fileSystem;
    // An empty path or one that is not a folder sets status -1 and fails Setup.
    if (path.empty() || fileSystem.PathType(path) != 2) {
        props_.PutLong("status", -1);
        return false;
    }
    return true;
}

std::unique_ptr<DItem> KVRCompareScan::ScanNow(std::string_view folder, std::int64_t expectedFiles,
                                               DPropsCommand* display) {
    if (!Setup(folder, expectedFiles, display)) return nullptr;
    // Runs on the calling thread, so the tree is ready as soon as Process returns.
    Process();
    return TakeTree();
}

std::unique_ptr<DItem> KVRCompareScan::TakeTree() {
    // While the thread runs the tree may still be written, so nothing is handed out.
    if (IsRunning()) return nullptr;
    return std::move(tree_);
}

bool KVRCompareScan::Process() {
    const std::string path = props_.GetString("path");
    props_.PutInt64("time", CurrentLocalFileTime());
    auto root = std::make_unique<DItem>("/.");
    root->SetTotals({});
    root->props.Put("path", path);
    root->UseTreeNames();

    ReportScanSettings settings;
    settings.path = path;
    settings.stats = 0;
    settings.prior = prior_;
    ReportScan scan(&counters_);
    if (!scan.Start(*root, settings)) {
        // Without its top level there is nothing to compare: every folder would look deleted.
        props_.PutLong("status", -1);
        props_.Put("error", root->props.GetString("error"));
        props_.Put("error.text", root->props.GetString("error.text"));
        return false;
    }
    // Either a "break" command or a thread stop counts as a stop request.
    auto stopRequested = [this] { return cancelRequested_.load() || IsStopping(); };
    // Wakes when the scan ends or a stop is asked for, and at every progress interval.
    const int intervalMs = static_cast<int>(kProgressInterval.count());
    // The loop repeats while the wait times out, so progress is sent once per interval; it leaves
    // as soon as the scan ends or a stop is asked for.
    while (!ThreadSignal().WaitUntil([&] { return !scan.IsRunning() || stopRequested(); }, intervalMs))
        ReportProgress(false);
    if (stopRequested()) {
        // The scan is told to end, then this thread waits without a timeout until it has stopped,
        // before the tree is finished.
        scan.Break();
        ThreadSignal().WaitUntil([&] { return !scan.IsRunning(); });
    }
    const bool stopped = stopRequested();
    // Finish runs even after a stop so the scanner winds down; the forced report shows the final
    // counts.
    scan.Finish(*root, nullptr, stopped);
    ReportProgress(true);
    props_.PutLong("status", stopped ? 0 : 1);
    // A partial tree would show everything not reached as deleted.
    if (!stopped) tree_ = std::move(root);
    return false;
}

void KVRCompareScan::ReportProgress(bool force) {
    if (!display_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastProgress_ < kProgressInterval) return;
    lastProgress_ = now;

    const std::int64_t files = counters_.Files();
    DProps record;
    const double range = props_.GetDouble("range", 0);
    // e.g. 500 files against a range of 1050 give a share of 0.476.
    const double share = range > 0 ? static_cast<double>(files) / range : 0;
    if (range <= 0 || share > kMarqueeShare) record.Put(progress::kMarquee, "1");
    else record.PutDouble(progress::kDPos, share, "%.5f");
    const std::string picture = LangText("messages", "proj.progress", kProgressDefault);
    // The counts fill the language's picture, with the built-in text as fallback.
    record.Put(progress::kStatus2, FormatLang(picture, kProgressDefault, {files, counters_.Folders()}));
    display_->OnCommand(cmd::kUpdate, &record);
}

// Only "break" is handled; any other command answers 0.
std::intptr_t KVRCompareScan::OnCommand(std::string_view command, DProps* props) {
    (void)props;
    if (command == cmd::kBreak) {
        cancelRequested_.store(true);
        Break();
        return 1;
    }
    return 0;
}
