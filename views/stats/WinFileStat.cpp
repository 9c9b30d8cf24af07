/*
 * Runs the Statistics tab. The host's notifications decide when rows are rebuilt, refreshed or
 * cleared. Rebuild fills the report's statistics for the current folder and then selects the
 * folder filter's row or the first row. A selection is stored in selected_ and passed on to the
 * report and the host. The context menu, the "list.files" command and a notification all start the
 * same file-list job for that selection. Saving goes through RunViewSave with this view's
 * HostExportUi.
 */
#include "WinFileStat.h"

#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "report/KVRProject.h"
#include "stats/CategoryTable.h"
#include "stats/KVRStats.h"
#include "ui/UiResources.h"
#include "ui/export/ViewSave.h"
#include "ui/lists/DCMenu.h"
#include "ui/lists/DCTreeView.h"
#include "views/ViewHost.h"
#include "views/stats/CategoryFiles.h"
#include "views/common/HostExportUi.h"

namespace {

// A category list with this many files or more is not offered from the menu.
constexpr std::int64_t kMenuFileLimit = 25000;
// Text colour of the row that is the current folder filter (see "item.colors").
constexpr const char* kFilterColour = "#40A440";

// Commands from the tree carry the row's node as the pointer "data".
const DItem* NodeOf(const DProps& props) { return static_cast<const DItem*>(props.GetPointer("data")); }

}  // namespace

// The file-list job and the export answers both belong to this widget and go through the same
// host.
WinFileStat::WinFileStat(IViewHost& host, QWidget* parent)
    : CategoryTree(parent, true),
      host_(host),
      job_(std::make_unique<CategoryFilesJob>(host, this)),
      exportUi_(std::make_unique<HostExportUi>(host, this)) {}

// Stops a running collection before the view and its job go away.
WinFileStat::~WinFileStat() { job_->Cancel(); }

KVRProject* WinFileStat::Report() const { return host_.CurrentReport(); }

// The size bars are measured against the root folder's record; with no report or root there are no
// totals.
const EntryRecord* WinFileStat::SizeBarTotals() const {
    KVRProject* report = Report();
    return report && report->Root() ? report->Root()->Record() : nullptr;
}

const DItem* WinFileStat::FolderFilter() const { return Report() ? host_.FolderFilter() : nullptr; }

// Row texts depend on the language, so the rows are rebuilt after the texts are reloaded.
void WinFileStat::UpdateLanguage() {
    ReloadLanguage();
    Rebuild();
}

void WinFileStat::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param1;
    (void)param2;
    switch (code) {
        case notify::kRefresh:
            Repaint();
            break;
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kRefreshViews:
            Rebuild();
            break;
        case notify::kReportClosing:
            // The collection reads the report's tree: it stops before the report goes.
            job_->Cancel();
            // The selection is dropped together with the rows, so no stale node is used once the
            // report has gone.
            selected_ = nullptr;
            FillRows(nullptr);
            break;
        case notify::kFolderFilter:
            // The application has taken the new filter (param1) as the report's.
            if (Report()) SelectStartRow();
            break;
        case notify::kBuildCategoryFiles:
            ListFilesOfSelected();
            break;
        // active_ later decides the third argument of SelectItem when the filter's row is
        // selected.
        case notify::kRightTabStatistics:
        case notify::kRightTabDiagrams:
            active_ = true;
            break;
        case notify::kRightTabFiles:
            active_ = false;
            break;
        case notify::kFollowFolder:
            Refill();
            break;
        default:
            break;
    }
}

void WinFileStat::Rebuild() {
    // Cleared before the rows are replaced, so a node from the old rows is never kept.
    selected_ = nullptr;
    KVRProject* report = Report();
    if (!report || !report->Statistics().HasTree()) {
        FillRows(nullptr);
        return;
    }
    BusySection busy(host_);
    KVRStats& stats = report->Statistics();
    // With no current item the root's values are shown; with neither, FillRows still runs on the
    // old values.
    const DItem* folder = report->CurrentItem() ? report->CurrentItem() : report->Root();
    if (folder) stats.FillValues(folder);
    FillRows(&stats);
    SelectStartRow();
}

void WinFileStat::SelectStartRow() {
    // Top-level rows are expanded first, so that FindRow and selection can reach nested rows.
    for (DCTreeItem row : Tree().ChildItems(nullptr)) Tree().ExpandItem(row, DCExpand::Expand);
    if (const DItem* filter = FolderFilter()) {
        if (DCTreeItem row = FindRow(filter)) {
            Tree().SelectItem(row, true, active_);
            update();
            return;
        }
    }
    // Fallback when there is no filter or its row is missing; the first root row is selected with
    // true in both flags.
    if (DCTreeItem first = Tree().FirstRootItem()) Tree().SelectItem(first, true, true);
    update();
}

// Updates the values of the rows already shown without rebuilding them, and does nothing while no
// statistics are shown.
void WinFileStat::Refill() {
    KVRProject* report = Report();
    if (!report || !report->Statistics().HasTree() || !ShownStats()) return;
    const DItem* folder = report->CurrentItem() ? report->CurrentItem() : report->Root();
    if (folder) report->Statistics().FillValues(folder);
    Repaint();
}

void WinFileStat::Repaint() {
    if (Tree().View()) Tree().View()->viewport()->update();
}

void WinFileStat::OnSelect(const DItem* node) {
    // The node is stored even with no report, so that Selected() and SelectedNode() follow the
    // tree.
    selected_ = node;
    KVRProject* report = Report();
    if (!report) return;
    report->Statistics().SetSelectedCategory(const_cast<DItem*>(node));
    // The node's pointer is the notification's first parameter.
    host_.PostNotify(notify::kCategorySelected, reinterpret_cast<std::int64_t>(node));
}

void WinFileStat::AddMenuEntry(DProps& props) {
    // Reset on every menu build, so that a number from an earlier menu never matches in
    // "context.menu.process".
    listCommand_ = 0;
    if (!Report() || !selected_) return;
    const std::int64_t files = selected_->props.GetInt64("numb", 0);
    // Only 1 to 24999 files get an entry; e.g. 25000 or 0 gives none.
    if (files <= 0 || files >= kMenuFileLimit) return;
    // The entry's text is the first item of the view's list; without it there is no entry.
    const std::string text = GetField(Texts().GetString("stat.menu"), 0, ',');
    if (text.empty()) return;
    // A separator is added only when the menu already has entries.
    if (props.GetInt("lastID", 0) != 0) AddMenuSeparator(props);
    listCommand_ = AddMenuCommand(props, ToQString(text));
}

void WinFileStat::ListFilesOfSelected() {
    KVRProject* report = Report();
    // Only one collection runs at a time; a second request while one runs is dropped.
    if (!report || !selected_ || job_->Running()) return;
    CategoryFilesRequest request;
    request.report = report;
    request.folder = report->CurrentItem() ? report->CurrentItem() : report->Root();
    request.key = selected_->key;
    request.title = selected_->name;
    request.description = selected_->props.GetString("desc");
    request.files = selected_->props.GetInt64("numb", 0);
    request.dialogTitle = LangText("panel.right", "stat.files", "List of Filter Files");
    job_->Run(request);
}

void WinFileStat::Save(const DProps& props) {
    KVRProject* report = Report();
    if (!report) return;
    // Static, so the last chosen format carries over between saves and is shared by all instances.
    static ExportFormat lastFormat = ExportFormat::Html;
    const DItem* folder = report->CurrentItem() ? report->CurrentItem() : report->Root();
    // The folder's path names the file and the title; without a folder, the report's path is used.
    const std::string folderPath = folder ? folder->props.GetString("path") : report->Props().GetString("path");
    ViewSaveRequest save;
    save.control = &Tree();
    save.lastFormat = &lastFormat;
    save.basePath = folderPath;
    save.suffix = "_stats";
    save.viewTexts = &Texts();
    save.dialogTitleKey = "tree.save";
    save.title = FormatLang("%s %s", "%s %s", {LangText("globals", "statistics.for", "Statistics for"), folderPath});
    save.subtitle = FormatValue(valuekind::kSortableDateTime, report->Props().GetInt64("time", 0));
    save.htmlColumns = ",,";
    save.rowClasses = true;
    save.completion = SaveCompletion::Question;
    save.savedKey = "stat.saved";
    save.savedDefault = "Statistics has been saved to file %s";
    save.cursor = SaveCursor(props);
    RunViewSave(save, exportUi_->Ui());
}

std::intptr_t WinFileStat::OnCommand(std::string_view command, DProps* props) {
    if (command == "ctrl.save") {
        // "ctrl.save" and "list.files" work without props. The commands after the next check need
        // props and answer 0 without them.
        Save(props ? *props : DProps());
        return 1;
    }
    if (command == "list.files") {
        ListFilesOfSelected();
        return 1;
    }
    if (!props) return 0;
    if (command == "select") {
        OnSelect(NodeOf(*props));
        return 1;
    }
    if (command == "item.colors") {
        const DItem* filter = FolderFilter();
        // Answering 0 for the other rows leaves their colours to the default handling.
        if (!filter || NodeOf(*props) != filter) return 0;
        props->Put("color.text", kFilterColour);
        return 1;
    }
    if (command == "context.menu.get") {
        AddMenuEntry(*props);
        return 1;
    }
    if (command == "context.menu.process") {
        // Only the entry added by AddMenuEntry starts the list; other menu numbers are left alone.
        if (listCommand_ != 0 && props->GetInt("menuID", 0) == listCommand_) ListFilesOfSelected();
        return 1;
    }
    return CategoryTree::OnCommand(command, props);
}
