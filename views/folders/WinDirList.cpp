/*
 * Shows the report's folders as an owner-data list: the control asks for cells, selection,
 * sorting, menus and saving through OnCommand, answered from rows_. Rebuild collects the rows and
 * the current column's order on the worker thread, and StartSort orders further columns there.
 * Each result comes back as a queued call to receiver_ and is applied only if its generation still
 * matches. StopWork bumps the generation whenever work is abandoned. Host notifications trigger
 * rebuilds and filter updates, and the current folder is pushed into the report while the list tab
 * is active.
 */
#include "views/folders/WinDirList.h"

#include <cstdlib>

#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/UiResources.h"
#include "ui/export/ViewSave.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/folders/ColumnWidth.h"
#include "views/common/HostExportUi.h"
#include "views/folders/SaveTitles.h"
#include "views/folders/ViewFrame.h"

namespace {

// Header strip, owner data, header sorting, grid lines, full-width rows, single selection,
// control bar.
constexpr int kListStyle = liststyle::kHeader | liststyle::kOwnerData | liststyle::kHeaderSorts |
                           liststyle::kGridLines | liststyle::kFullWidthRows | liststyle::kSingleSelection |
                           liststyle::kControlBar;
// The listed style flags must combine to exactly this value, or the build fails here.
static_assert(kListStyle == 1875);

// The bar's values: vertically centred, cut with a trailing "...".
constexpr int kBarValueFlags = 32772;

// Maps a signed sort state to its 0-based column without clamping: -3 gives 2.
int ColumnOf(int state) { return std::abs(state) - 1; }

}  // namespace

// The frame exists before Configure and HostControl because the control is hosted inside it.
WinDirList::WinDirList(IViewHost& host, QWidget* parent) : host_(host), worker_("folders.list") {
    frame_ = new ViewFrame(parent);
    frame_->onDrop = [this](const std::vector<std::string>& paths) { host_.DropPaths(paths); };
    Configure();
    HostControl();
}

// Work is stopped first, so no job still reads the rows while the control and frame are destroyed.
WinDirList::~WinDirList() {
    StopWork();
    list_.Reset();
    // frame_ is a guarded pointer: if its parent already destroyed the frame, data() is null and
    // the delete does nothing.
    delete frame_.data();
}

QWidget* WinDirList::Widget() { return frame_; }

void WinDirList::Configure() {
    LoadSection("panel.left", texts_);
    // Titles and hints are comma-separated language texts with these defaults. The size and files
    // columns get fixed pixel widths, sized from a sample value and their title.
    const std::string fields = LangText("panel.left", "list.fields", "Name,Parent Folder,Size,Files");
    const std::string hints = LangText("panel.left", "list.hints",
                                       "Folder name,Folder Relative Location,Summary file size,Number of files in folder");
    const std::vector<std::string> titles = SplitTitles(fields);
    auto title = [&](std::size_t i) { return i < titles.size() ? titles[i] : std::string(); };
    const int sizeWidth = FixedColumnWidth({"88.8 MB", 0, title(2), 14});
    const int filesWidth = FixedColumnWidth({"999999", 0, title(3), 14});

    DProps& settings = list_.Settings();
    settings.Put("name", "folders.list");
    settings.PutLong("style", kListStyle);
    settings.Put("columns", fields);
    settings.Put("columns.hints", hints);
    settings.Put("columns.width", "40,60," + std::to_string(sizeWidth) + "px," + std::to_string(filesWidth) + "px");
    // The location column #404040, the files column #202020, the others black.
    settings.Put("columns.color", "0,4210752,0,2105376");
    settings.Put("columns.alignment", "0,0,2,2");
    settings.Put("font.head", "buttNorm");
    settings.Put("font.list", "list.1");
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("font.ctrl.head", "list.b");
    settings.PutLong("list.ctrl.flags.vals", kBarValueFlags);
    settings.Put("color.border", ColourToHtml(LookupColour("panel.border")));
    list_.SetSortImages("BAUP12", "BADN12");
    list_.SetTexts(texts_);
}

void WinDirList::HostControl() {
    if (!frame_) return;
    // Hosting again after Configure applies new titles and fonts. The row count is then set from
    // rows_ again, so the control matches the rows held.
    list_.HostWindow(frame_, "folders.list", frame_->ContentArea(), this);
    frame_->SetContent(list_.Host());
    list_.SetRowCount(rows_.Count());
    list_.UpdateBar();
}

void WinDirList::UpdateLanguage() {
    Configure();
    HostControl();
}

// Tab value 1 is the list tab, the one kSelectInList switches to.
bool WinDirList::TabActive() const { return GlobalSettings().GetInt("panel.left.tab", 0) == 1; }

void WinDirList::PostFollow() {
    if (TabActive()) host_.PostNotify(notify::kFollowFolder, 0);
}

DItem* WinDirList::CurrentItem() const {
    // currentRow_ is a row number, not a shown index, so it stays valid across re-sorting.
    if (currentRow_ < 0 || !rows_.Rows()) return nullptr;
    return rows_.Rows()->rows[static_cast<std::size_t>(currentRow_)].item;
}

// --- Notifications ---

void WinDirList::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param2;
    switch (code) {
        case notify::kRefresh:
            list_.Redraw();
            break;
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kRefreshViews:
        case notify::kFolderFilter:
            // Each of these rereads the whole category filter and rebuilds the rows from scratch.
            filter_ = CurrentCategoryFilter(host_);
            Rebuild();
            break;
        case notify::kFilesFilter:
            // Only the files part of the filter is updated, and no rebuild follows.
            filter_.files = host_.FilesFilter();
            break;
        case notify::kReportClosing:
            // Clear stops any job still reading the closing report before the rows are dropped.
            Clear();
            filter_ = CategoryFilter{};
            PostFollow();
            break;
        case notify::kListTabActive:
            FollowCurrentRow();
            break;
        case notify::kSelectInList:
            // param1 carries the item pointer. When the item is found, the list tab becomes active
            // and the host is told.
            if (SelectInList(reinterpret_cast<DItem*>(static_cast<std::intptr_t>(param1)))) {
                GlobalSettings().PutLong("panel.left.tab", 1);
                host_.PostNotify(notify::kListTabActive, 0);
            }
            break;
        default:
            break;
    }
}

void WinDirList::FollowCurrentRow() {
    KVRProject* report = host_.CurrentReport();
    if (DItem* item = CurrentItem(); item && report) report->SelectItem(item, true);
    PostFollow();
}

// --- Building and sorting ---

void WinDirList::StopWork() {
    ++generation_;  // results still on their way are dropped
    worker_.Stop();
    // Only a build sets the job status, so it is cleared only when a build was running.
    if (building_) host_.SetJobStatus("");
    building_ = false;
    EndSortWait();
}

void WinDirList::EndSortWait() {
    // BeginBusy in StartSort happens once per wait, so EndBusy is called at most once to match it.
    if (!sorting_) return;
    sorting_ = false;
    host_.EndBusy();
}

void WinDirList::Clear() {
    StopWork();
    currentRow_ = -1;
    rows_.Clear();
    list_.DeleteAllRows();
    list_.UpdateBar();
}

void WinDirList::Rebuild() {
    Clear();
    KVRProject* report = host_.CurrentReport();
    // Without a report or root folder, the list stays empty.
    if (!report || !report->Root()) return;

    DirRowsRequest request;
    request.root = report->Root();
    request.rootName = FolderDisplayName(report->Props().GetString("path"));
    request.filterKey = filter_.key;
    // The worker asks a copy of the statistics: the report's own object is the interface's.
    std::shared_ptr<KVRStats> stats;
    // The statistics copy is made only when a filter is set. The job captures the shared pointer,
    // so the copy outlives the raw pointer in request.
    if (filter_.IsSet()) {
        stats = std::make_shared<KVRStats>();
        stats->CloneStatistics(&report->Statistics());
        request.stats = stats.get();
    }

    host_.SetJobStatus(LangText("messages", "job.left.list", "Building list of folders..."));
    building_ = true;
    // The generation, state and receiver are copied, so the job never reads members the interface
    // thread may change meanwhile.
    const std::uint64_t generation = generation_;
    const int state = sortState_;
    QObject* receiver = &receiver_;
    worker_.Run([this, request, stats, generation, state, receiver](const std::atomic<bool>& stop) {
        std::shared_ptr<DirRowSet> rows = CollectDirRows(request, stop);
        if (!rows) return;
        // The build also orders the state's column, so the first display needs no second job.
        std::vector<std::uint32_t> order = OrderDirRows(*rows, ColumnOf(state), &stop);
        if (stop.load()) return;
        PostToInterface(receiver, [this, generation, rows, state, order = std::move(order)]() mutable {
            OnRowsReady(generation, std::move(rows), state, std::move(order));
        });
    });
}

void WinDirList::OnRowsReady(std::uint64_t generation, std::shared_ptr<DirRowSet> rows, int state,
                             std::vector<std::uint32_t> order) {
    // A result from abandoned work is ignored.
    if (generation != generation_) return;
    building_ = false;
    rows_.Reset(std::move(rows));
    // The order matches the state captured at build time. If a header was clicked meanwhile, the
    // check at the end starts the new sort.
    rows_.Orders().Set(ColumnOf(state), std::move(order));
    shownState_ = state;
    list_.SetRowCount(rows_.Count());
    host_.SetJobStatus("");
    if (rows_.Count() == 0) {
        list_.UpdateBar();
        PostFollow();
        return;
    }
    // The first row becomes the current row; its "select" makes it the report's folder and
    // posts 3002 when the list tab is active.
    SelectRowAtIndex(0);
    // ChangeSort(0) keeps sortState_ and only shows or computes its order.
    if (sortState_ != shownState_) ChangeSort(0);
}

void WinDirList::ChangeSort(int column) {
    if (column > 0) {
        const int current = std::abs(sortState_);
        // A new text column starts ascending, a new number column descending.
        sortState_ = column == current ? -sortState_ : (column < 3 ? column : -column);
    }
    if (!rows_.Rows()) return;  // a rebuild is on its way and sorts for the new state
    if (rows_.Orders().Has(ColumnOf(sortState_))) ShowSortedRows();
    else StartSort();
}

void WinDirList::StartSort() {
    // Busy starts once even if several sorts are requested before one finishes. Run stops the
    // previous sort job first.
    if (!sorting_) {
        host_.BeginBusy();
        sorting_ = true;
    }
    const std::uint64_t generation = generation_;
    // The job holds the row set by shared pointer, so replacing rows_ does not free what it sorts.
    std::shared_ptr<const DirRowSet> rows = rows_.Rows();
    const int column = ColumnOf(sortState_);
    QObject* receiver = &receiver_;
    worker_.Run([this, generation, rows, column, receiver](const std::atomic<bool>& stop) {
        std::vector<std::uint32_t> order = OrderDirRows(*rows, column, &stop);
        if (stop.load()) return;
        PostToInterface(receiver, [this, generation, rows, column, order = std::move(order)]() mutable {
            OnOrderReady(generation, rows, column, std::move(order));
        });
    });
}

void WinDirList::OnOrderReady(std::uint64_t generation, std::shared_ptr<const DirRowSet> rows, int column,
                              std::vector<std::uint32_t> order) {
    // Besides the generation, the row set is compared by pointer, so an order for other rows is
    // never installed.
    if (generation != generation_ || rows != rows_.Rows()) return;
    rows_.Orders().Set(column, std::move(order));
    // Another column may have been asked for meanwhile; its order is on its way.
    if (ColumnOf(sortState_) == column) ShowSortedRows();
}

void WinDirList::ShowSortedRows() {
    EndSortWait();
    shownState_ = sortState_;
    // The current row keeps its place: its index under the new state is found before the redraw,
    // with the first row as fallback.
    const int index = currentRow_ >= 0 ? rows_.Orders().IndexOf(currentRow_, shownState_) : -1;
    list_.Redraw();
    SelectRowAtIndex(index >= 0 ? index : 0);
}

void WinDirList::SelectRowAtIndex(int index) {
    if (index < 0 || index >= rows_.Count()) return;
    if (!list_.SelectRow(index, true, true)) {
        // The row was selected at that index already: it is still the current row.
        currentRow_ = rows_.Orders().RowAt(index, shownState_);
        list_.EnsureVisible(index);
    }
    list_.UpdateBar();
}

// --- Finding a folder ---

bool WinDirList::SelectInList(DItem* item) {
    // During a build rows_ holds no rows yet, so nothing can be found.
    if (!item || !rows_.Rows() || building_) return false;
    DItem* representative = item;
    if (!filter_.IsSet()) {
        if (DItem* pseudo = PseudoChildOf(item)) representative = pseudo;
    } else if (IsFilesItem(*item) && item->Parent()) {
        representative = item->Parent();
    }
    int index = rows_.IndexOf(representative, shownState_);
    if (index < 0 && representative != item) index = rows_.IndexOf(item, shownState_);
    if (index < 0) return false;
    currentRow_ = rows_.Orders().RowAt(index, shownState_);
    list_.SelectRow(index, true, false);
    list_.EnsureVisible(index);
    list_.UpdateBar();
    return true;
}

// --- Cells ---

std::string WinDirList::CellText(const DirRow& row, int column, bool html) const {
    switch (column) {
        case 0: return std::string(row.name);
        case 1: return DirRowSet::BaseOf(row);
        // With a filter set, a zero size or file count shows "-" instead of a number.
        case 2: return filter_.IsSet() && row.size == 0 ? "-" : SizeCellText(row.size, html);
        case 3: return filter_.IsSet() && row.files == 0 ? "-" : std::to_string(row.files);
        default: return {};
    }
}

std::string WinDirList::FolderOf(const DirRow& row) const {
    // A pseudo item's path is its folder's.
    return row.item ? row.item->props.GetString("path") : std::string();
}

void WinDirList::Save(const DProps& ctrlSave) {
    KVRProject* report = host_.CurrentReport();
    if (!report || !list_.HasWindow()) return;
    static ExportFormat lastFormat = ExportFormat::Html;  // this save command's choice
    ViewSaveRequest save;
    save.control = &list_;
    save.lastFormat = &lastFormat;
    save.basePath = report->Props().GetString("path");
    save.suffix = "_folders";
    save.viewTexts = &texts_;
    save.dialogTitleKey = "list.save";
    save.cursor = SaveCursor(ctrlSave);
    save.title = save.basePath;
    save.subtitle = ReportSubtitle(*report, filter_);
    save.htmlColumns = ",,,";
    save.rowClasses = true;
    save.completion = SaveCompletion::Message;
    save.savedKey = "list.saved";
    save.savedDefault = "List saved to file %s";
    // ui lives only for this call, which is as long as the interfaces from Ui() stay valid.
    HostExportUi ui(host_, frame_);
    RunViewSave(save, ui.Ui());
}

// --- The owner protocol ---

std::intptr_t WinDirList::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    const int index = props->GetInt("index", -1);
    // row is null for an index out of range or a column without an order yet; each command below
    // checks it where needed.
    const DirRow* row = rows_.RowAt(index, shownState_);

    if (command == "item.data") {
        if (!row) return 0;
        const bool html = props->GetString("format") == "html";
        // Each column's text is stored under its column number as key.
        for (int column = 0; column < DirList::kColumns; ++column)
            props->Put(std::to_string(column), CellText(*row, column, html));
        return 1;
    }
    if (command == "item.display") {
        if (!row) return 0;
        props->Put("text", CellText(*row, props->GetInt("column", 0), false));
        return 1;
    }
    if (command == "item.state") {
        // Selected rows keep the control's colours; the others alternate background by shown
        // index.
        if (props->GetInt("selected", 0) != 0) return 0;
        props->Put("color.back", index % 2 != 0 ? "#FEFEFE" : "#FFFFFF");
        return 1;
    }
    if (command == "ctrl.item.data") {
        if (!row) return 0;
        const std::string base = DirRowSet::BaseOf(*row);
        // Base and name are joined with one slash: base "/data" and name "x" give "/data/x", and
        // base "/" gives "/x".
        const bool joined = base.empty() || base.back() == '/';
        std::string text = joined ? base : base + "/";
        text.append(row->name);
        props->Put("text", text);
        return 1;
    }
    if (command == "hint.info") {
        if (!row || !row->item) return 0;
        props->Put("text", row->item->props.GetString("path"));
        return 1;
    }
    if (command == "sort.by") {
        if (props->Has("column")) ChangeSort(props->GetInt("column", 0));
        // The signed state is returned also when the call only asks for it.
        return sortState_;
    }
    if (command == "select") {
        if (!row) return 0;  // an emptied selection: the current row stays
        // The shown index is turned into a row number, so the current row survives later sorts.
        currentRow_ = rows_.Orders().RowAt(index, shownState_);
        if (TabActive()) {
            if (KVRProject* report = host_.CurrentReport()) report->SelectItem(row->item, true);
        }
        PostFollow();
        return 1;
    }
    if (command == "action") {
        if (row) OpenFolder(host_, frame_, FolderOf(*row));
        return 1;
    }
    if (command == "context.menu.get") {
        browseCommand_ = 0;
        // browseCommand_ is reset first, so an id from an earlier menu never matches.
        if (currentRow_ < 0) return 0;
        if (props->GetInt("lastID", 0) > 0) AddMenuSeparator(*props);
        browseCommand_ = AddMenuCommand(
            *props, ToQString(MenuEntryText(LangText("panel.left", "icon.browse", "Open current folder in Explorer"))));
        return 1;
    }
    if (command == "context.menu.process") {
        // Only the id handed out for this menu opens the folder; any other id returns 0.
        if (browseCommand_ == 0 || props->GetInt("menuID", 0) != browseCommand_ || currentRow_ < 0) return 0;
        OpenFolder(host_, frame_, FolderOf(rows_.Rows()->rows[static_cast<std::size_t>(currentRow_)]));
        return 1;
    }
    if (command == "ctrl.save") {
        Save(*props);
        return 1;
    }
    return 0;
}
