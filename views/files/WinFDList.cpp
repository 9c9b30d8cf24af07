/*
 * Serves one of the dialog's two file lists, by path or by name, as the data source and command
 * handler of a list control. Reload takes rows from the provider that the processor hands over for
 * data.provider, sorts them in the store and gives the control the count. The control then asks
 * for cells, hints, row colours, sorting, menus and saving through OnCommand, by row index.
 * Indexes are mapped to rows through the current sort state. Deleting files removes their records
 * from the provider and notifies the processor to rebuild the lists.
 */
#include "views/files/WinFDList.h"

#include <QFontMetrics>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/FileTime.h"
#include "core/Format.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "report/KVRDataFiles.h"
#include "ui/UiResources.h"
#include "ui/export/ViewSave.h"
#include "ui/lists/DCListView.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/common/HostExportUi.h"

namespace {

// The style of the file list view: header strip, owner data, header sorting, grid lines,
// full-width rows, control bar.
constexpr int kListStyle = 1363;
constexpr const char* kColumnColours = "0,4210752,0,2105376";

int Round(double value) { return static_cast<int>(std::lround(value)); }

// A menu entry's text: an "&" would be taken for a shortcut mark.
QString MenuText(const std::string& text) { return ToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

WinFDList::WinFDList(FileListKind kind, IViewHost& host, QWidget* dialog, DPropsCommand& processor, const DProps& texts,
                     const DProps& inputs, FolderPaths& folders)
    : kind_(kind),
      host_(host),
      dialog_(dialog),
      processor_(processor),
      texts_(texts),
      inputs_(inputs),
      folders_(folders),
      keys_(kind),
      store_(this, 4, kind == FileListKind::ByPath ? "list.files" : "list.names") {
    // The store reads row keys from keys_ and starts with the current sort state, so rows added by
    // Reload sort the same way.
    store_.SetKeySource(&keys_);
    store_.SetSortState(sortState_);
}

WinFDList::~WinFDList() {
    // The store is stopped and waited for before the list control is reset.
    store_.StopAndWait();
    list_.Reset();
}

std::string WinFDList::Text(std::string_view key, std::string_view def) const {
    const char* text = texts_.Get(key);
    return text && *text ? std::string(text) : std::string(def);
}

// The provider is asked of the processor on every call, not kept, and is read from the data
// pointer the processor puts.
KVRDataFiles* WinFDList::Provider() const {
    DProps props;
    processor_.OnCommand("data.provider", &props);
    return static_cast<KVRDataFiles*>(props.GetPointer("data"));
}

// The result is the comma list the column width setting takes. For paths the first column gets 1
// and the others pixel widths; for names the first two get 40 and 60, and size and time get
// pixels.
std::string WinFDList::ColumnWidths() const {
    const QFontMetrics rows(NamedFont("list.1"));
    const QFontMetrics head(NamedFont("buttNorm"));
    const std::string titles = kind_ == FileListKind::ByPath ? Text("files.fields", "File Name,Type,Size,Time")
                                                             : Text("names.fields", "Name,Path,Size,Time");
    // The text width plus a tenth of it, but at least the given least: 60 pixels of text with a
    // least of 12 gives 72, and 200 gives 220.
    auto width = [](int text, int least) { return text + std::max(Round(0.1 * text), least); };
    const int type = width(rows.horizontalAdvance(QStringLiteral("xxxxxx")), 12);
    // The size column fits a sample size value or its header title plus 4 pixels, whichever is
    // wider.
    const int sizeText = std::max(rows.horizontalAdvance(QStringLiteral("88.8 MB")),
                                  head.horizontalAdvance(ToQString(GetField(titles, 2))) + 4);
    const int size = width(sizeText, 14);
    // The time column fits the current time as rows format it, at least 50 pixels, or its header
    // title plus 4 if that is wider.
    int timeText = std::max(rows.horizontalAdvance(ToQString(FormatValue(valuekind::kShortDateTime, CurrentLocalFileTime()))), 50);
    timeText = std::max(timeText, head.horizontalAdvance(ToQString(GetField(titles, 3))) + 4);
    const int time = width(timeText, 14);
    if (kind_ == FileListKind::ByPath)
        return "1," + std::to_string(type) + "px," + std::to_string(size) + "px," + std::to_string(time) + "px";
    return "40,60," + std::to_string(size) + "px," + std::to_string(time) + "px";
}

bool WinFDList::Create(QWidget* parent) {
    DProps& settings = list_.Settings();
    settings.PutLong("style", kListStyle);
    if (kind_ == FileListKind::ByPath) {
        settings.Put("columns", Text("files.fields", "File Name,Type,Size,Time"));
        settings.Put("columns.hints", Text("files.hints", "Full file name,File type,File size,Last modification time"));
    } else {
        settings.Put("columns", Text("names.fields", "Name,Path,Size,Time"));
        settings.Put("columns.hints", Text("names.hints", "File name,Path to the file,File size,Last modification time"));
        settings.Put("columns.alignment", "0,0,2,2");
    }
    settings.Put("columns.width", ColumnWidths());
    settings.Put("columns.color", kColumnColours);
    settings.Put("font.head", "buttNorm");
    settings.Put("font.list", "list.1");
    settings.Put("font.ctrl.head", "list.b");
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("color.border", ColourToHtml(LookupColour("panel.border")));
    list_.SetTexts(texts_);
    list_.SetSortImages("BAUP12", "BADN12");
    list_.SetCheckImages("BCHKON12", "BCHKUN12");
    return list_.HostWindow(parent, kind_ == FileListKind::ByPath ? "list.files" : "list.names", QRect(0, 0, 100, 100), this);
}

QWidget* WinFDList::Widget() const { return list_.Host(); }

void WinFDList::Reload(int selectIndex) {
    BusySection busy(host_);
    // The count drops to 0 before the store is cleared, so the control never asks for rows that
    // are gone.
    list_.SetRowCount(0);
    store_.Clear();
    if (KVRDataFiles* provider = Provider()) {
        // All at once: no other event runs while the rows are made.
        for (auto& row : MakeFileRows(*provider, folders_)) store_.AddRow(std::move(row));
    }
    store_.SetSortState(sortState_);
    store_.Sort();
    list_.SetRowCount(store_.RowCount());
    list_.UpdateBar();
    // An index past the end selects the last row: 12 with 10 rows selects 9. A negative index or
    // an empty list selects nothing.
    if (selectIndex >= 0 && store_.RowCount() > 0) {
        const int index = std::min(selectIndex, store_.RowCount() - 1);
        list_.SelectRow(index, true, true);
    }
    list_.Redraw();
}

// Indexes are display positions under sortState_; every caller in this file checks the result for
// null.
FileRow* WinFDList::RowAt(int index) { return static_cast<FileRow*>(store_.RowAt(index, sortState_)); }

// A linear search by record number. The old selection is cleared only when the record is found;
// otherwise it stays and false is returned.
bool WinFDList::SelectRecord(std::uint32_t number) {
    for (int index = 0; index < store_.RowCount(); ++index) {
        FileRow* row = RowAt(index);
        if (!row || row->record.number != number) continue;
        list_.ClearSelection();
        list_.SelectRow(index, true, true);
        return true;
    }
    return false;
}

std::vector<std::string> WinFDList::SelectedPaths() {
    std::vector<std::string> paths;
    for (int index : list_.SelectedRows())
        if (FileRow* row = RowAt(index)) paths.push_back(row->Path());
    return paths;
}

// An index without a row still sends select.file, with empty props.
void WinFDList::NotifySelect(int index) {
    DProps props;
    if (FileRow* row = RowAt(index)) {
        props.PutPointer("item", row);
        props.Put("name", row->Name());
        props.Put("altn", row->Name());
        props.Put("path", row->Folder());
    }
    processor_.OnCommand("select.file", &props);
}

std::intptr_t WinFDList::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    if (command == "item.display") {
        // Cells are made on demand for the column asked. The answer is 1 when text was put and 0
        // when the index has no row.
        const FileRow* row = RowAt(props->GetInt("index", -1));
        if (!row) return 0;
        props->Put("text", FileRowCell(*row, kind_, props->GetInt("column", 0)));
        return 1;
    }
    if (command == "item.data") {
        const FileRow* row = RowAt(props->GetInt("index", -1));
        if (!row) return 0;
        const bool html = props->GetString("format") == "html";
        // item.data fills all four columns under the keys 0 to 3, as HTML when the format is html.
        for (int column = 0; column < 4; ++column) props->Put(std::to_string(column), FileRowCell(*row, kind_, column, html));
        return 1;
    }
    if (command == "item.state") {
        // Selected rows keep the control's colours; other rows alternate between #FFFFFF on even
        // and #FEFEFE on odd indexes.
        if (props->GetInt("selected", 0) != 0) return 0;
        props->Put("color.back", props->GetInt("index", 0) % 2 ? "#FEFEFE" : "#FFFFFF");
        return 1;
    }
    if (command == "ctrl.item.data" || command == "hint.info") {
        const FileRow* row = RowAt(props->GetInt("index", -1));
        if (!row) return 0;
        props->Put("text", command == "hint.info" ? row->Path() : row->Name());
        return 1;
    }
    if (command == "sort.by") {
        // Without a column only the current sort state is answered. With one, the sort changes
        // first; the state is a signed column number.
        if (!props->Has("column")) return sortState_;
        ChangeSort(props->GetInt("column"));
        return sortState_;
    }
    if (command == "select") {
        NotifySelect(props->GetInt("index", -1));
        return 1;
    }
    if (command == "action") {
        // action opens the row's file through the host and answers 1 even when the index has no
        // row.
        if (const FileRow* row = RowAt(props->GetInt("index", -1))) OpenFiles(host_, dialog_, {row->Path()});
        return 1;
    }
    if (command == "context.menu.get") {
        BuildMenu(*props);
        return 1;
    }
    if (command == "context.menu.process") {
        const int chosen = props->GetInt("menuID", 0);
        // The chosen id is looked up in menu_ as BuildMenu filled it, so an unknown id does
        // nothing.
        for (const MenuEntry& entry : menu_)
            if (entry.id == chosen) RunMenuCommand(entry.command, props->GetInt("index", -1));
        return 1;
    }
    if (command == "ctrl.save") {
        Save(*props);
        return 1;
    }
    if (command == "wait") {
        list_.ShowWait(props->GetInt("mode", 0) == 1);
        return 1;
    }
    return 0;
}

void WinFDList::ChangeSort(int column) {
    // A click on the sorted column turns its order round; another column sorts by name and
    // type ascending, by size and time largest and latest first.
    const int state = std::abs(sortState_) == column ? -sortState_ : (column < 3 ? column : -column);
    // With sortState_ 3, column 3 gives −3, column 1 gives 1 and column 4 gives −4. Nothing
    // happens when the state would not change or the column is outside 1 to 4.
    if (state == sortState_ || column < 1 || column > 4) return;
    DCListView* view = list_.View();
    // Updates stay off while rows move, so the list is not painted half sorted.
    if (view) view->setUpdatesEnabled(false);
    const int count = store_.RowCount();
    // Where each row goes, so that the selection and the current row follow their files.
    std::vector<DCItemData*> before(static_cast<std::size_t>(count));
    // The rows are taken under the old order before sortState_ changes, since RowAt maps by the
    // state.
    for (int i = 0; i < count; ++i) before[static_cast<std::size_t>(i)] = store_.RowAt(i, sortState_);
    sortState_ = state;
    {
        BusySection busy(host_);
        store_.SetSortState(sortState_);
        store_.Sort();
    }
    std::unordered_map<const DCItemData*, int> after;
    after.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) after[store_.RowAt(i, sortState_)] = i;
    std::vector<int> newIndex(static_cast<std::size_t>(count));
    // newIndex maps each old index to its new one: a row moving from 0 to 5 gives newIndex[0] = 5.
    for (int i = 0; i < count; ++i) newIndex[static_cast<std::size_t>(i)] = after[before[static_cast<std::size_t>(i)]];
    list_.MutableSelection().Remap(newIndex);
    list_.SetRowCount(count);
    const int focus = list_.FocusedRow();
    if (view) view->setUpdatesEnabled(true);
    // The focused row is scrolled into view and reported as selected again.
    if (focus >= 0) {
        list_.EnsureVisible(focus);
        list_.NotifySelect(focus);
    }
    list_.Redraw();
}

std::vector<FileRow*> WinFDList::MenuRows(int index) {
    std::vector<FileRow*> rows;
    // An index inside the selection acts on every selected row; any other index acts on that row
    // alone.
    if (list_.IsRowSelected(index)) {
        for (int selected : list_.SelectedRows())
            if (FileRow* row = RowAt(selected)) rows.push_back(row);
    } else if (FileRow* row = RowAt(index)) {
        rows.push_back(row);
    }
    return rows;
}

void WinFDList::BuildMenu(DProps& props) {
    menu_.clear();
    const int index = props.GetInt("index", -1);
    FileRow* row = RowAt(index);
    if (!row) return;  // only over a row
    const std::vector<FileRow*> rows = MenuRows(index);
    // A separator comes first only when the menu already has entries, that is when lastID is above
    // 0.
    if (props.GetInt("lastID", 0) > 0) AddMenuSeparator(props);
    auto add = [&](const std::string& text, const char* command) {
        const int id = AddMenuCommand(props, MenuText(text));
        // Only entries the menu accepted, with an id above 0, are remembered for
        // context.menu.process.
        if (id > 0) menu_.push_back({id, command});
    };
    const std::string name = row->Name();
    const std::size_t count = rows.size();
    add(Text("menu.file.open", "Open") + " \"" + name + "\"", "open");
    if (count > 1) add(Text("menu.file.opens", "Open selected files") + " (" + std::to_string(count) + ")", "open.selected");

    // Folders are kept in first-seen order without duplicates. One folder is named in the entry;
    // several are counted.
    std::vector<std::string> folders;
    for (const FileRow* each : rows)
        if (std::find(folders.begin(), folders.end(), each->Folder()) == folders.end()) folders.push_back(each->Folder());
    if (!folders.empty()) {
        AddMenuSeparator(props);
        if (folders.size() == 1) add(Text("menu.folder", "Open folder") + " " + folders.front(), "open.folders");
        else add(Text("menu.folders", "Open selected folders") + " (" + std::to_string(folders.size()) + ")", "open.folders");
    }

    AddMenuSeparator(props);
    add(Text("menu.file.del", "Delete") + " \"" + name + "\"", "del");
    if (count > 1) add(Text("menu.file.dels", "Delete selected files") + " (" + std::to_string(count) + ")", "del.selected");
}

void WinFDList::RunMenuCommand(const std::string& command, int index) {
    // What the command acts on is taken now, as paths, never as row numbers.
    FileRow* row = RowAt(index);
    if (!row) return;
    // open and del act on the clicked row alone, and the other commands on MenuRows.
    const std::vector<FileRow*> rows = command == "open" || command == "del" ? std::vector<FileRow*>{row} : MenuRows(index);
    if (command == "open" || command == "open.selected") {
        std::vector<std::string> paths;
        for (const FileRow* each : rows) paths.push_back(each->Path());
        OpenFiles(host_, dialog_, paths);
    } else if (command == "open.folders") {
        std::vector<std::string> folders;
        for (const FileRow* each : rows)
            if (std::find(folders.begin(), folders.end(), each->Folder()) == folders.end()) folders.push_back(each->Folder());
        OpenFiles(host_, dialog_, folders);
    } else if (command == "del" || command == "del.selected") {
        DeleteFiles(rows);
    }
}

void WinFDList::DeleteFiles(const std::vector<FileRow*>& rows) {
    KVRDataFiles* provider = Provider();
    // Nothing happens without a provider or without rows.
    if (!provider || rows.empty()) return;
    std::vector<std::pair<std::string, std::uint32_t>> files;
    std::vector<std::string> paths;
    for (const FileRow* row : rows) {
        files.emplace_back(row->Path(), row->record.number);
        paths.push_back(row->Path());
    }
    // The focused row, or 0 when none, is where the selection lands after the rebuild.
    const int selectedIndex = std::max(list_.FocusedRow(), 0);
    TrashRequest request;
    request.files = CaptureFiles(paths);
    const TrashOutcome outcome = ConfirmAndTrash(host_, dialog_, request);
    // When nothing was trashed, the records and the lists stay as they are.
    if (outcome.trashed.empty()) return;
    for (const std::string& trashed : outcome.trashed) {
        // Only records whose path is in the trashed list are removed from the provider.
        for (const auto& [path, number] : files)
            if (path == trashed) provider->RemoveRecord(number);
    }
    // Both lists are made again from what is left; this one selects the row now at the index.
    DProps notification;
    // param1 names the list that sends it, 0 for paths and 1 for names, and param2 the index to
    // select.
    notification.PutLong("code", notify::kDialogListBuilt);
    notification.PutInt64("param1", kind_ == FileListKind::ByPath ? 0 : 1);
    notification.PutInt64("param2", selectedIndex);
    processor_.OnCommand(cmd::kNotify, &notification);
}

void WinFDList::Save(const DProps& props) {
    // Each list remembers its own last format for the life of the program.
    static ExportFormat filesFormat = ExportFormat::Html;
    static ExportFormat namesFormat = ExportFormat::Html;
    ViewSaveRequest request;
    request.control = &list_;
    request.lastFormat = kind_ == FileListKind::ByPath ? &filesFormat : &namesFormat;
    request.basePath = inputs_.GetString("basepath");
    request.suffix = inputs_.GetString("suffix", "_files");
    // An empty suffix input gets _files too, not only a missing one.
    if (request.suffix.empty()) request.suffix = "_files";
    request.viewTexts = &texts_;
    request.dialogTitleKey = "list.save";
    request.offerSelectionMenu = true;
    request.menuDefault = "List of selected files,List of all files";
    request.selectedCount = static_cast<int>(list_.SelectedCount());
    request.cursor = SaveCursor(props);
    request.title = inputs_.GetString("title", Text("title", "Files"));
    std::string subtitle = inputs_.GetString("text1");
    // text1 and text2 are joined with "; " and empty parts are skipped: "A" and "B" give "A; B",
    // and "" and "B" give "B".
    if (!inputs_.GetString("text2").empty()) subtitle += (subtitle.empty() ? "" : "; ") + inputs_.GetString("text2");
    request.subtitle = subtitle;
    request.rowClasses = true;
    request.completion = SaveCompletion::Question;
    request.savedKey = "list.saved";
    request.savedDefault = "List saved to file %s";
    // The save UI is made for each save, with the button names from the texts or the No/Yes
    // default.
    HostExportUi ui(host_, dialog_, texts_.GetString("saved.buttons", "{ \"No\", \"Yes\" }"));
    RunViewSave(request, ui.Ui());
}
