/*
 * Keeps one ascending order per column and translates between shown indexes and row numbers. Reset
 * sets the row count and drops every order. Set installs an order only if it covers every row.
 * RowAt and IndexOf read a column's order forwards for a positive sort state and backwards for a
 * negative one.
 */
#include "views/folders/RowOrders.h"

#include <cstdlib>

void RowOrders::Reset(std::size_t count) {
    count_ = count;
    for (auto& order : orders_) order.clear();
}

int RowOrders::ColumnOf(int state) const {
    // State 3 gives column 2 and state -1 gives column 0. State 0, or a state past the columns,
    // falls back to column 0.
    const int column = std::abs(state) - 1;
    return column >= 0 && column < Columns() ? column : 0;
}

bool RowOrders::Has(int column) const {
    if (column < 0 || column >= Columns()) return false;
    // With no rows, every column counts as ordered, so an empty list never waits for a sort.
    return count_ == 0 || orders_[static_cast<std::size_t>(column)].size() == count_;
}

bool RowOrders::Set(int column, std::vector<std::uint32_t> order) {
    if (column < 0 || column >= Columns() || order.size() != count_) return false;
    orders_[static_cast<std::size_t>(column)] = std::move(order);
    return true;
}

int RowOrders::RowAt(int index, int state) const {
    const int column = ColumnOf(state);
    if (index < 0 || static_cast<std::size_t>(index) >= count_ || !Has(column)) return -1;
    const auto& order = orders_[static_cast<std::size_t>(column)];
    // Descending reads from the end: with 5 rows, index 0 under state -2 reads position 4 of
    // column 1's order.
    const std::size_t position = state < 0 ? count_ - 1 - static_cast<std::size_t>(index) : static_cast<std::size_t>(index);
    return static_cast<int>(order[position]);
}

int RowOrders::IndexOf(int row, int state) const {
    const int column = ColumnOf(state);
    if (row < 0 || static_cast<std::size_t>(row) >= count_ || !Has(column)) return -1;
    const auto& order = orders_[static_cast<std::size_t>(column)];
    // Only the index-to-row direction is stored, so this is a linear search over the order.
    for (std::size_t position = 0; position < count_; ++position) {
        if (order[position] != static_cast<std::uint32_t>(row)) continue;
        return static_cast<int>(state < 0 ? count_ - 1 - position : position);
    }
    return -1;
}
