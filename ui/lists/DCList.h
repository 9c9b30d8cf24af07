#pragma once
// DCList: a multi-column list whose owner (a view) supplies everything data-related through
// named commands. In owner-data mode (style bit 1) the list holds only a row count and asks
// for each row it shows, so a list of a million rows costs no more than the rows on screen.
//
// Style bits ("style"): 1 header strip, 2 owner-data mode, 4 simple mode (equal columns, no
// owner painting), 16 header items sort, 32 check boxes, 64 grid lines, 128 sub-item images,
// 256 rows as wide as "horz.size", 512 single selection, 1024 control bar.
//
// Commands to the owner (each with "from" = "name"):
//   "item.display"   owner-data row texts: "index", "column" -> "text" (answer true)
//   "item.state"     before a row is painted: "selected", "data", "index" -> "color.text",
//                    "color.back", "state.checked"
//   "item.data"      a row is painted: "data", "index" -> "0", "1", ... cell texts
//   "select"         the focused row changed: "data", "index"; an emptied selection: "from" only
//   "action"         a row was double-clicked or Enter pressed: "data", "index"
//   "ctrl.item.data" the bar's current-row text: "index", "data" -> "text"
//   "sort.by"        a header item was clicked: "column" (1-based), "button"; without keys
//                    while the header paints: answer the signed sorted column
//   "sort"           ordinary rows are re-sorted: "data1", "data2" -> negative, 0, positive
//   "hint.info"      the pointer rests on a row: "data", "index", "column" -> "text"
//   "context.menu.get" / "context.menu.process"  see DCMenu.h
//   "ctrl.save"      the bar's save button: "cursor.x", "cursor.y" (screen position)
//   "error"          "type" = "outofmemory"
// The owner may also hand out typed sort keys (IDCSortKeys) for ordinary rows.
#include <QPixmap>
#include <cstdint>
#include <string>
#include <vector>

#include "DCControl.h"
#include "IntervalSet.h"
#include "ListSelection.h"
#include "ui/export/ExportSource.h"

class DCListView;
class DCListBar;
class DCImageList;
class IDCSortKeys;

namespace liststyle {
inline constexpr int kHeader = 1;
inline constexpr int kOwnerData = 2;
inline constexpr int kSimple = 4;
inline constexpr int kHeaderSorts = 16;
inline constexpr int kCheckBoxes = 32;
inline constexpr int kGridLines = 64;
inline constexpr int kSubItemImages = 128;
inline constexpr int kFullWidthRows = 256;
inline constexpr int kSingleSelection = 512;
inline constexpr int kControlBar = 1024;
}  // namespace liststyle

class DCList : public DCControl, public IExportList {
    Q_OBJECT
public:
    DCList();
    ~DCList() override;

    // Builds the windows in parent at area from the settings; the owner receives the
    // commands. A second call rebuilds them.
    bool HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner);
    // Gives the windows up and forgets the column titles and rectangles.
    void Reset();
    void Redraw();

    // --- rows of an ordinary list
    // Sub-item 0 inserts a row at index (clamped to the rows there are) and answers where it
    // went; a higher sub-item sets that cell of the row at index. rowSettings may hold "text"
    // (used when text is empty), "data" (a pointer) and "image". -1 on failure.
    int AddRow(int index, int subItem, std::string_view text, const DProps* rowSettings = nullptr);
    // 0 removes every row; otherwise the list becomes a virtual list of n rows whose texts
    // come from "item.display". Selected rows below n stay selected.
    void SetRowCount(int n);
    int RowCount() const;
    // Removes every row, clears the bar and forgets the focused and current row.
    void DeleteAllRows();
    bool DeleteRow(int index);
    // The cell's text as shown (owner-data rows: the owner's "item.display" text).
    std::string CellText(int index, int subItem) const;
    void* RowData(int index) const;
    void SetRowData(int index, void* data);
    // Re-sorts the rows of an ordinary list by the owner's keys or "sort" answers.
    void SortRows();

    // --- selection
    int FirstSelectedRow() const { return selection_.FirstSelected(); }
    bool SelectRow(int index, bool ensureVisible, bool notify);
    void SelectAll();
    void SetRowSelected(int index, bool selected);
    void ClearSelection();
    bool IsRowSelected(int index) const { return selection_.IsSelected(index); }
    std::vector<int> SelectedRows() const { return selection_.SelectedRows(); }
    std::int64_t SelectedCount() const { return selection_.SelectedCount(); }
    // The focused (current) row, -1 for none.
    int FocusedRow() const { return selection_.Focus(); }
    void EnsureVisible(int index);

    // --- check boxes (style bit 5)
    bool IsRowChecked(int index) const;
    void SetRowChecked(int index, bool checked);
    // Images given by name are drawn for the screen's pixel ratio; pixmaps are used as
    // they are. The program's "BCHKON12" and "BCHKUN12" until a view sets others.
    void SetCheckImages(const QPixmap& checked, const QPixmap& unchecked);
    void SetCheckImages(std::string_view checkedName, std::string_view uncheckedName);
    // Images of rows (AddRow's "image"); not owned.
    void SetImageList(DCImageList* images) { images_ = images; }

    // Refreshes the bar: the row count, and unless countOnly the current row's text.
    void UpdateBar(bool countOnly = false);
    // Fast sort keys for ordinary rows (not owned).
    void SetKeySource(IDCSortKeys* keys) { keys_ = keys; }

    // Parts, for views and tests.
    DCListView* View() const;
    DCListBar* Bar() const;
    const ListSelection& Selection() const { return selection_; }

    // Export (DCPrintHandler).
    std::string GetHtml(const DProps* settings, bool append) override;
    std::string GetText(const DProps* settings) override;

    // IExportList
    bool ExportWindowExists() const override { return HasWindow(); }
    std::string ExportName() const override { return Name(); }
    bool ExportHasHeader() const override;
    std::vector<ExportColumn> ExportColumns() const override;
    DPropsCommand* ExportOwner() const override { return Owner(); }
    bool ExportOwnerData() const override { return IsVirtual(); }
    int ExportRowCount() const override { return RowCount(); }
    std::vector<int> ExportSelectedRows() const override { return SelectedRows(); }
    std::string ExportCellText(int row, int column) const override { return CellText(row, column); }

    // --- used by the row area (DCListView)
    bool IsVirtual() const { return virtual_; }
    bool OwnerPaints() const;
    // Applies a selection event: repaints, scrolls, notifies and refreshes the bar.
    void ApplySelection(const SelectionOutcome& outcome);
    ListSelection& MutableSelection() { return selection_; }
    // "select" for row (-1: an emptied selection).
    void NotifySelect(int row);
    void NotifyAction(int row);
    void ShowContextMenu(int row, const QPoint& globalPosition);
    // The check box was clicked on row: toggles it, and every selected row with it.
    void ToggleCheck(int row);
    int RowImage(int index) const;
    DCImageList* Images() const { return images_; }
    const QPixmap& CheckedImage() const { return checked_; }
    const QPixmap& UncheckedImage() const { return unchecked_; }
    std::string OwnRowText(int index, int column) const;

protected:
    bool HeaderShown() const override;
    bool HeaderSorts() const override { return (Style() & liststyle::kHeaderSorts) != 0; }
    bool EqualColumns() const override { return (Style() & liststyle::kSimple) != 0; }
    int ColumnAlignment(int column) const override;
    void Resort() override;
    void RepaintRows() override;
    void LayoutHost() override;
    void ForgetWindows() override;
    void LoadNamedImages() override;

private:
    struct Row {
        std::vector<std::string> cells;
        void* data = nullptr;
        int image = -1;
        bool checked = false;
    };
    bool ValidRow(int index) const { return index >= 0 && index < RowCount(); }
    std::string CurrentRowText() const;
    void RowsChanged();

    QPointer<DCListView> view_;
    QPointer<DCListBar> bar_;
    DCImageList* images_ = nullptr;
    IDCSortKeys* keys_ = nullptr;
    std::vector<Row> rows_;
    int virtualCount_ = 0;
    bool virtual_ = false;
    IntervalSet virtualChecked_;
    ListSelection selection_;
    QPixmap checked_;
    QPixmap unchecked_;
    std::string checkedName_;  // empty: pixmaps set by the view
    std::string uncheckedName_;
};
