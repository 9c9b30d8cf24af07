#pragma once
// The statistics counters of one folder item: for every category a file of the folder (or,
// after merging, of its subtree) belongs to, the number of files, their summed size and
// their latest modification time.
//
// The three counter records a folder has conceptually ("stats.nobj", "stats.size",
// "stats.time") live together in this one compact array held in place by the item
// (DItem::Counters). Entries are kept sorted by category id: a folder with files in 20
// categories costs 560 bytes, and adding a file to a category it already has does not
// allocate. A missing category reads as zero everywhere.
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CategoryKeys.h"

class DItem;

struct CategoryCounter {
    std::int64_t files = 0;
    std::int64_t size = 0;
    std::int64_t time = 0;  // latest modification time, local 100-ns units since 1601

    // One more file: count and size add up, the time is the later one.
    void AddFile(std::int64_t fileSize, std::int64_t fileTime) {
        ++files;
        size += fileSize;
        if (fileTime > time) time = fileTime;
    }
    // Another counter of the same category (a subfolder's): the same rule.
    void Add(const CategoryCounter& other) {
        files += other.files;
        size += other.size;
        if (other.time > time) time = other.time;
    }
    bool operator==(const CategoryCounter&) const = default;
};

class DStatsRec final {
public:
    DStatsRec() = default;
    DStatsRec(const DStatsRec&) = delete;
    DStatsRec& operator=(const DStatsRec&) = delete;
    ~DStatsRec();

    // The counters of an item, or null when it has none.
    static DStatsRec* Of(const DItem* item);
    // The counters of an item, created (empty) when missing.
    static DStatsRec& Ensure(DItem* item);

    // Zeros for a category the folder has no files of.
    CategoryCounter Get(CategoryId id) const;
    const CategoryCounter* Find(CategoryId id) const;
    bool Has(CategoryId id) const { return Find(id) != nullptr; }

    void AddFile(CategoryId id, std::int64_t fileSize, std::int64_t fileTime) {
        Slot(id).AddFile(fileSize, fileTime);
    }
    // One file into several categories at once (ids in any order): one pass over the entries
    // instead of one search per category. The ids are sorted in place.
    void AddFile(std::span<CategoryId> ids, std::int64_t fileSize, std::int64_t fileTime);
    void Add(CategoryId id, const CategoryCounter& counter) { Slot(id).Add(counter); }
    void Set(CategoryId id, const CategoryCounter& counter) { Slot(id) = counter; }
    // Adds every category of other (a subfolder's counters) into this one.
    void AddAll(const DStatsRec& other);
    // Takes size away from the categories ids (those this record has): a file counted more
    // than once whose bytes must count once. Counts and times stay.
    void SubtractSize(std::span<const CategoryId> ids, std::int64_t size);

    void Clear();
    // Sets this record's counters of every category other has, then empties other. Into an
    // empty record the entries move without copying (a folder's own files into its pseudo
    // item).
    void TakeAll(DStatsRec& other);
    // Gives back spare capacity; called when a folder's counters are complete.
    void ShrinkToFit();

    int Count() const { return static_cast<int>(size_); }
    CategoryId IdAt(int index) const { return Ids()[index]; }
    const CategoryCounter& CounterAt(int index) const { return counters_[index]; }
    // The categories with their keys, ordered by key text (plain byte order).
    std::vector<std::pair<std::string_view, CategoryCounter>> InKeyOrder() const;

    // Heap bytes this record's entries occupy (the record itself lives in its item).
    size_t MemoryBytes() const;

private:
    CategoryCounter& Slot(CategoryId id);
    // Index of the first entry whose id is not below id.
    std::uint32_t LowerBound(CategoryId id) const;
    // Makes room for one entry at index (the entries from there move up by one).
    CategoryCounter& InsertAt(std::uint32_t index, CategoryId id);
    void Reallocate(std::uint32_t capacity);
    // The ids sit in the same block, after the counters (no padding between an id and its
    // counter: 28 bytes an entry instead of 32).
    CategoryId* Ids() { return reinterpret_cast<CategoryId*>(counters_ + capacity_); }
    const CategoryId* Ids() const { return reinterpret_cast<const CategoryId*>(counters_ + capacity_); }

    // A sorted array of its own rather than a vector: the record sits in every folder item,
    // and two 32-bit counts keep it at 16 bytes.
    CategoryCounter* counters_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};
