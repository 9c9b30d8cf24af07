/*
 * Implements DStatsRec, a per-folder array of category counters sorted by id. The array lives in
 * one malloc'ed block: capacity counters first, then capacity ids. Lookups use LowerBound's binary
 * search, Slot finds or inserts an entry, InsertAt grows the block, and Reallocate is the one
 * place the block changes. Every add keeps the ids sorted, which the searches and the merge in
 * AddAll rely on.
 */
#include "FolderCounters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "model/DItem.h"

// The entries are plain numbers: they are moved with memmove and kept in malloc'ed blocks.
static_assert(std::is_trivially_copyable_v<CategoryCounter>);

DStatsRec::~DStatsRec() { std::free(counters_); }

// Counters() is reached through a const_cast, so a const item still yields a writable record.
DStatsRec* DStatsRec::Of(const DItem* item) { return item ? const_cast<DItem*>(item)->Counters() : nullptr; }

DStatsRec& DStatsRec::Ensure(DItem* item) { return item->EnsureCounters(); }

CategoryCounter DStatsRec::Get(CategoryId id) const {
    const CategoryCounter* counter = Find(id);
    return counter ? *counter : CategoryCounter{};
}

std::uint32_t DStatsRec::LowerBound(CategoryId id) const {
    const CategoryId* ids = Ids();
    std::uint32_t low = 0, high = size_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (ids[middle] < id) low = middle + 1;
        else high = middle;
    }
    return low;
}

const CategoryCounter* DStatsRec::Find(CategoryId id) const {
    const std::uint32_t at = LowerBound(id);
    return (at < size_ && Ids()[at] == id) ? &counters_[at] : nullptr;
}

// The ids start right after capacity counters, so a new capacity also moves the ids. Each array is
// therefore copied to its own new place. Capacity 0 frees the block and leaves counters_ null.
// Shrinking below size_ drops the last entries.
void DStatsRec::Reallocate(std::uint32_t capacity) {
    if (capacity == capacity_) return;
    CategoryCounter* grown = nullptr;
    if (capacity > 0) {
        grown = static_cast<CategoryCounter*>(std::malloc(capacity * (sizeof(CategoryCounter) + sizeof(CategoryId))));
        if (!grown) throw std::bad_alloc();
        const std::uint32_t kept = std::min(size_, capacity);
        if (kept > 0) {
            std::memcpy(static_cast<void*>(grown), counters_, kept * sizeof(CategoryCounter));
            std::memcpy(reinterpret_cast<CategoryId*>(grown + capacity), Ids(), kept * sizeof(CategoryId));
        }
    }
    std::free(counters_);
    counters_ = grown;
    capacity_ = capacity;
    if (size_ > capacity) size_ = capacity;
}

CategoryCounter& DStatsRec::InsertAt(std::uint32_t index, CategoryId id) {
    // Growth is by about half: 0 to 4, then 7, 11, 17 and so on. Ids() is read after this call,
    // because the ids move with the block.
    if (size_ == capacity_) Reallocate(capacity_ == 0 ? 4 : capacity_ + capacity_ / 2 + 1);
    CategoryId* ids = Ids();
    std::memmove(static_cast<void*>(counters_ + index + 1), counters_ + index, (size_ - index) * sizeof(CategoryCounter));
    std::memmove(ids + index + 1, ids + index, (size_ - index) * sizeof(CategoryId));
    ++size_;
    ids[index] = id;
    counters_[index] = CategoryCounter{};
    return counters_[index];
}

CategoryCounter& DStatsRec::Slot(CategoryId id) {
    const std::uint32_t at = LowerBound(id);
    if (at < size_ && Ids()[at] == id) return counters_[at];
    return InsertAt(at, id);
}

void DStatsRec::AddFile(std::span<CategoryId> ids, std::int64_t fileSize, std::int64_t fileTime) {
    // A file is in a dozen categories at most: insertion sort is the cheapest order.
    for (size_t i = 1; i < ids.size(); ++i)
        for (size_t j = i; j > 0 && ids[j] < ids[j - 1]; --j) std::swap(ids[j], ids[j - 1]);
    // With the ids sorted, at only moves forward, so one walk over the entries serves every id.
    // InsertAt leaves at pointing at the new entry.
    std::uint32_t at = 0;
    for (CategoryId id : ids) {
        while (at < size_ && Ids()[at] < id) ++at;
        if (at == size_ || Ids()[at] != id) InsertAt(at, id);
        counters_[at].AddFile(fileSize, fileTime);  // at stays: an id given twice counts twice
    }
}

void DStatsRec::AddAll(const DStatsRec& other) {
    if (other.size_ == 0) return;
    const CategoryId* theirIds = other.Ids();
    // Both arrays are sorted by id: count the union first.
    std::uint32_t unionSize = size_;
    {
        const CategoryId* ids = Ids();
        for (std::uint32_t mine = 0, theirs = 0; theirs < other.size_; ++theirs) {
            while (mine < size_ && ids[mine] < theirIds[theirs]) ++mine;
            if (mine == size_ || ids[mine] != theirIds[theirs]) ++unionSize;
        }
    }
    if (unionSize == size_) {
        // Every category is here already (the usual case once a folder has merged a few
        // subfolders): add in place.
        const CategoryId* ids = Ids();
        std::uint32_t slot = 0;
        for (std::uint32_t theirs = 0; theirs < other.size_; ++theirs) {
            while (ids[slot] < theirIds[theirs]) ++slot;
            counters_[slot].Add(other.counters_[theirs]);
        }
        return;
    }
    // Merge from the back into arrays grown to the union's size, so nothing moves twice.
    if (capacity_ < unionSize) Reallocate(unionSize);
    CategoryId* ids = Ids();
    std::int64_t mine = static_cast<std::int64_t>(size_) - 1;
    std::int64_t theirs = static_cast<std::int64_t>(other.size_) - 1;
    // Writing from the top never overwrites an unread entry of this record, because out is always
    // at least mine. Example: ids {2,5} here and {3,5} in other give a union of 3. out 2 gets 5
    // with both counters summed, out 1 gets 3 from other, and out 0 gets 2.
    for (std::int64_t out = static_cast<std::int64_t>(unionSize) - 1; out >= 0; --out) {
        if (theirs < 0 || (mine >= 0 && ids[mine] > theirIds[theirs])) {
            ids[out] = ids[mine];
            counters_[out] = counters_[mine--];
        } else if (mine < 0 || theirIds[theirs] > ids[mine]) {
            ids[out] = theirIds[theirs];
            counters_[out] = other.counters_[theirs--];
        } else {
            CategoryCounter sum = counters_[mine--];
            sum.Add(other.counters_[theirs]);
            ids[out] = theirIds[theirs--];
            counters_[out] = sum;
        }
    }
    size_ = unionSize;
}

void DStatsRec::SubtractSize(std::span<const CategoryId> ids, std::int64_t size) {
    for (CategoryId id : ids) {
        const std::uint32_t at = LowerBound(id);
        if (at < size_ && Ids()[at] == id) counters_[at].size -= size;
    }
}

void DStatsRec::Clear() {
    // size_ goes to 0 first, so Reallocate copies nothing before it frees the block.
    size_ = 0;
    Reallocate(0);
}

void DStatsRec::TakeAll(DStatsRec& other) {
    if (size_ == 0) {
        // Swapping hands other's block over without copying. other is left with this record's old,
        // empty block, which Clear then frees.
        std::swap(counters_, other.counters_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    } else {
        // Assigning through Slot replaces an existing counter rather than adding to it.
        for (std::uint32_t i = 0; i < other.size_; ++i) Slot(other.Ids()[i]) = other.counters_[i];
    }
    ShrinkToFit();
    other.Clear();
}

void DStatsRec::ShrinkToFit() { Reallocate(size_); }

std::vector<std::pair<std::string_view, CategoryCounter>> DStatsRec::InKeyOrder() const {
    std::vector<std::pair<std::string_view, CategoryCounter>> out;
    out.reserve(size_);
    for (std::uint32_t i = 0; i < size_; ++i) out.emplace_back(CategoryKeys::KeyOf(Ids()[i]), counters_[i]);
    // Entries are stored by id, so a copy is re-sorted by the key views from CategoryKeys::KeyOf.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Counts capacity, not size, so spare room left by growth is included until ShrinkToFit.
size_t DStatsRec::MemoryBytes() const { return capacity_ * (sizeof(CategoryCounter) + sizeof(CategoryId)); }
