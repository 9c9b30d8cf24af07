#include "DStatsRec.h"

#include <algorithm>

DStatsRec* DStatsRec::Of(const DItem* item) {
    if (!item) return nullptr;
    return dynamic_cast<DStatsRec*>(item->Attachment(kStatsSlot));
}

DStatsRec& DStatsRec::Ensure(DItem* item) {
    if (DStatsRec* existing = Of(item)) return *existing;
    auto created = std::make_unique<DStatsRec>();
    DStatsRec& record = *created;
    item->SetAttachment(kStatsSlot, std::move(created));
    return record;
}

CategoryCounter DStatsRec::Get(CategoryId id) const {
    const CategoryCounter* counter = Find(id);
    return counter ? *counter : CategoryCounter{};
}

const CategoryCounter* DStatsRec::Find(CategoryId id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& entry, CategoryId wanted) { return entry.id < wanted; });
    return (it != entries_.end() && it->id == id) ? &it->counter : nullptr;
}

CategoryCounter& DStatsRec::Slot(CategoryId id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& entry, CategoryId wanted) { return entry.id < wanted; });
    if (it != entries_.end() && it->id == id) return it->counter;
    return entries_.insert(it, Entry{id, {}})->counter;
}

void DStatsRec::AddFile(std::span<CategoryId> ids, std::int64_t fileSize, std::int64_t fileTime) {
    // A file is in a dozen categories at most: insertion sort is the cheapest order.
    for (size_t i = 1; i < ids.size(); ++i)
        for (size_t j = i; j > 0 && ids[j] < ids[j - 1]; --j) std::swap(ids[j], ids[j - 1]);
    auto it = entries_.begin();
    for (CategoryId id : ids) {
        while (it != entries_.end() && it->id < id) ++it;
        if (it == entries_.end() || it->id != id) it = entries_.insert(it, Entry{id, {}});
        it->counter.AddFile(fileSize, fileTime);  // it stays: an id given twice counts twice
    }
}

void DStatsRec::AddAll(const DStatsRec& other) {
    if (other.entries_.empty()) return;
    // Both lists are sorted by id: one merge pass into an exactly sized result.
    size_t unionSize = entries_.size();
    {
        auto mine = entries_.begin();
        for (const Entry& theirs : other.entries_) {
            while (mine != entries_.end() && mine->id < theirs.id) ++mine;
            if (mine == entries_.end() || mine->id != theirs.id) ++unionSize;
        }
    }
    if (unionSize == entries_.size()) {
        // Every category is here already (the usual case once a folder has merged a few
        // subfolders): add in place.
        auto slot = entries_.begin();
        for (const Entry& entry : other.entries_) {
            while (slot->id < entry.id) ++slot;
            slot->counter.Add(entry.counter);
        }
        return;
    }
    std::vector<Entry> merged;
    merged.reserve(unionSize);
    auto mine = entries_.begin();
    auto theirs = other.entries_.begin();
    while (mine != entries_.end() || theirs != other.entries_.end()) {
        if (theirs == other.entries_.end() || (mine != entries_.end() && mine->id < theirs->id)) {
            merged.push_back(*mine++);
        } else if (mine == entries_.end() || theirs->id < mine->id) {
            merged.push_back(*theirs++);
        } else {
            Entry sum = *mine++;
            sum.counter.Add((theirs++)->counter);
            merged.push_back(sum);
        }
    }
    entries_.swap(merged);
}

void DStatsRec::Clear() {
    entries_.clear();
    entries_.shrink_to_fit();
}

void DStatsRec::TakeAll(DStatsRec& other) {
    if (entries_.empty()) {
        entries_.swap(other.entries_);
    } else {
        for (const Entry& entry : other.entries_) Slot(entry.id) = entry.counter;
    }
    ShrinkToFit();
    other.Clear();
}

void DStatsRec::ShrinkToFit() {
    entries_.shrink_to_fit();
}

std::vector<std::pair<std::string_view, CategoryCounter>> DStatsRec::InKeyOrder() const {
    std::vector<std::pair<std::string_view, CategoryCounter>> out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.emplace_back(CategoryKeys::KeyOf(entry.id), entry.counter);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

size_t DStatsRec::MemoryBytes() const {
    return sizeof(*this) + entries_.capacity() * sizeof(Entry);
}

void CountFile(DItem* folder, CategoryId id, const EntryRecord& file) {
    if (!folder) return;
    DStatsRec::Ensure(folder).AddFile(id, static_cast<std::int64_t>(file.size), file.modified);
}

void CountFile(DItem* folder, std::string_view key, const EntryRecord& file) {
    CountFile(folder, CategoryKeys::Intern(key), file);
}

int CopyCounters(DItem* source, DItem* destination, bool clearSource) {
    if (!source || !destination || source == destination) return 0;
    DStatsRec* from = DStatsRec::Of(source);
    if (!from) return 0;
    DStatsRec& to = DStatsRec::Ensure(destination);
    const int copied = from->Count();
    if (clearSource) {
        to.TakeAll(*from);
        return copied;
    }
    for (int i = 0; i < copied; ++i) to.Set(from->IdAt(i), from->CounterAt(i));
    to.ShrinkToFit();
    return copied;
}
