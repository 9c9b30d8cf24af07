/*
 * Applies a list's selection rules to hit-tested clicks and keys, keeping the selected rows in an
 * IntervalSet together with the row count, the focused row and the anchor that Shift ranges start
 * from. The structural calls (Reset, Resize, RowInserted, RowRemoved, Remap) keep focus and anchor
 * on the same rows or set them to -1. The event calls return a SelectionOutcome telling the caller
 * whether to repaint, send "select" and scroll. FocusOn is the shared tail of the events that give
 * a row the focus.
 */
#include "ListSelection.h"

#include <algorithm>
#include <limits>

void ListSelection::Reset(int rowCount) {
    rowCount_ = std::max(rowCount, 0);
    selected_.Clear();
    focus_ = -1;
    anchor_ = -1;
}

void ListSelection::Resize(int rowCount) {
    rowCount_ = std::max(rowCount, 0);
    selected_.Remove(rowCount_, std::numeric_limits<int>::max() - 1);
    if (focus_ >= rowCount_) focus_ = -1;
    if (anchor_ >= rowCount_) anchor_ = -1;
}

void ListSelection::RowInserted(int row) {
    ++rowCount_;
    // Selected rows at or after row move down by one.
    selected_.ShiftFrom(row, 1);
    if (focus_ >= row) ++focus_;
    if (anchor_ >= row) ++anchor_;
}

void ListSelection::RowRemoved(int row) {
    if (!Valid(row)) return;
    // The row leaves the selection before the rows after it move up, so they close the gap. E.g.
    // with 2..6 selected, removing 4 gives 2..3 and 5..6, and the shift then merges these into
    // 2..5.
    selected_.Remove(row);
    selected_.ShiftFrom(row + 1, -1);
    --rowCount_;
    if (focus_ == row) focus_ = -1;
    else if (focus_ > row) --focus_;
    if (anchor_ == row) anchor_ = -1;
    else if (anchor_ > row) --anchor_;
}

void ListSelection::Remap(const std::vector<int>& newIndex) {
    // Rows at or past the end of newIndex drop out of the selection, and a focus or anchor outside
    // it becomes -1.
    IntervalSet moved;
    for (int row : selected_.Values())
        if (row < static_cast<int>(newIndex.size())) moved.Add(newIndex[static_cast<size_t>(row)]);
    selected_ = moved;
    auto map = [&](int row) { return row >= 0 && row < static_cast<int>(newIndex.size()) ? newIndex[static_cast<size_t>(row)] : -1; };
    focus_ = map(focus_);
    anchor_ = map(anchor_);
}

SelectionOutcome ListSelection::FocusOn(int row, bool notify) {
    SelectionOutcome outcome;
    // changed is always set, so every focus move repaints even when the selected rows stayed the
    // same.
    outcome.changed = true;
    outcome.notify = notify;
    outcome.notifyRow = row;
    outcome.ensureVisible = true;
    focus_ = row;
    return outcome;
}

SelectionOutcome ListSelection::Click(int row, bool ctrl, bool shift) {
    if (!Valid(row)) {
        SelectionOutcome outcome;
        if (single_) {
            // The last row stays selected: a single-selection list is never left empty by
            // a stray click.
            if (Valid(focus_) && !selected_.Contains(focus_)) {
                selected_.Add(focus_);
                outcome.changed = true;
            }
            return outcome;
        }
        // Ctrl on empty space keeps the selection but still drops the focus.
        if (!ctrl && !selected_.Empty()) {
            selected_.Clear();
            outcome.changed = true;
        }
        if (focus_ >= 0) {
            focus_ = -1;
            outcome.notify = true;
            outcome.notifyRow = -1;
            outcome.changed = true;
        }
        return outcome;
    }
    // In single style the modifiers are ignored: the click selects only the clicked row and makes
    // it the anchor.
    if (single_ || (!ctrl && !shift)) {
        selected_.Clear();
        selected_.Add(row);
        anchor_ = row;
        return FocusOn(row, true);
    }
    if (shift) {
        // Without a valid anchor the range is just the clicked row. Shift keeps the anchor, and
        // with Ctrl the range is added to the existing selection. E.g. with anchor 3, Shift-click
        // on 7 selects 3..7.
        if (!Valid(anchor_)) anchor_ = row;
        if (!ctrl) selected_.Clear();
        selected_.Add(std::min(anchor_, row), std::max(anchor_, row));
        return FocusOn(row, true);
    }
    // Ctrl alone toggles the row.
    if (selected_.Contains(row)) selected_.Remove(row);
    else selected_.Add(row);
    anchor_ = row;
    return FocusOn(row, true);
}

SelectionOutcome ListSelection::RightClick(int row, bool ctrl) {
    // Right-clicking the focused row again does nothing, not even a notification.
    if (!Valid(row) || row == focus_) return {};
    if (!ctrl || single_) selected_.Clear();
    selected_.Add(row);
    anchor_ = row;
    return FocusOn(row, true);
}

SelectionOutcome ListSelection::Key(ListKey key, bool ctrl, bool shift, int pageRows) {
    if (rowCount_ == 0) return {};
    const int page = std::max(pageRows, 1);
    // With no valid focus, Up, Down, PageUp and PageDown all land on row 0.
    const int from = Valid(focus_) ? focus_ : -1;
    int target = from;
    switch (key) {
        case ListKey::Up: target = from < 0 ? 0 : from - 1; break;
        case ListKey::Down: target = from < 0 ? 0 : from + 1; break;
        case ListKey::PageUp: target = from < 0 ? 0 : from - page; break;
        case ListKey::PageDown: target = from < 0 ? 0 : from + page; break;
        case ListKey::Home: target = 0; break;
        case ListKey::End: target = rowCount_ - 1; break;
        case ListKey::Space: {
            // Space toggles the row with Ctrl in multi style and otherwise selects the focused
            // row. It never moves the focus, so it asks only for a repaint.
            if (from < 0) return {};
            if (ctrl && !single_) {
                if (selected_.Contains(from)) selected_.Remove(from);
                else selected_.Add(from);
            } else {
                if (single_) selected_.Clear();
                selected_.Add(from);
            }
            anchor_ = from;
            SelectionOutcome outcome;
            outcome.changed = true;
            return outcome;
        }
    }
    // E.g. with focus 3, PageUp with 10 rows per page gives -7, which is clamped to 0.
    target = std::clamp(target, 0, rowCount_ - 1);
    const bool moved = target != from;
    if (single_ || (!ctrl && !shift)) {
        selected_.Clear();
        selected_.Add(target);
        anchor_ = target;
    } else if (shift) {
        if (!Valid(anchor_)) anchor_ = target;
        if (!ctrl) selected_.Clear();
        selected_.Add(std::min(anchor_, target), std::max(anchor_, target));
    }
    // Ctrl alone moves only the focus.
    SelectionOutcome outcome = FocusOn(target, moved);
    return outcome;
}

SelectionOutcome ListSelection::SelectAll() {
    // Single style never holds more than one row, so Select All is ignored there.
    if (rowCount_ == 0 || single_) return {};
    selected_.Clear();
    selected_.Add(0, rowCount_ - 1);
    SelectionOutcome outcome;
    outcome.changed = true;
    return outcome;
}

SelectionOutcome ListSelection::SelectRow(int row, bool notify) {
    if (!Valid(row)) return {};
    if (single_) selected_.Clear();
    selected_.Add(row);
    anchor_ = row;
    return FocusOn(row, notify);
}

SelectionOutcome ListSelection::SetSelected(int row, bool selected) {
    if (!Valid(row)) return {};
    if (selected) {
        if (single_) selected_.Clear();
        selected_.Add(row);
    } else {
        selected_.Remove(row);
    }
    SelectionOutcome outcome;
    outcome.changed = true;
    return outcome;
}

SelectionOutcome ListSelection::ClearSelection() {
    SelectionOutcome outcome;
    // changed is read before clearing, so clearing an empty selection asks for no repaint.
    outcome.changed = !selected_.Empty();
    selected_.Clear();
    return outcome;
}
