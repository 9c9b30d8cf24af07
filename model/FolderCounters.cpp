#include "FolderCounters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "model/DItem.h"

// The entries are plain numbers: they are moved with memmove and kept in malloc'ed blocks.
static_assert(std::is_trivially_copyable_v<CategoryCounter>);

DStatsRec::~DStatsRec() { std::free(data_); }

DStatsRec* DStatsRec::Of(const DItem* item) { return item ? const_cast<DItem*>(item)->Counters() : nullptr; }

DStatsRec& DStatsRec::Ensure(DItem* item) { return item->EnsureCounters(); }

CategoryCounter DStatsRec::Get(CategoryId id) const {
    const CategoryCounter* counter = Find(id);
    return counter ? *counter : CategoryCounter{};
}

std::uint32_t DStatsRec::LowerBound(CategoryId id) const {
    std::uint32_t low = 0, high = size_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (data_[middle].id < id) low = middle + 1;
        else high = middle;
    }
    return low;
}

const CategoryCounter* DStatsRec::Find(CategoryId id) const {
    const std::uint32_t at = LowerBound(id);
    return (at < size_ && data_[at].id == id) ? &data_[at].counter : nullptr;
}

void DStatsRec::Reallocate(std::uint32_t capacity) {
    if (capacity == 0) {
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        return;
    }
    void* grown = std::realloc(data_, capacity * sizeof(Entry));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<Entry*>(grown);
    capacity_ = capacity;
}

DStatsRec::Entry& DStatsRec::InsertAt(std::uint32_t index, CategoryId id) {
    if (size_ == capacity_) Reallocate(capacity_ == 0 ? 4 : capacity_ + capacity_ / 2 + 1);
    std::memmove(static_cast<void*>(data_ + index + 1), data_ + index, (size_ - index) * sizeof(Entry));
    ++size_;
    data_[index] = Entry{id, {}};
    return data_[index];
}

CategoryCounter& DStatsRec::Slot(CategoryId id) {
    const std::uint32_t at = LowerBound(id);
    if (at < size_ && data_[at].id == id) return data_[at].counter;
    return InsertAt(at, id).counter;
}

void DStatsRec::AddFile(std::span<CategoryId> ids, std::int64_t fileSize, std::int64_t fileTime) {
    // A file is in a dozen categories at most: insertion sort is the cheapest order.
    for (size_t i = 1; i < ids.size(); ++i)
        for (size_t j = i; j > 0 && ids[j] < ids[j - 1]; --j) std::swap(ids[j], ids[j - 1]);
    std::uint32_t at = 0;
    for (CategoryId id : ids) {
        while (at < size_ && data_[at].id < id) ++at;
        if (at == size_ || data_[at].id != id) InsertAt(at, id);
        data_[at].counter.AddFile(fileSize, fileTime);  // at stays: an id given twice counts twice
    }
}

void DStatsRec::AddAll(const DStatsRec& other) {
    if (other.size_ == 0) return;
    // Both arrays are sorted by id: count the union first.
    std::uint32_t unionSize = size_;
    for (std::uint32_t mine = 0, theirs = 0; theirs < other.size_; ++theirs) {
        while (mine < size_ && data_[mine].id < other.data_[theirs].id) ++mine;
        if (mine == size_ || data_[mine].id != other.data_[theirs].id) ++unionSize;
    }
    if (unionSize == size_) {
        // Every category is here already (the usual case once a folder has merged a few
        // subfolders): add in place.
        std::uint32_t slot = 0;
        for (std::uint32_t theirs = 0; theirs < other.size_; ++theirs) {
            while (data_[slot].id < other.data_[theirs].id) ++slot;
            data_[slot].counter.Add(other.data_[theirs].counter);
        }
        return;
    }
    // Merge from the back into an array grown to the union's size, so nothing is copied twice.
    if (capacity_ < unionSize) Reallocate(unionSize);
    std::int64_t mine = static_cast<std::int64_t>(size_) - 1;
    std::int64_t theirs = static_cast<std::int64_t>(other.size_) - 1;
    for (std::int64_t out = static_cast<std::int64_t>(unionSize) - 1; out >= 0; --out) {
        if (theirs < 0 || (mine >= 0 && data_[mine].id > other.data_[theirs].id)) {
            data_[out] = data_[mine--];
        } else if (mine < 0 || other.data_[theirs].id > data_[mine].id) {
            data_[out] = other.data_[theirs--];
        } else {
            Entry sum = data_[mine--];
            sum.counter.Add(other.data_[theirs--].counter);
            data_[out] = sum;
        }
    }
    size_ = unionSize;
}

void DStatsRec::SubtractSize(std::span<const CategoryId> ids, std::int64_t size) {
    for (CategoryId id : ids) {
        const std::uint32_t at = LowerBound(id);
        if (at < size_ && data_[at].id == id) data_[at].counter.size -= size;
    }
}

void DStatsRec::Clear() {
    Reallocate(0);
    size_ = 0;
}

void DStatsRec::TakeAll(DStatsRec& other) {
    if (size_ == 0) {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    } else {
        for (std::uint32_t i = 0; i < other.size_; ++i) Slot(other.data_[i].id) = other.data_[i].counter;
    }
    ShrinkToFit();
    other.Clear();
}

void DStatsRec::ShrinkToFit() {
    if (capacity_ != size_) Reallocate(size_);
}

std::vector<std::pair<std::string_view, CategoryCounter>> DStatsRec::InKeyOrder() const {
    std::vector<std::pair<std::string_view, CategoryCounter>> out;
    out.reserve(size_);
    for (std::uint32_t i = 0; i < size_; ++i) out.emplace_back(CategoryKeys::KeyOf(data_[i].id), data_[i].counter);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

size_t DStatsRec::MemoryBytes() const { return capacity_ * sizeof(Entry); }
