/*
 * Presents a comparison's changed folders as an owner-data list. The constructor sets columns,
 * fonts and widths on list_ and hosts it. BuildRows fills rows_ from the mediator's result root,
 * and the list then asks back through OnCommand for each row's text, colours and data by index.
 * Selections from a click, a sort or a tab switch reach the mediator as "select" with the item and
 * its record. rows_ is the only map from list index to folder, so it must stay in step with the
 * row count the list was given.
 */
#include "views/compare/WinFCList.h"

#include <QWidget>

#include "compare/KVRDataCompare.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "model/DItem.h"
#include "ui/UiResources.h"
#include "ui/export/ViewSave.h"
#include "ui/lists/DCListView.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/compare/CompareRows.h"
#include "views/compare/DlgCompareProcessor.h"
#include "views/common/HostExportUi.h"

namespace {

// Used when the language texts lack "list.fields" or "list.hints", and passed to
// CompareColumnTexts next to the language text. Titles and hints are matched by position.
constexpr const char* kListFields = "Folder Name,Status,Size,Files";
constexpr const char* kListHints = "Folder name,Status,Changes in size,Changes in the number of files";

}  // namespace

WinFCList::WinFCList(QWidget* parent, const CompareViewContext& context) : context_(context) {
    const std::vector<std::string> titles =
        CompareColumnTexts(context.texts.GetString("list.fields", kListFields), kListFields);
    const std::vector<std::string> hints = CompareColumnTexts(context.texts.GetString("list.hints", kListHints), kListHints);
    DProps& settings = list_.Settings();
    // With owner data the list is given only a row count (SetRowCount) and gets each row's content
    // from OnCommand by index.
    settings.PutLong("style", liststyle::kHeader | liststyle::kOwnerData | liststyle::kHeaderSorts |
                                  liststyle::kGridLines | liststyle::kFullWidthRows | liststyle::kControlBar);
    settings.Put("columns", JoinList(titles, ","));
    settings.Put("columns.hints", JoinList(hints, ","));
    settings.Put("columns.color", CompareListColumnColours());
    settings.Put("font.list", "list.1");
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("font.head", "buttNorm");
    settings.Put("color.border", ColourToHtml(LookupColour("panel.border")));
    // Column widths come from the titles and the mediator's texts, measured in the row font and
    // the header font.
    settings.Put("columns.width", CompareListWidths(titles, context.processor.Texts(), FontTextMeasure(NamedFont("list.1")),
                                                    FontTextMeasure(NamedFont("buttNorm"))));
    list_.SetTexts(context.texts);
    list_.SetSortImages("BAUP12", "BADN12");
    list_.HostWindow(parent, "list.files", QRect(0, 0, 400, 300), this);
}

// Clears the owner before list_ is destroyed, so the list no longer calls back into this object
// while it is torn down.
WinFCList::~WinFCList() { list_.SetOwner(nullptr); }

const DItem* WinFCList::RowItem(int index) const {
    // Negative or too large indexes give null, including the -1 that OnCommand uses when no index
    // is given.
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

void WinFCList::BuildRows() {
    // The list's rows are dropped before rows_ is replaced, so no row index points into the old
    // vector.
    list_.DeleteAllRows();
    rows_ = ChangedFolderRows(context_.processor.ResultRoot());
    // Sorting uses the current sortKey_, so a rebuild keeps the order last chosen.
    SortCompareRows(rows_, sortKey_);
    list_.SetRowCount(static_cast<int>(rows_.size()));
    // Only a non-empty list gets its first row selected.
    if (!rows_.empty()) list_.SelectRow(0, true, false);
    list_.UpdateBar();
    // Sent on every rebuild; the strip refills from the shared selection when it handles this
    // code.
    context_.processor.Notify(notify::kDialogViewBuilt);
}

void WinFCList::SendSelection() {
    const DItem* item = RowItem(list_.FocusedRow());
    // A focused row that is not selected counts as no selection, so the mediator gets a null item
    // and a null record.
    if (item && !list_.IsRowSelected(list_.FocusedRow())) item = nullptr;
    DProps select;
    select.PutPointer("item", item);
    select.PutPointer("item.data", item && item->HasRecord() ? item->Record() : nullptr);
    context_.processor.OnCommand("select", &select);
}

void WinFCList::SortBy(int column) {
    const DItem* selected = RowItem(list_.FocusedRow());
    // The new key depends on the old key as well as on the clicked column.
    sortKey_ = NextCompareSortKey(sortKey_, column);
    SortCompareRows(rows_, sortKey_);
    // The same folder stays selected and in view, wherever the sort put it.
    list_.ClearSelection();
    // This is a search by pointer. If no row was focused, or the folder is no longer present, no
    // row ends up selected.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i] != selected) continue;
        list_.SelectRow(static_cast<int>(i), true, false);
        break;
    }
    list_.Redraw();
    // The mediator hears of the selection after the redraw, and gets null if no row is selected.
    SendSelection();
}

std::intptr_t WinFCList::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    // Each row command reads "index". When it is absent, -1 makes RowItem return null.
    const int index = props->GetInt("index", -1);
    if (command == "item.display") {
        DProps cells;
        CompareListCells(RowItem(index), context_.processor.Texts(), false, cells);
        // Cells are built for the whole row, then the wanted column is picked by its number as a
        // key. For example, column 2 reads the entry "2".
        props->Put("text", cells.GetString(std::to_string(props->GetInt("column", 0))));
        return 1;
    }
    if (command == "item.data") {
        const DItem* item = RowItem(index);
        if (!item) return 0;
        // The cells are written straight into props, as HTML when "format" is "html".
        CompareListCells(item, context_.processor.Texts(), props->GetString("format") == "html", *props);
        return 1;
    }
    if (command == "item.state") {
        const DItem* item = RowItem(index);
        if (!item) return 0;
        props->Put("color.text", ColourToHtml(CompareStatusColour(item)));
        // Only unselected rows get the index-dependent background, which leaves selected rows to
        // the list's own colours.
        if (props->GetInt("selected", 0) == 0) props->Put("color.back", ColourToHtml(CompareListRowBack(index)));
        return 1;
    }
    if (command == "ctrl.item.data") {
        props->Put("text", KVRDataCompare::RelativePath(RowItem(index), true));
        return 1;
    }
    if (command == "select") {
        DProps select;
        // With no "index" entry the mediator gets a cleared selection.
        const DItem* item = props->Has("index") ? RowItem(index) : nullptr;
        select.PutPointer("item", item);
        select.PutPointer("item.data", item && item->HasRecord() ? item->Record() : nullptr);
        context_.processor.OnCommand("select", &select);
        return 1;
    }
    if (command == "sort.by") {
        if (props->Has("column")) SortBy(props->GetInt("column"));
        // Returns the key in force even when no column was given, so a caller can read the current
        // sort.
        return sortKey_;
    }
    if (command == "context.menu.get") {
        // The menu keeps the clicked row's folder; "context.menu.process" then acts on that
        // folder.
        browseMenu_.Add(*props, RowItem(props->GetInt("index", -1)), context_);
        return 1;
    }
    if (command == "context.menu.process") {
        browseMenu_.Process(*props, context_);
        return 1;
    }
    if (command == "ctrl.save") {
        Save(*props);
        return 1;
    }
    return 0;
}

void WinFCList::Save(const DProps& props) {
    // The variable is static, so the last export format is kept across saves and across every
    // WinFCList instance.
    static ExportFormat lastFormat = ExportFormat::Html;
    const DProps& shared = context_.processor.Shared();
    ViewSaveRequest save;
    save.control = &list_;
    save.lastFormat = &lastFormat;
    save.basePath = shared.GetString("basepath");
    save.suffix = "_compare";
    save.nameWithoutBase = "compare";
    save.viewTexts = &context_.texts;
    save.dialogTitleKey = "list.save";
    save.offerSelectionMenu = true;
    save.menuDefault = "List of selected files,List of all files";
    // The selected row count is taken when the save starts.
    save.selectedCount = static_cast<int>(list_.SelectedCount());
    save.cursor = SaveCursor(props);
    save.title = shared.GetString("text2");
    save.subtitle = shared.GetString("text1");
    save.rowClasses = true;
    save.completion = SaveCompletion::Question;
    save.savedKey = "list.saved";
    save.savedDefault = "List saved to file %s";
    // ui lives only for this call, so RunViewSave must not keep ui.Ui() after it returns.
    HostExportUi ui(context_.host, context_.dialog,
                    context_.texts.GetString("open.buttons", "{ \"No\", \"Yes\" }"));
    RunViewSave(save, ui.Ui());
}
