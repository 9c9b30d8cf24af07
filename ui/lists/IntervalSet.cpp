/*
 * Keeps a set of integer rows as a map from each interval's first row to its last, plus a running
 * row count so Count() needs no walk. Add first removes whatever already lies in its range, then
 * swallows a neighbour ending just before or starting just after it, so intervals never overlap or
 * touch. Remove trims or splits the intervals it meets, Contains and First read the map directly,
 * Values expands it, and ShiftFrom rebuilds the map through Add.
 */
#include "IntervalSet.h"

#include <algorithm>
#include <iterator>

void IntervalSet::Clear() {
    ranges_.clear();
    count_ = 0;
}

void IntervalSet::Add(int first, int last) {
    if (last < first) return;
    // Removing first keeps count_ right: rows already present are subtracted once and the whole
    // range is added back at the end. E.g. {3..5} plus Add(4, 8): Remove leaves {3..3} with count
    // 1, and 3 ends at first - 1, so the result is 3..8 with count 6.
    Remove(first, last);
    // Merge with a neighbour that ends right before first or starts right after last.
    auto next = ranges_.lower_bound(first);
    if (next != ranges_.begin()) {
        auto previous = std::prev(next);
        if (previous->second == first - 1) {
            first = previous->first;
            count_ -= previous->second - previous->first + 1;
            ranges_.erase(previous);
        }
    }
    // After Remove no interval starts inside first..last, so the only right-hand merge candidate
    // is the first interval starting at or after first.
    next = ranges_.lower_bound(first);
    if (next != ranges_.end() && next->first == last + 1) {
        last = next->second;
        count_ -= next->second - next->first + 1;
        ranges_.erase(next);
    }
    ranges_[first] = last;
    count_ += static_cast<std::int64_t>(last) - first + 1;
}

void IntervalSet::Remove(int first, int last) {
    if (last < first || ranges_.empty()) return;
    // Start at the interval that may hold first.
    auto it = ranges_.upper_bound(first);
    if (it != ranges_.begin()) --it;
    while (it != ranges_.end() && it->first <= last) {
        const int start = it->first;
        const int end = it->second;
        if (end < first) {
            ++it;
            continue;
        }
        it = ranges_.erase(it);
        count_ -= static_cast<std::int64_t>(end) - start + 1;
        // The part before first survives as start..first-1. E.g. removing 4..6 from 2..9 keeps
        // 2..3 and 7..9, and count goes 8 → 0 → 2 → 5.
        if (start < first) {
            ranges_[start] = first - 1;
            count_ += static_cast<std::int64_t>(first) - start;
        }
        if (end > last) {
            ranges_[last + 1] = end;
            count_ += static_cast<std::int64_t>(end) - last;
            // The remainder starts after last, so no later interval can overlap the range.
            break;
        }
    }
}

bool IntervalSet::Contains(int row) const {
    auto it = ranges_.upper_bound(row);
    if (it == ranges_.begin()) return false;
    --it;
    return row <= it->second;
}

int IntervalSet::First() const { return ranges_.empty() ? -1 : ranges_.begin()->first; }

std::vector<int> IntervalSet::Values() const {
    std::vector<int> values;
    values.reserve(static_cast<size_t>(count_));
    for (const auto& [first, last] : ranges_)
        for (int row = first; row <= last; ++row) values.push_back(row);
    return values;
}

void IntervalSet::ShiftFrom(int from, int delta) {
    if (delta == 0 || ranges_.empty()) return;
    // Every interval is re-added through Add, so pieces that meet after a negative shift merge and
    // count_ is rebuilt from zero.
    std::map<int, int> old;
    old.swap(ranges_);
    count_ = 0;
    for (const auto& [start, last] : old) {
        int first = start;
        if (last < from) {
            Add(first, last);
            continue;
        }
        if (first < from) {
            Add(first, from - 1);
            first = from;
        }
        // Rows below 0 are cut off. E.g. 2..5 shifted by -4 becomes 0..1.
        const int newFirst = std::max(first + delta, 0);
        const int newLast = last + delta;
        if (newLast >= newFirst) Add(newFirst, newLast);
    }
}
