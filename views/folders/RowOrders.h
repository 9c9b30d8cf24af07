#pragma once
// The orders of an owner-data list's rows, one per column, as the view reads them: a signed
// sort state (1-based column, negative for descending) reads its column's order forwards or
// backwards, so each column is sorted once, ascending, and serves both directions.
//
// Orders are computed off the interface thread (SortRowNumbers) and handed to the view,
// which keeps them here until its rows are rebuilt. Interface thread only.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <vector>

#include "ui/lists/DCSortKeys.h"

class RowOrders {
public:
    explicit RowOrders(int columns) : orders_(static_cast<std::size_t>(columns)) {}

    // A new set of count rows: every order is forgotten.
    void Reset(std::size_t count);
    std::size_t Count() const { return count_; }
    int Columns() const { return static_cast<int>(orders_.size()); }

    // The 0-based column of a sort state; 0 for a state outside the columns.
    int ColumnOf(int state) const;
    bool Has(int column) const;
    // Takes the order of column (order[i] is the row number shown at ascending index i);
    // an order that does not cover every row is refused.
    bool Set(int column, std::vector<std::uint32_t> order);

    // The row number shown at index under state; -1 when the index is out of range or the
    // state's column has no order yet.
    int RowAt(int index, int state) const;
    // The index that shows row under state, or -1.
    int IndexOf(int row, int state) const;

private:
    std::size_t count_ = 0;
    std::vector<std::vector<std::uint32_t>> orders_;  // empty: not known yet
};

// Row numbers 0..count-1 ordered by compare (negative, 0 or positive, as row a comes before,
// with or after row b); rows it ranks equal keep their numbers' order, so the result is the
// same as a stable sort's and the order is total. Empty when stop was set on the way (it is
// polled every few thousand comparisons).
template <typename Compare>
std::vector<std::uint32_t> SortRowNumbers(std::size_t count, Compare compare, const std::atomic<bool>* stop) {
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    unsigned tick = 0;
    auto less = [&](std::uint32_t a, std::uint32_t b) {
        if (stop && (++tick & 0x3FFF) == 0 && stop->load()) throw DCSortStopped{};
        const int result = compare(a, b);
        return result != 0 ? result < 0 : a < b;
    };
    try {
        std::sort(order.begin(), order.end(), less);
    } catch (const DCSortStopped&) {
        return {};
    }
    if (stop && stop->load()) return {};
    return order;
}
