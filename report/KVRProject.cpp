/*
 * A report builds a folder tree on its own thread, hands it to readers, saves history and
 * afterwards watches the folder. Build stops any earlier run and the tracker, then resets counters
 * and statistics under reportLock_. It then creates the tree to be built and a ReportScan, and
 * Start runs Initialize, Process and Finalize. Initialize starts the scan into building_ and
 * Process reports throttled progress while it runs. Finalize finishes the scan and moves building_
 * to root_ through HandOverTree, then saves history and starts tracking unless stopped.
 */
#include "KVRProject.h"
#include "core/NotifyCodes.h"

#include <cassert>
#include <cstdlib>

#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Product.h"
#include "core/Settings.h"
#include "engine/DFSPosix.h"
#include "engine/KVRFiles.h"
#include "report/KVRFolderTrack.h"
#include "report/ProgressDisplay.h"
#include "report/ProgressThrottle.h"
#include "report/ReportGuid.h"
#include "engine/ReportIdentity.h"
#include "engine/ReportScan.h"
#include "history/KVRHistory.h"
#include "platform/AppFolders.h"
#include "stats/KVRStats.h"

namespace {

// Uses the localized message, or the built-in text when the language defines none.
std::string MessageText(const char* key, const char* builtIn) {
    std::string text = LangMessages().GetString(key);
    return text.empty() ? builtIn : text;
}

}  // namespace

// The file listing task's notifications take the report's way to the application.
class KVRProject::ReportChannel : public INotifyChannel {
public:
    explicit ReportChannel(KVRProject& report) : report_(report) {}
    // Only the code and param1 travel on; any further notification value is not passed.
    void Post(const Notification& notification) override { report_.PostNotify(notification.code, notification.param1); }

private:
    KVRProject& report_;
};

KVRProject::KVRProject(DPropsCommand* application, std::string historyRoot)
    : stats_(std::make_unique<KVRStats>()),
      reportChannel_(std::make_unique<ReportChannel>(*this)),
      history_(std::make_unique<KVRHistory>(historyRoot.empty() ? DefaultHistoryRoot() : historyRoot)),
      tracker_(std::make_unique<KVRFolderTrack>(this)),
      application_(application) {
    SetName("report");
    // Runs in the constructor body, after every member exists, so the listing gets a valid channel
    // pointer.
    MakeFileListing();
    Reset();
}

KVRProject::~KVRProject() {
    // The report's thread stops before the tracker, and Reset then drops the trees both may have
    // read.
    StopAndWait();
    tracker_->StopTracking();
    Reset();
}

void KVRProject::MakeFileListing() {
    files_ = std::make_unique<KVRFiles>();
    files_->SetNotifyChannel(reportChannel_.get());
}

std::string KVRProject::DefaultHistoryRoot() {
    const std::string dataFolder = appfolders::DataFolderPath(appfolders::Environment::FromProcess());
    // An empty data folder path yields an empty history root rather than a relative "HISTORY".
    return dataFolder.empty() ? std::string() : appfolders::JoinPath(dataFolder, "HISTORY");
}

// --- Receivers ---

void KVRProject::PostNotify(int code, std::int64_t param1) {
    // An installed channel takes precedence; only without one does the notification go straight to
    // the application.
    if (INotifyChannel* channel = channel_.load()) {
        channel->Post(Notification{code, param1, 0});
        return;
    }
    SendPostNotify(application_.load(), code, param1);
}

void KVRProject::SendJobStatus(const std::string& text, int durationSeconds, bool log) {
    DPropsCommand* application = application_.load();
    if (!application) return;
    DProps args;
    args.Put("text", text);
    args.PutLong("delay", 0);
    args.PutLong("duration", durationSeconds);
    if (log) args.PutLong("log", 1);
    application->OnCommand(cmd::kJobStatus, &args);
}

void KVRProject::UpdateDisplay(DProps& record) { UpdateProgressDisplay(display_.load(), record); }

bool KVRProject::ShowProgress(bool show, bool keep) {
    DPropsCommand* display = display_.load();
    if (!display) return false;
    // With keep, the "gui" flag keeps its value; otherwise it records 1 for shown or 0 for hidden.
    if (!keep) props_.PutLong("gui", show ? 1 : 0);
    display->OnCommand(show ? progressdisplay::kShow : progressdisplay::kHide, nullptr);
    return show;
}

// --- Life ---

bool KVRProject::Build(bool noWait) {
    // Any running build and the tracking are stopped before the tree they read is replaced.
    Stop();
    tracker_->StopTracking();
    std::string path = props_.GetString("path");
    // A folder named through a link is reported as the folder the link leads to.
    if (const std::string target = ResolveFolderLink(path); target != path) {
        props_.Put("path.given", path);
        props_.Put("path", target);
        props_.RemovePrefixed("signature");
        path = target;
    }
    // An empty or rejected path returns false before the counters or the tree are touched.
    if (path.empty() || DFSPosix().PathType(path) != 2) return false;

    props_.PutLong("changed", 0);
    props_.Put("status", "0");
    // Without an expected count, the bar can only run as a marquee.
    if (!props_.Has("range")) {
        DProps record;
        record.Put(progress::kMarquee, "1");
        UpdateDisplay(record);
    }
    ShowProgress(true, false);

    // The listing's own thread is stopped before its category source is cleared below.
    files_->StopAndWait();
    {
        DAutoLock guard(reportLock_);
        counters_.Reset();
        ComputeReportIdentity(props_, path);
        // The file listing and the selection may point into the tree about to go.
        files_->SetCategorySource(nullptr, nullptr);
        currentItem_ = nullptr;
        // The old tree goes; the new one is the build's alone until it is handed over.
        root_.reset();
        building_ = std::make_unique<DItem>("/.");
        building_->SetTotals({});
        building_->props.Put("path", path);
        building_->UseTreeNames();
        // The flag is set while root_ is already null, so Root()'s assertion holds until
        // HandOverTree.
        buildWrites_.store(true);
        history_->SetPolicy(EffectiveHistoryPolicy());
        props_.PutInt64("time", CurrentLocalFileTime());
        props_.Put("guid", NextReportGuid());
        // Each build gets fresh statistics. Level 2 passes true to BuildCategories, any other
        // non-zero level passes false, and 0 builds no categories.
        stats_ = std::make_unique<KVRStats>();
        const int level = props_.GetInt("stats", 0);
        if (level != 0) {
            stats_->BuildCategories(level == 2);
            stats_->PrepareRanges();
        }
        // scanMutex_ is taken inside reportLock_ here; Break takes it alone to reach the scan.
        std::lock_guard scanGuard(scanMutex_);
        scan_ = std::make_unique<ReportScan>(this);
    }
    // If the thread cannot start, the empty tree is still handed over and buildWrites_ is cleared.
    if (!Start(0)) {
        HandOverTree();
        return false;
    }
    if (!noWait) WaitUntilFinished();
    return true;
}

DItem* KVRProject::Root() const {
    DAutoLock guard(reportLock_);
    // The invariant readers rely on: a tree handed out is never one a build writes.
    assert(!root_ || !buildWrites_.load());
    return root_.get();
}

void KVRProject::HandOverTree() {
    DAutoLock guard(reportLock_);
    // Without a building tree, root_ keeps its value; the write flag is cleared either way.
    if (building_) root_ = std::move(building_);
    buildWrites_.store(false);
}

void KVRProject::SetHistoryPolicy(const HistoryPolicy& policy) {
    std::lock_guard guard(policyMutex_);
    historyPolicy_ = policy;
}

HistoryPolicy KVRProject::EffectiveHistoryPolicy() const {
    std::lock_guard guard(policyMutex_);
    // An explicit policy wins; otherwise it is read from the global settings on each call.
    return historyPolicy_ ? *historyPolicy_ : HistoryPolicy::FromSettings(GlobalSettings());
}

void KVRProject::Stop() { StopAndWait(); }

void KVRProject::Reset() {
    Stop();
    tracker_->StopTracking();
    {
        DAutoLock guard(reportLock_);
        props_.Clear();
        {
            std::lock_guard captionGuard(captionMutex_);
            caption_.clear();
        }
        currentItem_ = nullptr;
        currentFolder_.clear();
        counters_.Reset();
        // A new file listing replaces the old one, which may point into the tree about to be
        // dropped.
        MakeFileListing();
        {
            std::lock_guard scanGuard(scanMutex_);
            scan_.reset();
        }
        root_.reset();
        building_.reset();
        buildWrites_.store(false);
        stats_ = std::make_unique<KVRStats>();
    }
    PostNotify(notify::kReportReset, 0);
}

void KVRProject::Break() {
    // The thread's own break comes first, then the scan's. The scan is reached under scanMutex_,
    // so Build or Reset cannot replace it meanwhile.
    DThread::Break();
    std::lock_guard guard(scanMutex_);
    if (scan_) scan_->Break();
}

std::string KVRProject::Caption() const {
    std::lock_guard guard(captionMutex_);
    return caption_;
}

std::string KVRProject::Signature() { return ComputeReportIdentity(props_, props_.GetString("path")); }

void KVRProject::AddProgress(std::int64_t folders, std::int64_t files, std::int64_t bytes) {
    counters_.AddProgress(folders, files, bytes);
}

// --- Selection ---

void KVRProject::SelectFolder(const std::string& path, bool notify) {
    // Selecting the same path again changes nothing and sends no notification.
    if (path == currentFolder_) return;
    currentFolder_ = path;
    files_->Props().Put("path", path);
    if (notify) PostNotify(notify::kFolderSelected, 0);
}

void KVRProject::SelectItem(DItem* item, bool notify) {
    currentItem_ = item;
    SelectFolder(item ? item->props.GetString("path") : std::string(), notify);
}

// --- Commands ---

std::intptr_t KVRProject::OnCommand(std::string_view command, DProps* props) {
    (void)props;
    if (command == cmd::kBreak) {
        if (!IsRunning()) return 0;
        Break();
        // The terminating progress appears only once the break has taken effect.
        if (IsStopping()) {
            DProps record;
            record.Put(progress::kProgress, "0.97");
            record.Put(progress::kStatus1, MessageText("proj.break", "Terminating..."));
            record.Put(progress::kStatus2, MessageText("wait", "Please wait..."));
            UpdateDisplay(record);
        }
    } else if (command == cmd::kTrackEvent) {
        OnTrackEvent();
    }
    return 0;
}

std::string KVRProject::GetValue(std::string_view name, std::string def) { return props_.GetString(name, def); }

DPropsCommand& KVRProject::SetValue(std::string_view name, std::string value) {
    props_.Put(name, value);
    return *this;
}

// Runs on the tracker's thread: only the locked properties and the receivers are touched.
void KVRProject::OnTrackEvent() {
    DParser parser;
    // ${path} in the message is expanded from the report's path.
    parser.Variables().Put("path", props_.GetString("path"));
    SendJobStatus(parser.ExpandVariables(MessageText("proj.changed", "Folder ${path} or its subfolders are changed")),
                  7, true);
    // One change is enough to make the report outdated.
    tracker_->StopTracking();
    props_.PutLong("changed", 1);
    DPropsCommand* application = application_.load();
    // ReportGuidValue turns the stored guid text into the notification's parameter.
    SendNotify(application, notify::kReportChanged, ReportGuidValue(props_.GetString("guid")));
    SendNotify(application, notify::kRefresh);
}

// --- The report's thread ---

bool KVRProject::Initialize() {
    DProps record;
    record.Put(progress::kDPos, "0");
    record.Put(progress::kStatus1, MessageText("proj.init", "Initializing..."));
    UpdateDisplay(record);

    const std::string path = props_.GetString("path");
    const ReportScanSettings settings{path, props_.GetString("mask"), props_.GetInt("stats", 0),
                                      props_.GetInt("prior", 0)};
    if (!scan_->Start(*building_, settings)) {
        // The failure stays visible through the root's "error"; Finalize completes the
        // report with an empty tree.
        props_.Put("status", "-1");
        return false;
    }

    record.Clear();
    record.Put(progress::kDPos, "0.03");
    record.Put(progress::kStatus1,
               FormatLang(MessageText("proj.build", "Building report for %s..."), "Building report for %s...", {path}));
    UpdateDisplay(record);

    // History is loaded from the properties alone, with no tree, once the scan has started.
    history_->LoadHistory(SnapshotSource{nullptr, &props_}, true);
    return true;
}

bool KVRProject::Process() {
    // The throttle is shared, so progress goes out only when TryClaim grants the current tick.
    if (!IsStopping() && ProgressThrottle::Shared().TryClaim(TickMs())) ReportProgress();
    // Sleeps until the scan has ended or a stop is asked for, waking for the next progress.
    ThreadSignal().WaitUntil([this] { return IsStopping() || !scan_->IsRunning(); },
                             static_cast<int>(ProgressThrottle::kIntervalMs));
    // Answers true while the scan runs, so Process is called again; false ends the loop toward
    // Finalize.
    return scan_->IsRunning();
}

void KVRProject::ReportProgress() {
    const std::int64_t files = counters_.Files();
    const std::string text = FormatLang(MessageText("proj.progress", "Processed %ld files, %ld folders"),
                                        "Processed %ld files, %ld folders", {files, counters_.Folders()});
    DProps record;
    if (props_.Has("range")) {
        const double range = props_.GetDouble("range");
        // For example, a range of 10000 with 2500 files gives 0.25000; with 9600 files it gives
        // 0.96 and a marquee.
        const double fraction = range > 0 ? static_cast<double>(files) / range : 0.0;
        // The expectation was too low: a bar standing at its end would look stuck.
        if (fraction > 0.95) record.Put(progress::kMarquee, "1");
        else record.PutDouble(progress::kDPos, fraction, "%.5f");
    }
    record.Put(progress::kStatus2, text);
    UpdateDisplay(record);
    SendJobStatus(text, 2);
}

void KVRProject::Finalize() {
    const bool stopped = IsStopping();
    DThread::Finalize();
    SendNotify(application_.load(), notify::kBuildRunning);
    SendJobStatus(MessageText("job.scan.final", "Finalizing scan..."), 2);
    if (!stopped) {
        DProps record;
        record.Put(progress::kDPos, "1.0");
        record.PutLong(progress::kEnabled, 0);
        record.PutLong(progress::kUpdate, 1);
        record.Put(progress::kStatus1, MessageText("proj.final", "Finalizing report..."));
        record.Put(progress::kStatus2, MessageText("wait", "Please wait..."));
        UpdateDisplay(record);
    } else {
        // A break that came before the tasks had started must still reach them.
        scan_->Break();
    }

    // Statistics are passed only when the build asked for them. A stopped build still finishes the
    // scan, so a tree is handed over either way.
    scan_->Finish(*building_, props_.GetInt("stats", 0) != 0 ? stats_.get() : nullptr, stopped);
    HandOverTree();
    {
        std::lock_guard guard(captionMutex_);
        // For example, path "/home/a" gives "/home/a @ " followed by its formatted build time.
        caption_ = props_.GetString("path") + " @ " + FormatValue(valuekind::kDateTime, props_.GetInt64("time"));
    }
    // Overwrites any earlier value, including Initialize's "-1": "1" marks a completed build and
    // "0" a stopped one.
    props_.Put("status", stopped ? "0" : "1");

    // Only a build that was not stopped is saved to history and tracked.
    if (!stopped) {
        SaveToHistory();
        if (props_.GetInt("track", 0) != 0) StartTracking();
    }
    SendJobStatus("", 2);
    PostNotify(notify::kReportFinal, stopped ? 0 : 1);
}

void KVRProject::SaveToHistory() {
    // Nothing is shown or saved unless the history's automatic-saving rules apply to these
    // properties.
    if (!history_->AutomaticSavingApplies(props_)) return;
    const std::string text = MessageText("job.saving", "Saving folders state...");
    SendJobStatus(text, 2);
    DProps record;
    record.Put(progress::kStatus1, text);
    UpdateDisplay(record);
    if (history_->SaveAutomatically(SnapshotSource{Root(), &props_}))
        PostNotify(notify::kReportSaved, ReportGuidValue(props_.GetString("guid")));
}

void KVRProject::StartTracking() {
    DProps& track = tracker_->Props();
    track.Put("path", props_.GetString("path"));
    // Tracks the whole subtree for changes to file and folder names and to sizes.
    track.PutLong("subfolders", 1);
    track.PutLong("flags", static_cast<std::int32_t>(changekind::kReport));
    track.PutPointer("processor", static_cast<DPropsCommand*>(this));
    tracker_->Start(0);
}
