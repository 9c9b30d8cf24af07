#pragma once
// The statistics counters of one folder item: for every category a file of the folder (or,
// after merging, of its subtree) belongs to, the number of files, their summed size and
// their latest modification time.
//
// The three counter records a folder has conceptually ("stats.nobj", "stats.size",
// "stats.time") live together in this one compact object, attached to the item in
// attachment slot kStatsSlot and released with the item. Entries are kept sorted by
// category id in one vector: a folder with files in 20 categories costs about 700 bytes,
// and adding a file to a category it already has does not allocate. A missing category
// reads as zero everywhere.
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Props.h"
#include "model/DItem.h"
#include "stats/CategoryKeys.h"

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

class DStatsRec final : public UBaseObject {
public:
    // The item attachment slot that holds a folder's statistics counters.
    static constexpr int kStatsSlot = 0;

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

    void Clear();
    // Sets this record's counters of every category other has, then empties other. Into an
    // empty record the entries move without copying (a folder's own files into its pseudo
    // item).
    void TakeAll(DStatsRec& other);
    // Gives back spare capacity; called when a folder's counters are complete.
    void ShrinkToFit();

    int Count() const { return static_cast<int>(entries_.size()); }
    CategoryId IdAt(int index) const { return entries_[static_cast<size_t>(index)].id; }
    const CategoryCounter& CounterAt(int index) const { return entries_[static_cast<size_t>(index)].counter; }
    // The categories with their keys, ordered by key text (plain byte order).
    std::vector<std::pair<std::string_view, CategoryCounter>> InKeyOrder() const;

    // Heap and object bytes this record occupies.
    size_t MemoryBytes() const;

private:
    struct Entry {
        CategoryId id;
        CategoryCounter counter;
    };

    CategoryCounter& Slot(CategoryId id);

    std::vector<Entry> entries_;  // sorted by id
};

// The plain operations on folder counters.

// Adds one file to the folder's counters of a category (created when missing).
void CountFile(DItem* folder, CategoryId id, const EntryRecord& file);
void CountFile(DItem* folder, std::string_view key, const EntryRecord& file);

// Sets (does not add) the destination's counters of every category the source has, creating
// the destination's record when missing; with clearSource the source's counters are emptied
// afterwards (the scanner moves a folder's own files into its pseudo item this way). Answers
// the number of categories copied; 0 when an item is missing or the source has no record.
int CopyCounters(DItem* source, DItem* destination, bool clearSource);
