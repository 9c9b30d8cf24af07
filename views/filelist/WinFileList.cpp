/*
 * Shows the files of the report's current folder in an owner-data list and answers the list's
 * questions. Rebuild stops any work, then lists and orders the folder on the worker for the
 * current sort state. The result comes back through PostToInterface to OnRowsReady, which drops it
 * once generation_ has moved on. ChangeSort sets sortState_ and either shows a known order at once
 * or starts StartSort, whose OnOrderReady stores the order. ShowSortedRows then remaps the
 * selection from shownState_ to the new state. OnCommand serves cell texts, selection, sorting,
 * menus and saving, and always reads rows through shownState_, the order on screen.
 */
#include "views/filelist/WinFileList.h"

#include <algorithm>
#include <cstdlib>

#include "core/FileTime.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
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

// Header strip, owner data, header sorting, grid lines, full-width rows, control bar;
// several rows may be selected.
constexpr int kListStyle = liststyle::kHeader | liststyle::kOwnerData | liststyle::kHeaderSorts |
                           liststyle::kGridLines | liststyle::kFullWidthRows | liststyle::kControlBar;
// Pins the combined style value, so a change to any of these flags fails the build here.
static_assert(kListStyle == 1363);

// A sort state is a signed 1-based column: 3 and -3 both give column 2, the size, and the sign
// gives the direction.
int ColumnOf(int state) { return std::abs(state) - 1; }

// Texts come from the "panel.right" language section, with builtIn used when the section has none.
std::string PanelText(const char* key, const char* builtIn) { return LangText("panel.right", key, builtIn); }

// "Open file "name"" and "Open selected files (3)", as menu entries.
QString NamedEntry(const char* key, const char* builtIn, const std::string& name) {
    return ToQString(MenuEntryText(PanelText(key, builtIn) + " \"" + name + "\""));
}
QString CountedEntry(const char* key, const char* builtIn, std::size_t count) {
    return ToQString(MenuEntryText(PanelText(key, builtIn) + " (" + std::to_string(count) + ")"));
}

// The file as it was captured is the file as it was listed: same size, same time.
bool MatchesListing(const CapturedFile& file, const FileRow& record) {
    // Splits the captured Unix nanoseconds, e.g. 5000000007 into 5 s and 7 ns, and converts them
    // to the listing's local 100-ns time, so that both times compare in one unit.
    const std::int64_t seconds = file.modifiedNs / 1000000000;
    const std::int64_t nanoseconds = file.modifiedNs % 1000000000;
    // A missing file, or one whose size or time differs from the listing, fails the match.
    return file.exists && file.size == record.size && LocalFileTimeFromUnix(seconds, nanoseconds) == record.modified;
}

}  // namespace

WinFileList::WinFileList(IViewHost& host, QWidget* parent)
    : host_(host), worker_("files.list"), collate_(ProcessCollation()) {
    frame_ = new ViewFrame(parent);
    frame_->onDrop = [this](const std::vector<std::string>& paths) { host_.DropPaths(paths); };
    Configure();
    HostControl();
}

WinFileList::~WinFileList() {
    // Stops the worker and moves generation_ on before the control and the frame are torn down.
    StopWork();
    list_.Reset();
    delete frame_.data();
}

QWidget* WinFileList::Widget() { return frame_; }

void WinFileList::Configure() {
    LoadSection("panel.right", texts_);
    const std::string fields = PanelText("list.fields", "Name,Type,Size,Time");
    const std::string hints = PanelText("list.hints", "File name,File type (extension),File size,Last modification time");
    const std::vector<std::string> titles = SplitTitles(fields);
    auto title = [&](std::size_t i) { return i < titles.size() ? titles[i] : std::string(); };
    const int typeWidth = FixedColumnWidth({"xxxxxx", 0, {}, 12});
    const int sizeWidth = FixedColumnWidth({"88.8 MB", 0, title(2), 14});
    // The time column is measured on the current time formatted as the column shows it, so its
    // width follows the locale's format.
    const int timeWidth =
        FixedColumnWidth({FormatValue(valuekind::kShortDateTime, CurrentLocalFileTime()), 50, title(3), 14});

    DProps& settings = list_.Settings();
    settings.Put("name", "files.list");
    settings.PutLong("style", kListStyle);
    settings.Put("columns", fields);
    settings.Put("columns.hints", hints);
    settings.Put("columns.width", "1," + std::to_string(typeWidth) + "px," + std::to_string(sizeWidth) + "px," +
                                      std::to_string(timeWidth) + "px");
    // The type column #404040, the time column #202020, the others black.
    settings.Put("columns.color", "0,4210752,0,2105376");
    settings.Put("font.head", "buttNorm");
    settings.Put("font.list", "list.1");
    settings.Put("font.ctrl.head", "list.b");
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("color.border", ColourToHtml(LookupColour("panel.border")));
    list_.SetSortImages("BAUP12", "BADN12");
    list_.SetCheckImages("BCHKON12", "BCHKUN12");
    list_.SetTexts(texts_);
}

void WinFileList::HostControl() {
    if (!frame_) return;
    // The list is configured before it is hosted; the row count is set from rows_, so a rehosted
    // control shows the rows already listed.
    list_.HostWindow(frame_, "files.list", frame_->ContentArea(), this);
    frame_->SetContent(list_.Host());
    list_.SetRowCount(rows_.Count());
    list_.UpdateBar();
}

void WinFileList::UpdateLanguage() {
    // Reloading the texts and hosting again brings the new language's titles and hints into the
    // control.
    Configure();
    HostControl();
}

// --- Notifications ---

void WinFileList::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param1;
    (void)param2;
    // The report is read once; only the folder-listed case uses it.
    KVRProject* report = host_.CurrentReport();
    switch (code) {
        case notify::kRedrawView:
        case notify::kRefresh:
            list_.Redraw();
            break;
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kRefreshViews:
            // A report change reloads the filter and starts again from the first row.
            filter_ = CurrentCategoryFilter(host_);
            selectIndex_ = 0;
            Rebuild();
            break;
        case notify::kReportClosing:
            filter_ = CategoryFilter{};
            Clear();
            break;
        case notify::kFolderFilter:
            // A folder filter change keeps selectIndex_, so the same index is selected again,
            // clamped to the new row count.
            filter_ = CurrentCategoryFilter(host_);
            Rebuild();
            break;
        case notify::kFilesFilter:
            // Only the files part of the filter changes here.
            filter_.files = host_.FilesFilter();
            Rebuild();
            break;
        case notify::kFolderSelected:
            // After our own deletion the list keeps its place; any other folder change
            // starts from the first row.
            if (!keepIndex_) selectIndex_ = 0;
            keepIndex_ = false;
            Rebuild();
            break;
        case notify::kFolderListed:
            // A folder listing rebuilds only when no build is running and the rows shown are of
            // another folder, or there are none, so listing the same folder again does not reset
            // the list.
            if (!building_ && report && (!rows_.Rows() || rows_.Rows()->folder != report->CurrentFolder())) Rebuild();
            break;
        case notify::kRightTabFiles:
        case notify::kTreeTabActive:
        case notify::kListTabActive:
            // Activating a tab fills an empty list that is not already being built.
            if (!building_ && rows_.Count() == 0) Rebuild();
            break;
        default:
            break;
    }
}

// --- Building and sorting ---

void WinFileList::StopWork() {
    ++generation_;  // results still on their way are dropped
    worker_.Stop();
    // The job status is cleared only when a build had set it.
    if (building_) host_.SetJobStatus("");
    building_ = false;
    EndSortWait();
}

void WinFileList::EndSortWait() {
    // sorting_ pairs each BeginBusy in StartSort with exactly one EndBusy.
    if (!sorting_) return;
    sorting_ = false;
    host_.EndBusy();
}

void WinFileList::Clear() {
    StopWork();
    rows_.Clear();
    currentRow_ = -1;
    list_.DeleteAllRows();
    list_.UpdateBar();
    if (!host_.SelectedFile().empty()) host_.SelectFile({});
}

void WinFileList::Rebuild() {
    StopWork();
    KVRProject* report = host_.CurrentReport();
    // No report, or a report without a current folder, empties the list.
    const std::string folder = report ? report->CurrentFolder() : std::string();
    if (folder.empty()) {
        Clear();
        return;
    }
    FileRowsRequest request;
    request.folder = folder;
    request.collate = collate_;
    // The worker asks a copy of the statistics: the report's own object is the interface's.
    std::shared_ptr<KVRStats> stats;
    if (filter_.FiltersFiles()) {
        stats = std::make_shared<KVRStats>();
        stats->CloneStatistics(&report->Statistics());
        request.filterKey = filter_.key;
        request.stats = stats.get();
    }

    host_.SetJobStatus(LangText("messages", "job.right.list", "Building list of files..."));
    building_ = true;
    // Generation and sort state are copied into the task, so a later Rebuild or StopWork makes
    // OnRowsReady drop this result.
    const std::uint64_t generation = generation_;
    const int state = sortState_;
    QObject* receiver = &receiver_;
    // The task holds stats, which keeps the statistics copy alive while request.stats points into
    // it on the worker.
    worker_.Run([this, request, stats, generation, state, receiver](const std::atomic<bool>& stop) {
        std::shared_ptr<FileRowSet> rows = ListFileRows(request, stop);
        // Null means the listing was stopped; nothing is posted.
        if (!rows) return;
        // The order for the requested state is computed together with the rows, so the list can
        // show them sorted at once.
        std::vector<std::uint32_t> order = OrderFileRows(*rows, ColumnOf(state), &stop);
        if (stop.load()) return;
        PostToInterface(receiver, [this, generation, rows, state, order = std::move(order)]() mutable {
            OnRowsReady(generation, std::move(rows), state, std::move(order));
        });
    });
}

void WinFileList::OnRowsReady(std::uint64_t generation, std::shared_ptr<FileRowSet> rows, int state,
                              std::vector<std::uint32_t> order) {
    // A result from a stopped or replaced build is dropped.
    if (generation != generation_) return;
    building_ = false;
    host_.SetJobStatus("");
    rows_.Reset(std::move(rows));
    // Only the requested column's order is known now; other columns are ordered when asked for.
    rows_.Orders().Set(ColumnOf(state), std::move(order));
    // The shown state is the one the rows were ordered for, not sortState_, which the user may
    // have changed during the build.
    shownState_ = state;
    currentRow_ = -1;
    list_.DeleteAllRows();
    list_.SetRowCount(rows_.Count());
    if (rows_.Count() == 0) {
        if (!host_.SelectedFile().empty()) host_.SelectFile({});
    } else {
        // Its "select" makes the row's file the window's selected file.
        list_.SelectRow(std::clamp(selectIndex_, 0, rows_.Count() - 1), true, true);
    }
    list_.UpdateBar();
    list_.Redraw();
    // A sort change during the build returned early in ChangeSort; ChangeSort(0) keeps sortState_
    // and shows or computes its order now.
    if (sortState_ != shownState_) ChangeSort(0);
}

void WinFileList::ChangeSort(int column) {
    // Column 0 keeps sortState_ and only applies it.
    if (column > 0) {
        const int current = std::abs(sortState_);
        // A new text column starts ascending, a new number column with the biggest first.
        sortState_ = column == current ? -sortState_ : (column < 3 ? column : -column);
    }
    if (!rows_.Rows() || building_) return;  // the rebuild on its way sorts for the new state
    // A known order is shown at once; otherwise the worker computes it.
    if (rows_.Orders().Has(ColumnOf(sortState_))) ShowSortedRows(shownState_);
    else StartSort();
}

void WinFileList::StartSort() {
    // Overlapping sorts begin the busy state only once.
    if (!sorting_) {
        host_.BeginBusy();
        sorting_ = true;
    }
    const std::uint64_t generation = generation_;
    // The task holds its own pointer to the set, so the rows stay alive for the worker even if the
    // list is reset meanwhile.
    std::shared_ptr<const FileRowSet> rows = rows_.Rows();
    const int column = ColumnOf(sortState_);
    QObject* receiver = &receiver_;
    worker_.Run([this, generation, rows, column, receiver](const std::atomic<bool>& stop) {
        std::vector<std::uint32_t> order = OrderFileRows(*rows, column, &stop);
        if (stop.load()) return;
        PostToInterface(receiver, [this, generation, rows, column, order = std::move(order)]() mutable {
            OnOrderReady(generation, rows, column, std::move(order));
        });
    });
}

void WinFileList::OnOrderReady(std::uint64_t generation, std::shared_ptr<const FileRowSet> rows, int column,
                               std::vector<std::uint32_t> order) {
    // The order is dropped when the rows shown are no longer the set it was computed on; the
    // pointers are compared.
    if (generation != generation_ || rows != rows_.Rows()) return;
    rows_.Orders().Set(column, std::move(order));
    // Another column may have been asked for meanwhile; its order is on its way.
    if (ColumnOf(sortState_) == column) ShowSortedRows(shownState_);
}

void WinFileList::ShowSortedRows(int previousState) {
    EndSortWait();
    const int count = rows_.Count();
    // The selection is remapped only when the state changed and there are rows.
    if (previousState != sortState_ && count > 0) {
        // The selected rows stay selected, and the focus stays on its row, in the new order.
        std::vector<int> newIndexOfRow(static_cast<std::size_t>(count));
        // newIndexOfRow maps a row to its index in the new order; newIndex then maps each old
        // index through its row, e.g. old order [2,0,1] and new [0,1,2] give newIndex[0] = 2.
        for (int index = 0; index < count; ++index)
            newIndexOfRow[static_cast<std::size_t>(rows_.Orders().RowAt(index, sortState_))] = index;
        std::vector<int> newIndex(static_cast<std::size_t>(count));
        for (int index = 0; index < count; ++index)
            newIndex[static_cast<std::size_t>(index)] =
                newIndexOfRow[static_cast<std::size_t>(rows_.Orders().RowAt(index, previousState))];
        list_.MutableSelection().Remap(newIndex);
    }
    // shownState_ changes only after the remap, because OnCommand reads rows through it.
    shownState_ = sortState_;
    // The focused row is scrolled into view in its new place.
    if (list_.FocusedRow() >= 0) list_.EnsureVisible(list_.FocusedRow());
    list_.Redraw();
    list_.UpdateBar();
}

// --- Cells ---

std::string WinFileList::CellText(const FileRow& record, int column, bool html) const {
    switch (column) {
        // Columns are 0-based, as in FileList.
        case 0: return record.name;
        case 1: return record.extension;
        case 2: return SizeCellText(static_cast<std::int64_t>(record.size), html);
        case 3: {
            const std::string text = FormatValue(valuekind::kShortDateTime, record.modified);
            return html ? NoBreakSpaces(text) : text;
        }
        default: return {};
    }
}

std::string WinFileList::PathAt(int index) const {
    // The index is read in the order on screen; an index with no row gives an empty path.
    const int row = rows_.Orders().RowAt(index, shownState_);
    return row < 0 ? std::string() : rows_.Rows()->PathOf(static_cast<std::size_t>(row));
}

// --- The context menu ---

void WinFileList::FillMenu(DProps& props) {
    // menu_ is reset first, so a menu opened outside any row keeps no target from an earlier menu.
    menu_ = MenuTarget{};
    const int index = props.GetInt("index", -1);
    const FileRow* record = rows_.RowAt(index, shownState_);
    if (!record) return;  // only over a row
    // Captured now: the list may be rebuilt while the menu is open.
    menu_.index = index;
    menu_.folder = rows_.Rows()->folder;
    menu_.fileRecord = *record;
    // The file's state at menu time is kept, so Trash can compare it with the row as listed.
    menu_.file = CaptureFile(PathAt(index));
    const std::vector<int> selected = list_.SelectedRows();
    // After several files are deleted, the list keeps its place at the first selected index.
    if (!selected.empty()) menu_.firstSelectedIndex = selected.front();
    for (int row : selected) {
        if (const FileRow* each = rows_.RowAt(row, shownState_)) {
            menu_.selected.push_back(CaptureFile(PathAt(row)));
            menu_.selectedRecords.push_back(*each);
        }
    }

    // A separator is added only when the menu already has entries.
    if (props.GetInt("lastID", 0) > 0) AddMenuSeparator(props);
    menu_.open = AddMenuCommand(props, NamedEntry("menu.file.open", "Open", record->name));
    // The entries for the selection appear only when more than one row is selected.
    if (menu_.selected.size() > 1)
        menu_.openSelected = AddMenuCommand(props, CountedEntry("menu.file.opens", "Open selected files", menu_.selected.size()));
    menu_.openFolder = AddMenuCommand(props, ToQString(MenuEntryText(PanelText("menu.file.folder", "Open containing folder"))));
    AddMenuSeparator(props);
    menu_.del = AddMenuCommand(props, NamedEntry("menu.file.del", "Delete", record->name));
    if (menu_.selected.size() > 1)
        menu_.delSelected = AddMenuCommand(props, CountedEntry("menu.file.dels", "Delete selected files", menu_.selected.size()));
}

void WinFileList::RunMenuCommand(int command) {
    // Nothing is run when the menu was not opened over a row.
    if (command <= 0 || menu_.index < 0) return;
    const MenuTarget target = menu_;  // a deletion rebuilds the list, and a menu may follow
    if (command == target.open) {
        OpenFiles(host_, frame_, {target.file.path});
    } else if (command == target.openSelected) {
        std::vector<std::string> paths;
        for (const CapturedFile& file : target.selected) paths.push_back(file.path);
        OpenFiles(host_, frame_, paths);
    } else if (command == target.openFolder) {
        OpenFolder(host_, frame_, target.folder);
    } else if (command == target.del) {
        Trash({target.file}, {target.fileRecord}, target.index);
    } else if (command == target.delSelected) {
        Trash(target.selected, target.selectedRecords, target.firstSelectedIndex);
    }
}

void WinFileList::Trash(const std::vector<CapturedFile>& files, const std::vector<FileRow>& records, int keepIndex) {
    TrashRequest request;
    request.files = files;
    // Each file must still be the file the list showed, not only the one the menu saw.
    request.check = [&files, &records](const CapturedFile& file) -> std::string {
        // The check finds the file by path; files and records were filled in step by FillMenu, so
        // the same position pairs them.
        for (std::size_t i = 0; i < files.size() && i < records.size(); ++i) {
            if (files[i].path != file.path) continue;
            // Empty when the file still has its listed size and time, otherwise a reason text.
            return MatchesListing(file, records[i]) ? std::string() : std::string("changed since the list was made");
        }
        return "not in the list";
    };
    const TrashOutcome outcome = ConfirmAndTrash(host_, frame_, request);
    // When nothing was trashed, the list is left as it is.
    if (outcome.trashed.empty()) return;
    // The folder changed: the listing and this list follow, and the list keeps its place.
    selectIndex_ = std::max(keepIndex, 0);
    // keepIndex_ stops the folder-selected handler from resetting selectIndex_, and that handler
    // clears it again.
    keepIndex_ = true;
    host_.SendNotify(notify::kFolderSelected, 0, 0);
    host_.PostNotify(notify::kFollowFolder, 1, 0);
}

// --- Saving ---

void WinFileList::Save(const DProps& ctrlSave) {
    if (!host_.CurrentReport() || !list_.HasWindow() || !rows_.Rows()) return;
    // Being static, the choice lasts across saves and is shared by every WinFileList.
    static ExportFormat lastFormat = ExportFormat::Html;  // this save command's choice
    ViewSaveRequest save;
    save.control = &list_;
    save.lastFormat = &lastFormat;
    save.basePath = rows_.Rows()->folder;
    save.suffix = "_files";
    save.viewTexts = &texts_;
    save.dialogTitleKey = "list.save";
    save.offerSelectionMenu = true;
    save.menuDefault = "List of selected files,List of all files";
    // The selected count goes with the offer of a menu to save only the selection.
    save.selectedCount = static_cast<int>(list_.SelectedCount());
    save.cursor = SaveCursor(ctrlSave);
    save.title = rows_.Rows()->folder;
    save.subtitle = FilesFilterSubtitle(filter_);
    save.rowClasses = true;
    save.completion = SaveCompletion::Message;
    save.savedKey = "list.saved";
    save.savedDefault = "List saved to file %s";
    HostExportUi ui(host_, frame_);
    RunViewSave(save, ui.Ui());
}

// --- The owner protocol ---

std::intptr_t WinFileList::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    const int index = props->GetInt("index", -1);
    // record is null when index is -1 or has no row in the order on screen.
    const FileRow* record = rows_.RowAt(index, shownState_);

    if (command == "item.data") {
        if (!record) return 0;
        const bool html = props->GetString("format") == "html";
        for (int column = 0; column < FileList::kColumns; ++column)
            props->Put(std::to_string(column), CellText(*record, column, html));
        return 1;
    }
    if (command == "item.display") {
        if (!record) return 0;
        props->Put("text", CellText(*record, props->GetInt("column", 0), false));
        return 1;
    }
    if (command == "item.state") {
        // Selected rows keep the control's colours; the others alternate by index, odd indexes
        // getting #FEFEFE.
        if (props->GetInt("selected", 0) != 0) return 0;
        props->Put("color.back", index % 2 != 0 ? "#FEFEFE" : "#FFFFFF");
        return 1;
    }
    if (command == "ctrl.item.data") {
        if (!record) return 0;
        props->Put("text", record->name);
        return 1;
    }
    if (command == "hint.info") {
        if (!record) return 0;
        props->Put("text", PathAt(index));
        return 1;
    }
    if (command == "sort.by") {
        if (props->Has("column")) ChangeSort(props->GetInt("column", 0));
        // Returns the current state, sign as direction, whether or not it changed.
        return sortState_;
    }
    if (command == "select") {
        if (!record) {
            currentRow_ = -1;  // the selection was emptied
            if (!host_.SelectedFile().empty()) host_.SelectFile({});
            return 1;
        }
        // currentRow_ keeps the row number, not the index, so it names the same file across sorts.
        currentRow_ = rows_.Orders().RowAt(index, shownState_);
        host_.SelectFile(PathAt(index));
        return 1;
    }
    if (command == "action") {
        // Without a row nothing opens, but the command still counts as handled.
        if (record) OpenFiles(host_, frame_, {PathAt(index)});
        return 1;
    }
    if (command == "context.menu.get") {
        FillMenu(*props);
        return 1;
    }
    if (command == "context.menu.process") {
        RunMenuCommand(props->GetInt("menuID", 0));
        return 1;
    }
    if (command == "ctrl.save") {
        Save(*props);
        return 1;
    }
    // Unknown commands return 0.
    return 0;
}
