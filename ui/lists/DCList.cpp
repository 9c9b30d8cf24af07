/*
 * Holds the rows of a multi-column list in one of two ways: itself, with cells, a data pointer, an
 * image and a check flag per row, or in virtual mode only as a count, whose texts come from the
 * owner's "item.display" and whose check marks live in an interval set. Row changes end in a
 * scroll-range update, a repaint and usually a bar refresh. Selection changes go through
 * ListSelection, and ApplySelection turns its outcome into scrolling, repainting, a "select"
 * command and a bar refresh. HostWindow must run before anything is shown: it creates the view and
 * the optional bar, and LayoutHost stacks header, rows and bar from top to bottom. Sorting
 * reorders ordinary rows by the owner's typed keys or its "sort" answers, then remaps the
 * selection to the new positions.
 */
#include "DCList.h"

#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <new>

#include "DCListBar.h"
#include "DCListView.h"
#include "DCMenu.h"
#include "ColumnWidths.h"
#include "DCSortKeys.h"
#include "RowLayout.h"
#include "ui/UiResources.h"
#include "ui/export/ExportWriters.h"

// The default check images are set by name so that LoadNamedImages can load them again.
DCList::DCList() : DCControl("DCList") {
    SetCheckImages("BCHKON12", "BCHKUN12");
}

DCList::~DCList() { DestroyHost(); }

bool DCList::HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner) {
    DCHost* host = CreateHost(parent, name, area, owner);
    // Virtual mode and single selection come from the style before the view is built, and the
    // selection is sized to the rows already present.
    virtual_ = (Style() & liststyle::kOwnerData) != 0;
    selection_.SetSingle((Style() & liststyle::kSingleSelection) != 0);
    selection_.Resize(RowCount());
    view_ = new DCListView(*this, host);
    WatchVerticalBar(view_->verticalScrollBar());
    if (Style() & liststyle::kControlBar) {
        bar_ = new DCListBar(*this, host);
        // A click on the bar's save button becomes a "ctrl.save" command carrying the screen
        // position where it happened.
        connect(bar_, &DCListBar::saveClicked, this, [this](const QPoint& position) {
            DProps props;
            props.PutLong("cursor.x", position.x());
            props.PutLong("cursor.y", position.y());
            Send("ctrl.save", props);
        });
    }
    // Layout comes before UpdateBar and show, so the host first appears with its final geometry
    // and the bar with its count.
    LayoutHost();
    UpdateBar();
    host->show();
    return true;
}

void DCList::ForgetWindows() {
    // The view and bar are children of the host, so only the pointers are dropped here before the
    // base forgets the rest.
    view_ = nullptr;
    bar_ = nullptr;
    DCControl::ForgetWindows();
}

void DCList::Reset() { DestroyHost(); }

void DCList::Redraw() {
    if (view_) view_->viewport()->update();
    if (Header()) Header()->viewport()->update();
    if (bar_) bar_->update();
}

int DCList::ColumnAlignment(int column) const {
    std::vector<int> alignments;
    // Each comma-separated entry of "columns.alignment" contributes the number at its start, and
    // ListColumnAlignment picks the value for column from that list.
    for (const std::string& entry : SplitCommaList(Settings().GetString("columns.alignment")))
        alignments.push_back(static_cast<int>(LeadingInt64(entry)));
    return ListColumnAlignment(alignments, column);
}

// The header shows for the header style bit and also in simple mode.
bool DCList::HeaderShown() const { return (Style() & (liststyle::kHeader | liststyle::kSimple)) != 0; }

bool DCList::OwnerPaints() const {
    // Owner painting needs an owner and the header style, and simple mode always turns it off.
    return Owner() && (Style() & liststyle::kHeader) && !(Style() & liststyle::kSimple);
}

void DCList::LayoutHost() {
    QWidget* host = Host();
    if (!host || !view_) return;
    // Updates stay off so the view does not repaint between the steps. The header's height comes
    // from "head.height" (its own height by default), the bar takes its fixed height at the
    // bottom, and the view gets what remains, never below 0: a 100-pixel host with a 20-pixel
    // header and the 21-pixel bar leaves 59.
    view_->setUpdatesEnabled(false);
    const int width = host->width();
    const int height = host->height();
    int headerHeight = 0;
    if (Header() && Header()->isVisibleTo(host)) {
        headerHeight = Settings().GetInt("head.height", Header()->height());
        Header()->setGeometry(0, 0, width, headerHeight);
    }
    LayoutColumns(width);
    // With full-width rows and no positive "horz.size", the host's width becomes the row width.
    if ((Style() & liststyle::kFullWidthRows) && HorzSize() <= 0) Settings().PutLong("horz.size", width);
    const int barHeight = bar_ ? DCListBar::kHeight : 0;
    view_->setGeometry(0, headerHeight, width, std::max(0, height - headerHeight - barHeight));
    if (bar_) bar_->setGeometry(0, height - barHeight, width, barHeight);
    view_->UpdateScrollRanges();
    view_->setUpdatesEnabled(true);
}

void DCList::RepaintRows() {
    if (!view_) return;
    view_->UpdateScrollRanges();
    view_->viewport()->update();
}

void DCList::RowsChanged() {
    if (view_) {
        // Scroll ranges follow the row count, and the bar then shows the new count and the current
        // row's text.
        view_->UpdateScrollRanges();
        view_->viewport()->update();
    }
    UpdateBar();
}

int DCList::RowCount() const { return virtual_ ? virtualCount_ : static_cast<int>(rows_.size()); }

int DCList::AddRow(int index, int subItem, std::string_view text, const DProps* rowSettings) {
    // Owner-data lists take no rows this way, and a negative sub-item is refused.
    if (virtual_ || subItem < 0) return -1;
    std::string cell(text);
    // An empty text falls back to the row settings' "text".
    if (cell.empty() && rowSettings) cell = rowSettings->GetString("text");
    try {
        if (subItem == 0) {
            // An out-of-range index is clamped, so index 7 on a 3-row list appends at 3.
            index = std::clamp(index, 0, static_cast<int>(rows_.size()));
            Row row;
            row.cells.push_back(cell);
            if (rowSettings) {
                row.data = rowSettings->GetPointer("data");
                row.image = rowSettings->GetInt("image", -1);
            }
            rows_.insert(rows_.begin() + index, std::move(row));
            // Inserting before the last row shifts the selected rows; appending only grows the
            // selection. With 3 rows, index 1 gives 4 rows and RowInserted(1), while index 3 gives
            // Resize(4).
            if (index < static_cast<int>(rows_.size()) - 1) selection_.RowInserted(index);
            else selection_.Resize(static_cast<int>(rows_.size()));
        } else {
            if (!ValidRow(index)) return -1;
            Row& row = rows_[static_cast<size_t>(index)];
            // Setting cell 3 of a one-cell row grows it to four cells, the new ones empty.
            if (static_cast<int>(row.cells.size()) <= subItem) row.cells.resize(static_cast<size_t>(subItem) + 1);
            row.cells[static_cast<size_t>(subItem)] = cell;
        }
    } catch (const std::bad_alloc&) {
        ReportError("outofmemory");
        return -1;
    }
    RowsChanged();
    return index;
}

void DCList::SetRowCount(int n) {
    // A positive count switches the list to virtual mode and drops any ordinary rows. Check marks
    // from n upward are removed, so shrinking from 10 to 4 rows removes the checks of rows 4 to 9.
    if (n <= 0) {
        rows_.clear();
        virtualCount_ = 0;
        virtualChecked_.Clear();
        selection_.Reset(0);
    } else {
        if (!virtual_) rows_.clear();
        virtual_ = true;
        virtualCount_ = n;
        virtualChecked_.Remove(n, std::numeric_limits<int>::max() - 1);
        selection_.Resize(n);
    }
    RowsChanged();
}

void DCList::DeleteAllRows() {
    rows_.clear();
    virtualCount_ = 0;
    virtualChecked_.Clear();
    // Virtual mode goes back to what the style says, which undoes a switch made by SetRowCount;
    // the bar is cleared directly rather than through UpdateBar.
    virtual_ = (Style() & liststyle::kOwnerData) != 0;
    selection_.Reset(0);
    if (bar_) {
        bar_->SetCount(0);
        bar_->SetCurrentText({});
    }
    if (view_) {
        view_->UpdateScrollRanges();
        view_->viewport()->update();
    }
}

bool DCList::DeleteRow(int index) {
    if (!ValidRow(index)) return false;
    if (virtual_) {
        // The deleted row's check mark goes and later marks move up one row: with checks on 2 and
        // 5, deleting row 2 leaves a check on 4.
        --virtualCount_;
        virtualChecked_.Remove(index);
        virtualChecked_.ShiftFrom(index + 1, -1);
    } else {
        rows_.erase(rows_.begin() + index);
    }
    selection_.RowRemoved(index);
    RowsChanged();
    return true;
}

std::string DCList::OwnRowText(int index, int column) const {
    if (!ValidRow(index) || column < 0) return {};
    // Virtual rows ask the owner through "item.display" on every call, and a zero answer means no
    // text.
    if (virtual_) {
        DProps props;
        props.PutLong("index", index);
        props.PutLong("column", column);
        if (Send("item.display", props) == 0) return {};
        return props.GetString("text");
    }
    const Row& row = rows_[static_cast<size_t>(index)];
    // A column beyond the row's stored cells reads as empty.
    return column < static_cast<int>(row.cells.size()) ? row.cells[static_cast<size_t>(column)] : std::string();
}

std::string DCList::CellText(int index, int subItem) const { return OwnRowText(index, subItem); }

void* DCList::RowData(int index) const {
    // Virtual rows carry no data pointer or image, so this answers null here and -1 in RowImage.
    if (virtual_ || !ValidRow(index)) return nullptr;
    return rows_[static_cast<size_t>(index)].data;
}

void DCList::SetRowData(int index, void* data) {
    if (!virtual_ && ValidRow(index)) rows_[static_cast<size_t>(index)].data = data;
}

int DCList::RowImage(int index) const {
    if (virtual_ || !ValidRow(index)) return -1;
    return rows_[static_cast<size_t>(index)].image;
}

void DCList::SortRows() {
    // Only ordinary lists with an owner and at least two rows are sorted. order starts as the
    // identity and ends as the old row numbers in their new sequence.
    if (virtual_ || !Owner() || rows_.size() < 2) return;
    std::vector<int> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);

    bool sorted = false;
    // Typed keys for column -1 are used only when the key source succeeds with one key per row.
    // Otherwise, or when OrderByKeys fails, the owner's "sort" command compares the rows pair by
    // pair.
    if (keys_) {
        std::vector<void*> data;
        for (const Row& row : rows_) data.push_back(row.data);
        DCSortOrder sortOrder;
        std::vector<DCSortKey> keys;
        if (keys_->SortKeys({Name(), -1}, data, sortOrder, keys) && keys.size() == data.size()) {
            std::vector<std::uint32_t> positions;
            sorted = OrderByKeys(sortOrder, keys, positions);
            for (size_t i = 0; sorted && i < positions.size(); ++i) order[i] = static_cast<int>(positions[i]);
        }
    }
    if (!sorted) {
        DProps props;
        // A stable merge sort keeps equal rows in place, and an owner whose answers are no
        // consistent order gets some order instead of a broken sort.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            props.PutPointer("data1", rows_[static_cast<size_t>(a)].data);
            props.PutPointer("data2", rows_[static_cast<size_t>(b)].data);
            // A negative answer puts row a first; one props object is reused for every comparison.
            return Send("sort", props) < 0;
        });
    }
    // Rows move into their new sequence while newIndex maps old positions to new ones: order
    // {2,0,1} gives newIndex {1,2,0}, which Remap uses to keep the same rows selected.
    std::vector<Row> reordered;
    reordered.reserve(rows_.size());
    std::vector<int> newIndex(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newIndex[static_cast<size_t>(order[i])] = static_cast<int>(i);
        reordered.push_back(std::move(rows_[static_cast<size_t>(order[i])]));
    }
    rows_ = std::move(reordered);
    selection_.Remap(newIndex);
}

void DCList::Resort() {
    // The wait cursor lasts for the whole sort, and the view does not repaint until the rows are
    // in their new order.
    DCWaitCursor wait;
    if (view_) view_->setUpdatesEnabled(false);
    SortRows();
    if (view_) {
        view_->setUpdatesEnabled(true);
        view_->viewport()->update();
    }
    UpdateBar();
}

void DCList::ApplySelection(const SelectionOutcome& outcome) {
    // The view scrolls to the focus before the repaint and the notification, and the bar is
    // refreshed last, after the owner has had "select".
    if (outcome.ensureVisible) EnsureVisible(selection_.Focus());
    if (outcome.changed && view_) view_->viewport()->update();
    if (outcome.notify) NotifySelect(outcome.notifyRow);
    if (outcome.changed || outcome.notify) UpdateBar();
}

void DCList::NotifySelect(int row) {
    DProps props;
    // A row below 0 sends "select" with no data or index, which stands for an emptied selection.
    if (row >= 0) {
        props.PutPointer("data", RowData(row));
        props.PutLong("index", row);
    }
    Send("select", props);
}

void DCList::NotifyAction(int row) {
    if (!ValidRow(row)) return;
    DProps props;
    props.PutPointer("data", RowData(row));
    props.PutLong("index", row);
    Send("action", props);
}

bool DCList::SelectRow(int index, bool ensureVisible, bool notify) {
    // The caller's choice replaces the outcome's ensureVisible; an unchanged selection does
    // nothing and answers false.
    SelectionOutcome outcome = selection_.SelectRow(index, notify);
    if (!outcome.changed) return false;
    outcome.ensureVisible = ensureVisible;
    ApplySelection(outcome);
    return true;
}

void DCList::SelectAll() { ApplySelection(selection_.SelectAll()); }

void DCList::SetRowSelected(int index, bool selected) { ApplySelection(selection_.SetSelected(index, selected)); }

void DCList::ClearSelection() { ApplySelection(selection_.ClearSelection()); }

void DCList::EnsureVisible(int index) {
    if (view_) view_->EnsureVisible(index);
}

bool DCList::IsRowChecked(int index) const {
    if (!ValidRow(index)) return false;
    // Virtual rows keep their checks in the interval set, and ordinary rows in their own flag.
    return virtual_ ? virtualChecked_.Contains(index) : rows_[static_cast<size_t>(index)].checked;
}

void DCList::SetRowChecked(int index, bool checked) {
    if (!ValidRow(index)) return;
    if (virtual_) {
        if (checked) virtualChecked_.Add(index);
        else virtualChecked_.Remove(index);
    } else {
        rows_[static_cast<size_t>(index)].checked = checked;
    }
    if (view_) view_->viewport()->update();
}

void DCList::ToggleCheck(int row) {
    if (!ValidRow(row)) return;
    // The new state is the opposite of the clicked row's state. An unselected row changes alone;
    // otherwise whole selected ranges are set together, and in virtual mode each inclusive range
    // is one interval operation.
    const bool checked = !IsRowChecked(row);
    if (!selection_.IsSelected(row)) return SetRowChecked(row, checked);
    // A selected row's new state goes to every selected row.
    for (const auto& [first, last] : selection_.Selected().Ranges()) {
        if (virtual_) {
            if (checked) virtualChecked_.Add(first, last);
            else virtualChecked_.Remove(first, last);
        } else {
            for (int i = first; i <= last; ++i) rows_[static_cast<size_t>(i)].checked = checked;
        }
    }
    if (view_) view_->viewport()->update();
}

void DCList::SetCheckImages(const QPixmap& checked, const QPixmap& unchecked) {
    // Clearing the names marks these pixmaps as set directly, so LoadNamedImages leaves them
    // alone.
    checkedName_.clear();
    uncheckedName_.clear();
    checked_ = TransparentOnTopLeft(checked);
    unchecked_ = TransparentOnTopLeft(unchecked);
    if (view_) {
        view_->ReadSettings();  // the row height follows the images
        view_->UpdateScrollRanges();
    }
}

void DCList::SetCheckImages(std::string_view checkedName, std::string_view uncheckedName) {
    SetCheckImages(LoadUiPixmap(checkedName, PixelRatio()), LoadUiPixmap(uncheckedName, PixelRatio()));
    // The names are stored after the pixmap overload has run, because that overload clears them.
    checkedName_ = checkedName;
    uncheckedName_ = uncheckedName;
}

void DCList::LoadNamedImages() {
    DCControl::LoadNamedImages();
    if (checkedName_.empty()) return;
    // The names are copied first because the overload called below clears the members that the
    // string views would otherwise point into.
    const std::string checked = checkedName_;
    const std::string unchecked = uncheckedName_;
    SetCheckImages(checked, unchecked);
}

std::string DCList::CurrentRowText() const {
    const int row = selection_.Focus();
    if (!ValidRow(row)) return {};
    DProps props;
    props.PutLong("index", row);
    props.PutPointer("data", RowData(row));
    // The owner may supply the bar's text through "ctrl.item.data"; with no answer, or an answer
    // without "text", the first cell is shown.
    if (Send("ctrl.item.data", props) != 0 && props.Has("text")) return props.GetString("text");
    return CellText(row, 0);
}

void DCList::UpdateBar(bool countOnly) {
    if (!bar_) return;
    // The count is always refreshed, and the current row's text only when countOnly is false.
    bar_->SetCount(RowCount());
    if (!countOnly) bar_->SetCurrentText(CurrentRowText());
}

void DCList::ShowContextMenu(int row, const QPoint& globalPosition) {
    QMenu menu;
    DProps props;
    props.PutPointer("hmenu", &menu);
    props.PutLong("lastID", 0);
    props.PutLong("index", row);
    props.PutPointer("data", RowData(row));
    // The owner fills the menu and raises "lastID"; a "lastID" of zero or an empty menu shows
    // nothing.
    Send("context.menu.get", props);
    if (props.GetInt("lastID", 0) <= 0 || menu.isEmpty()) return;
    const int chosen = MenuCommandOf(RunMenu(menu, globalPosition));
    if (chosen <= 0) return;
    // The chosen command goes back in "context.menu.process" as "menuID", with the same index and
    // data and without the menu pointer.
    props.RemoveAt(props.Find("hmenu"));
    props.PutLong("menuID", chosen);
    Send("context.menu.process", props);
}

// A header is exported only while the windows exist, the header is shown and there is at least one
// column.
bool DCList::ExportHasHeader() const { return HasWindow() && HeaderShown() && ColumnCount() > 0; }

std::vector<ExportColumn> DCList::ExportColumns() const {
    std::vector<ExportColumn> columns;
    for (int i = 0; i < ColumnCount(); ++i) {
        // A column without a recorded width exports with width 0.
        const int width = i < static_cast<int>(ColumnWidths().size()) ? ColumnWidths()[static_cast<size_t>(i)] : 0;
        columns.push_back({ColumnTitle(i), width});
    }
    return columns;
}

std::string DCList::GetHtml(const DProps* settings, bool append) {
    return ListHtml(*this, PrintSettings(), settings, append);
}

std::string DCList::GetText(const DProps* settings) { return ListText(*this, PrintSettings(), settings); }

DCListView* DCList::View() const { return view_; }
DCListBar* DCList::Bar() const { return bar_; }
