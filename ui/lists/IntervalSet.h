#pragma once
// A set of row numbers kept as disjoint closed intervals, so selecting all of a million rows
// costs one entry. No window system involved.
#include <cstdint>
#include <map>
#include <vector>

class IntervalSet {
public:
    void Clear();
    // Adds or removes the rows first..last (nothing when last < first).
    void Add(int first, int last);
    void Remove(int first, int last);
    void Add(int row) { Add(row, row); }
    void Remove(int row) { Remove(row, row); }
    bool Contains(int row) const;
    // Moves every row >= from by delta (rows pushed below 0 are dropped).
    void ShiftFrom(int from, int delta);
    bool Empty() const { return ranges_.empty(); }
    std::int64_t Count() const { return count_; }
    // The smallest row, or -1 when empty.
    int First() const;
    // Every row in ascending order.
    std::vector<int> Values() const;
    // first -> last, ascending, neither overlapping nor touching.
    const std::map<int, int>& Ranges() const { return ranges_; }

private:
    std::map<int, int> ranges_;
    std::int64_t count_ = 0;
};
