/*
 * Owns the open reports as Holders, each pairing a KVRProject with its progress display, and
 * drives them from build to destruction. A new report sits in building_ until ReportFinal either
 * moves it into reports_ or retires it. Rebuilds and comparisons run inside their command instead:
 * WaitForBuild loops while waiting_ points at the holder the command owns. IsBusy (building_ or
 * waiting_) gates every command that starts a scan and is checked again after each folder browse.
 * Reports leaving the program go through Retire, which detaches them at once and destroys them on
 * a queued call; each change to the list is followed by notifications and a menu update through
 * QELApp.
 */
#include "QELReports.h"

#include <QMetaObject>
#include <cmath>

#include "FolderRecords.h"
#include "QELApp.h"
#include "QELWindow.h"
#include "ReportProgressDisplay.h"
#include "compare/KVRDataCompare.h"
#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "core/Thread.h"
#include "engine/DFSPosix.h"
#include "history/KVRHistory.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/DCPool.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "views/ViewHost.h"
#include "views/history/HistoryDialogs.h"

namespace {

// The widest folder a "report is ready" notice shows, in its normal font.
constexpr int kNoticeFolderWidth = 300;

// A folder as reports keep it: "/" stays, other paths lose a trailing "/".
std::string NormalizeFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// An empty path is rejected before the file system is asked.
bool IsExistingFolder(const std::string& folder) { return !folder.empty() && DFSPosix().PathType(folder) == 2; }

// The expected number of files of a build: files × 1.05.
double ExpectedFiles(std::int64_t files) { return static_cast<double>(files) * 1.05; }

// Returns 0 when the report has no root or the root has no record, which makes the expected range
// 0.
std::int64_t RootFiles(const KVRProject& report) {
    const DItem* root = report.Root();
    return root && root->Record() ? root->Record()->Files() : 0;
}

}  // namespace

// A report with its progress display. The display outlives the report, whose thread may
// still send it progress while it stops.
class QELReports::Holder {
public:
    // The display is created first and then given the report it shows.
    Holder(QWidget* owner, std::unique_ptr<KVRProject> report)
        : display_(std::make_unique<ReportProgressDisplay>(owner)), report_(std::move(report)) {
        display_->SetReport(report_.get());
    }
    // The report is destroyed before its display, so progress sent while the report stops still
    // finds the display. Written out so that reordering the members cannot change this.
    ~Holder() {
        report_.reset();
        display_.reset();
    }
    KVRProject& Report() { return *report_; }
    ReportProgressDisplay& Display() { return *display_; }

private:
    std::unique_ptr<ReportProgressDisplay> display_;
    std::unique_ptr<KVRProject> report_;
};

QELReports::QELReports(QELApp& app) : app_(app) {}

// The order matters: running scans are stopped, the list is closed, and retired holders are
// destroyed here rather than left to the queued call.
QELReports::~QELReports() {
    StopBuilding();
    CloseAll();
    DestroyRetired();
}

// A queued DestroyRetired is posted only when retired_ goes from empty to one entry. Holders
// retired before it runs join that same batch, so closing two reports in one event destroys both
// in one call.
void QELReports::Retire(std::unique_ptr<Holder> holder) {
    if (!holder) return;
    holder->Report().SetApplication(nullptr);
    retired_.push_back(std::move(holder));
    if (retired_.size() == 1) QMetaObject::invokeMethod(&app_, [this] { DestroyRetired(); }, Qt::QueuedConnection);
}

void QELReports::DestroyRetired() {
    // Taken out of the member first: destroying may dispatch events that retire more.
    std::vector<std::unique_ptr<Holder>> gone = std::move(retired_);
    // A moved-from vector is only valid, not guaranteed empty, so it is cleared explicitly.
    // Anything retired while gone is destroyed then lands in an empty retired_ and posts a fresh
    // queued call.
    retired_.clear();
    gone.clear();
}

// ---------------------------------------------------------------------------------------
// The list

KVRProject* QELReports::At(int index) const {
    return index >= 0 && index < Count() ? &reports_[static_cast<size_t>(index)]->Report() : nullptr;
}

int QELReports::IndexOf(const KVRProject* report) const {
    for (int i = 0; i < Count(); ++i)
        if (At(i) == report) return i;
    return -1;
}

KVRProject* QELReports::FindByGuid(const std::string& guid) const {
    // An empty guid never matches, even a report whose own guid is empty.
    if (guid.empty()) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (At(i)->Props().GetString("guid") == guid) return At(i);
    return nullptr;
}

KVRProject* QELReports::Building() const { return building_ ? &building_->Report() : nullptr; }

bool QELReports::IsBusy() const { return building_ || waiting_; }

// Comparison scans get no receiver, "stats" 0 and "temp" 1. Other builds get "track" 1 and "stats"
// 2 when the extended statistics setting is on, else 1. Every build copies "exec.prior" from the
// settings, and each display belongs to the main window.
std::unique_ptr<QELReports::Holder> QELReports::MakeReport(const std::string& folder, Purpose purpose) {
    // Comparison scans report to nobody: they never enter the list.
    DPropsCommand* receiver = purpose == Purpose::Comparison ? nullptr : &app_;
    auto report = std::make_unique<KVRProject>(receiver, app_.DataFile("HISTORY"));
    DProps& props = report->Props();
    props.Put("path", folder);
    if (purpose == Purpose::Comparison) {
        props.PutLong("stats", 0);
        props.PutLong("temp", 1);
    } else {
        props.PutLong("stats", app_.Settings().GetInt("stats.extended", 0) != 0 ? 2 : 1);
        props.PutLong("track", 1);
    }
    props.PutLong("prior", app_.Settings().GetInt("exec.prior", 0));
    auto holder = std::make_unique<Holder>(app_.MainWindow(), std::move(report));
    // A rebuild and a comparison keep the person waiting: their display can only be broken.
    if (purpose != Purpose::NewReport) holder->Display().SetValue("modal", "1");
    return holder;
}

// Replaces ${path} in the language message with the folder. For example, "Folder ${path} has been
// scanned" with "/data" becomes "Folder /data has been scanned".
std::string QELReports::Expanded(const char* key, const char* def, const std::string& folder) const {
    DParser parser;
    parser.Variables().Put("path", folder);
    return parser.ExpandVariables(LangText("messages", key, def));
}

// ---------------------------------------------------------------------------------------
// New report

bool QELReports::NewReport(const std::string& requested) {
    // Menus are refreshed even on refusal so that greyed states match the program's state.
    if (IsBusy() || !app_.CheckMemory(true)) {
        app_.UpdateMenus();
        return false;
    }
    std::string folder = requested;
    if (folder.empty())
        folder = app_.BrowseForFolder(LangText("messages", "proj.browse", "Choose folder"),
                                      LangText("messages", "browse.title", "Choose folder for the report"), {});
    // Trailing slashes are trimmed: "/data//" becomes "/data", "/" stays, and "//" becomes "/". A
    // cancelled browse leaves the folder empty, which the next check rejects.
    folder = NormalizeFolder(folder);
    // The browse may have taken a while: a build could have started meanwhile.
    if (IsBusy() || !IsExistingFolder(folder)) {
        app_.UpdateMenus();
        return false;
    }

    std::unique_ptr<Holder> holder = MakeReport(folder, Purpose::NewReport);
    KVRProject& report = holder->Report();
    DProps record;
    // A folder known by its signature gets its stored options and a progress range of files ×
    // 1.05, rounded: 1000 gives 1050 and 999 gives 1049. An unknown folder shows a marquee
    // instead.
    if (LookupFolder(app_.FolderOptions(), report.Signature(), record)) {
        report.FolderOptions().Assign(record);
        report.Props().PutInt64("range", RoundHalfAway(ExpectedFiles(record.GetInt64("files"))));
    } else {
        report.Props().Put("marquee", "1");
    }

    // Set before Build so that IsBusy already reports a build while it starts. A failed start is
    // retired and not kept.
    building_ = std::move(holder);
    if (!building_->Report().Build(true)) {
        Retire(std::move(building_));
        app_.UpdateMenus();
        return false;
    }
    app_.SendNotify(notify::kBuildRunning, reinterpret_cast<std::intptr_t>(&folder));
    {
        BusySection busy(app_);
        app_.ShowStatusMessage(FormatLang(LangText("messages", "proj.build", "Building report for %s"),
                                          "Building report for %s", {folder}),
                               5, true);
    }
    app_.UpdateMenus();
    return true;
}

// With no building report, as after StopBuilding took it, only the recent submenu and the menus
// are refreshed.
void QELReports::ReportFinal(bool completed) {
    if (!building_) {
        app_.RebuildRecentMenu();
        app_.UpdateMenus();
        return;
    }
    // Moved out of building_ first, so IsBusy no longer counts it for the rest of this method.
    std::unique_ptr<Holder> holder = std::move(building_);
    KVRProject& report = holder->Report();
    report.ShowProgress(false, false);
    const std::string folder = report.Props().GetString("path");

    // Joins the list only when completed with a nonzero status. It becomes current only when
    // nothing is current; otherwise a notice offers to switch to it.
    if (completed && report.Props().GetInt("status", 0) != 0) {
        reports_.push_back(std::move(holder));
        app_.ShowStatusMessage(Expanded("proj.done", "Folder ${path} has been scanned", folder), 7, true);
        if (current_ < 0) SetCurrentReport(Count() - 1);
        else AddNotice(report);
        StoreFolderRecord(report, true);
        // The folder is added to the recent list, saved as text with a store flush scheduled, and
        // then marked as open.
        recent_.Add(folder);
        app_.Store().WriteSetting("history", recent_.ToText());
        app_.ScheduleStoreFlush();
        recent_.MarkOpen(folder);
    } else {
        recent_.Unmark(folder);
        Retire(std::move(holder));
    }
    app_.RebuildRecentMenu();
    app_.ResetWindowTitle();
    app_.PostNotify(notify::kRefresh);
    app_.CheckMemory(false);
    app_.UpdateMenus();
}

// Does nothing without a message pool. The folder is shortened to fit 300 pixels in the pool's
// normal font and escaped before being placed into the markup text. The notice is keyed by the
// report's guid so that CloseReport and CloseAll can remove it.
void QELReports::AddNotice(KVRProject& report) {
    DCPool* pool = app_.MessagePool();
    if (!pool) return;
    std::string folder = report.Props().GetString("path");
    FitText(FontTextMeasure(NamedFont(pool->Props().GetString("font.normal", "font.1"))), kNoticeFolderWidth, folder);
    const std::string text = std::string(TrimSettingText(
        LangText("messages", "proj.done.open", "Folder ${path} has been scanned.<br/><b>Click here</b> to activate.")));
    DParser parser;
    parser.Variables().Put("path", MarkupEscape(folder));
    DProps commands;
    commands.Put("action", "proj.open");
    commands.Put("guid", report.Props().GetString("guid"));
    pool->AddMessage(parser.ExpandVariables(text), commands, report.Props().GetString("guid"));
}

// Only a first build saves the folder options afterwards; a rebuild just updates the stored
// record.
void QELReports::StoreFolderRecord(KVRProject& report, bool firstBuild) {
    StoreFolder(app_.FolderOptions(), report.Signature(), FolderRecordOf(report, firstBuild), false);
    if (firstBuild) app_.SaveFolderOptions();
}

// ---------------------------------------------------------------------------------------
// Rebuild and comparison

void QELReports::WaitForBuild(Holder& holder) {
    // While waiting_ is set, IsBusy is true and CloseReport refuses, so the list cannot change
    // under the waiting command. The holder stays owned by the caller.
    waiting_ = &holder;
    // New reports, rebuilds and comparisons are greyed while this one runs.
    app_.UpdateMenus();
    while (holder.Report().IsRunning()) DThread::Wait(10, 1);
    waiting_ = nullptr;
}

bool QELReports::RescanReport() {
    KVRProject* old = Current();
    if (!old || IsBusy() || !app_.CheckMemory(true)) return false;
    const std::string folder = NormalizeFolder(old->Props().GetString("path"));
    if (!IsExistingFolder(folder)) return false;

    std::unique_ptr<Holder> holder = MakeReport(folder, Purpose::Rebuild);
    KVRProject& fresh = holder->Report();
    // The rebuild inherits the old report's folder options and a range of its root's file count ×
    // 1.05.
    fresh.FolderOptions().Assign(old->FolderOptions());
    fresh.Props().PutDouble("range", ExpectedFiles(RootFiles(*old)), "%.5f");
    // Nothing of the rebuild may reach the program while it waits for it.
    fresh.SetApplication(nullptr);
    if (!fresh.Build(true)) return false;
    {
        BusySection busy(app_);
        app_.ShowStatusMessage(FormatLang(LangText("messages", "proj.build", "Building report for %s"),
                                          "Building report for %s", {folder}),
                               5, true);
    }
    WaitForBuild(*holder);
    fresh.ShowProgress(false, false);

    // The program may be ending, or the old report gone, by the time the rebuild is done.
    const int index = IndexOf(old);
    if (app_.IsExiting() || index < 0 || fresh.Props().GetInt("status", 0) != 1) {
        app_.UpdateMenus();
        return false;
    }
    // Views are told the current report is closing before the swap, and then the fresh report is
    // attached to the application.
    app_.SendNotify(notify::kReportClosing);
    fresh.SetApplication(&app_);
    StoreFolderRecord(fresh, false);
    // The fresh report takes the old one's slot, so its index and current_ stay the same, and the
    // old holder is retired.
    std::swap(reports_[static_cast<size_t>(index)], holder);
    Retire(std::move(holder));
    {
        BusySection busy(app_);
        app_.RebuildRecentMenu();
        app_.ResetWindowTitle();
        app_.SendNotify(notify::kReportRebuilt);
        app_.SendNotify(notify::kReportListChanged);
    }
    app_.UpdateMenus();
    return true;
}

bool QELReports::CompareReport(int mode) {
    KVRProject* base = Current();
    // Only modes 1 and 2 are accepted. Mode 1 rescans the base folder itself, while mode 2 asks
    // for a folder and starts browsing at the base path.
    if (!base || IsBusy() || (mode != 1 && mode != 2) || !app_.CheckMemory(true)) return false;
    const std::string basePath = base->Props().GetString("path");
    std::string folder = basePath;
    if (mode == 2)
        folder = app_.BrowseForFolder(LangText("messages", "compare.browse", "Choose folder"),
                                      FormatLang(LangText("messages", "compare.with", "Choose folder to be compared with %s"),
                                                 "Choose folder to be compared with %s", {basePath}),
                                      basePath);
    folder = NormalizeFolder(folder);
    // The base report is checked again because it may have been closed during the browse.
    if (IsBusy() || !IsExistingFolder(folder) || IndexOf(base) < 0) return false;

    std::unique_ptr<Holder> holder = MakeReport(folder, Purpose::Comparison);
    KVRProject& scan = holder->Report();
    scan.Props().PutDouble("range", ExpectedFiles(RootFiles(*base)), "%.5f");
    if (!scan.Build(true)) return false;
    WaitForBuild(*holder);
    if (app_.IsExiting() || IndexOf(base) < 0) return false;

    const bool made = scan.Props().GetInt("status", 0) == 1;
    if (!made) {
        scan.ShowProgress(false, false);
        return false;
    }
    KVRDataCompare comparison;
    {
        BusySection busy(app_);
        comparison.CompareTrees(base->Root(), scan.Root());
    }
    scan.ShowProgress(false, false);

    const std::string baseTime = FormatValue(valuekind::kDateTime, base->Props().GetInt64("time"));
    const std::string scanTime = FormatValue(valuekind::kDateTime, scan.Props().GetInt64("time"));
    // Mode 1 gives lines like "Base report /data \t@ time (current report)" and "Compare \t@
    // time". Mode 2 gives "Base report /data \t@ time" and "Compare with /other \t@ time".
    std::string baseLine = FormatLang("%s %s", "%s %s", {LangText("messages", "comp.base.report", "Base report"), basePath});
    if (mode == 1)
        baseLine = FormatLang("%s \t@ %s %s", "%s \t@ %s %s",
                              {baseLine, baseTime, LangText("messages", "comp.comp.current", "(current report)")});
    else
        baseLine = FormatLang("%s \t@ %s", "%s \t@ %s", {baseLine, baseTime});
    std::string comparedLine = mode == 1 ? LangText("messages", "comp.comp.report", "Compare")
                                         : FormatLang("%s %s", "%s %s",
                                                      {LangText("messages", "comp.comp.folder", "Compare with"), folder});
    comparedLine = FormatLang("%s \t@ %s", "%s \t@ %s", {comparedLine, scanTime});

    DProps inputs;
    // Points at objects local to this method, which stay valid because the dialog runs and ends
    // inside this call.
    inputs.PutPointer("data.provider", &comparison);  // read back as KVRDataCompare*
    inputs.PutPointer("project", &scan);
    inputs.Put("time", "");
    inputs.Put("text1", baseLine);
    inputs.Put("hint1", baseLine);
    inputs.Put("text2", comparedLine);
    inputs.Put("hint2", comparedLine);
    {
        ModalSection modal(app_);
        RunCompareDialog(app_, app_.MainWindow(), inputs);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Closing and choosing

bool QELReports::CloseReport(int index) {
    // A rebuild or comparison waiting for its scan holds the list.
    if (waiting_) return false;
    // An out-of-range index falls back to the current report; with no current report, nothing is
    // closed.
    if (index < 0 || index >= Count()) index = current_;
    if (index < 0 || index >= Count()) return false;
    KVRProject& report = *At(index);
    const std::string guid = report.Props().GetString("guid");
    const std::string folder = report.Props().GetString("path");
    if (DCPool* pool = app_.MessagePool()) pool->RemoveMessages(guid);
    // Only the current report's views get the closing notification, and it comes before the
    // removal notification that carries the index.
    if (index == current_) app_.SendNotify(notify::kReportClosing, index);
    app_.SendNotify(notify::kReportRemoved, index);
    recent_.Unmark(folder);

    // The holder is taken out before erasing so that it is retired instead of destroyed here. With
    // three reports and current 2, closing 0 gives current 1 (the same report). Closing current 2
    // gives 1, and closing the only report gives -1.
    std::unique_ptr<Holder> closed = std::move(reports_[static_cast<size_t>(index)]);
    reports_.erase(reports_.begin() + index);
    // The current report stays the same report; a closed current one gives way to the
    // following report, or to the previous one at the end of the list.
    if (index < current_) --current_;
    else if (current_ >= Count()) current_ = Count() - 1;
    app_.SendNotify(notify::kReportListChanged);

    app_.ShowStatusMessage(Expanded("proj.exit", "Report ${path} has been removed", folder), 3, true);
    app_.ApplyMenuLanguage();
    Retire(std::move(closed));
    return true;
}

bool QELReports::SetCurrentReport(int index) {
    // Choosing the current report again sends no notifications and returns false.
    if (index < 0 || index >= Count() || index == current_) return false;
    current_ = index;
    app_.SendNotify(notify::kReportListChanged);
    app_.SendNotify(notify::kFolderSelected, 1);
    return true;
}

bool QELReports::ActivateReport(const std::string& guid) {
    KVRProject* report = FindByGuid(guid);
    if (!report) return false;
    // Returns true even when the report was already current.
    SetCurrentReport(IndexOf(report));
    return true;
}

// ---------------------------------------------------------------------------------------
// Notifications

void QELReports::OnActivated(bool active) {
    // The building report is preferred to a waiting rebuild or comparison scan.
    KVRProject* report = building_ ? &building_->Report() : waiting_ ? &waiting_->Report() : nullptr;
    if (!report || report->Props().GetInt("gui", 0) != 1) return;
    // "gui" stays as it is: the display comes back with the program.
    report->ShowProgress(active, true);
}

void QELReports::RefreshHistories() {
    for (int i = 0; i < Count(); ++i) {
        KVRProject& report = *At(i);
        // Each report's history is refreshed under that report's own lock.
        DAutoLock guard(report.ReportLock());
        report.History().RefreshHistory();
    }
}

void QELReports::SetFolderFilter(const DItem* category) {
    // A null category stores an empty key, meaning no filter.
    if (KVRProject* report = Current()) report->Props().Put("filter.folder", category ? category->key : std::string());
}

void QELReports::SetFilesFilter(bool on) {
    if (KVRProject* report = Current()) report->Props().PutLong("filter.files", on ? 1 : 0);
}

DItem* QELReports::FolderFilterOf(KVRProject& report) {
    const std::string key = report.Props().GetString("filter.folder");
    // A key that names no category gives null, the same result as no filter.
    return key.empty() ? nullptr : report.Statistics().FindCategory(key);
}

bool QELReports::FilesFilterOf(KVRProject& report) { return report.Props().GetInt("filter.files", 0) != 0; }

// ---------------------------------------------------------------------------------------
// Shutdown

void QELReports::StopBuilding() {
    // The waiting scan stays owned by its command and is only stopped here. The building report is
    // taken out of building_ and destroyed when this method returns, rather than retired.
    if (waiting_) waiting_->Report().Stop();
    std::unique_ptr<Holder> building = std::move(building_);
    if (building) building->Report().Stop();
}

// At shutdown: the reports go now, not later.
void QELReports::CloseAll() {
    // An empty list sends no notifications.
    if (reports_.empty()) return;
    // A single closing notification for the current index, not one per report.
    app_.SendNotify(notify::kReportClosing, current_);
    for (const auto& holder : reports_)
        if (DCPool* pool = app_.MessagePool()) pool->RemoveMessages(holder->Report().Props().GetString("guid"));
    // The list is emptied and the list-changed notification sent while the holders still exist.
    // After that they are detached and destroyed at once.
    std::vector<std::unique_ptr<Holder>> closed = std::move(reports_);
    reports_.clear();
    current_ = -1;
    recent_.ClearMarks();
    app_.SendNotify(notify::kReportListChanged);
    for (auto& holder : closed) holder->Report().SetApplication(nullptr);
    closed.clear();
}
