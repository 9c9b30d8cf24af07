#pragma once
// The selection rules of a list: which rows are selected, which row has the focus, and when
// the owner hears "select". Mouse and keyboard events arrive here already hit-tested, so the
// rules can be checked without a display.
//
// The focused row is the list's current row (-1 for none). Every click that puts the focus
// on a row, even the row that had it, asks for a "select" notification with that row; a key
// does so when the focus moves. A click on empty space forgets the focused row and asks for
// a "select" without a row; in single-selection style it keeps the last row selected instead.
#include <cstdint>
#include <vector>

#include "IntervalSet.h"

enum class ListKey { Up, Down, PageUp, PageDown, Home, End, Space };

// What an event did.
struct SelectionOutcome {
    bool changed = false;      // the selected rows changed: repaint
    bool notify = false;       // send "select"
    int notifyRow = -1;        // the row to name in "select"; -1: only "from"
    bool ensureVisible = false;  // scroll the focused row into view
};

class ListSelection {
public:
    // Forgets everything; the list now has rowCount rows.
    void Reset(int rowCount);
    void SetSingle(bool single) { single_ = single; }
    bool IsSingle() const { return single_; }

    int RowCount() const { return rowCount_; }
    int Focus() const { return focus_; }
    int Anchor() const { return anchor_; }
    bool IsSelected(int row) const { return selected_.Contains(row); }
    std::int64_t SelectedCount() const { return selected_.Count(); }
    int FirstSelected() const { return selected_.First(); }
    std::vector<int> SelectedRows() const { return selected_.Values(); }
    const IntervalSet& Selected() const { return selected_; }

    // The list now has rowCount rows: rows past the end leave the selection and the focus.
    void Resize(int rowCount);
    // A row was inserted before row, or row was removed: the selection and the focus follow
    // their rows.
    void RowInserted(int row);
    void RowRemoved(int row);
    // The rows were reordered: row r is now at newIndex[r].
    void Remap(const std::vector<int>& newIndex);

    // A left click on row (-1: empty space) with the modifier keys held.
    SelectionOutcome Click(int row, bool ctrl, bool shift);
    // A right click: on a row that is not the focused one, the selection is cleared (unless
    // Ctrl is held) and the row is selected with notification.
    SelectionOutcome RightClick(int row, bool ctrl);
    // Navigation keys; pageRows is how many rows one page holds.
    SelectionOutcome Key(ListKey key, bool ctrl, bool shift, int pageRows);
    SelectionOutcome SelectAll();
    // Selects row and gives it the focus; in single-selection style it replaces the
    // selection, otherwise it is added to it.
    SelectionOutcome SelectRow(int row, bool notify);
    // Selects or deselects one row without moving the focus (single style: only that row).
    SelectionOutcome SetSelected(int row, bool selected);
    SelectionOutcome ClearSelection();

private:
    bool Valid(int row) const { return row >= 0 && row < rowCount_; }
    SelectionOutcome FocusOn(int row, bool notify);

    IntervalSet selected_;
    int rowCount_ = 0;
    int focus_ = -1;
    int anchor_ = -1;
    bool single_ = false;
};
