/*
 * Keeps one record per noted name of a multiply linked file, with a slice into a shared category
 * array. Append concatenates two note sets and shifts the other's slice offsets. CorrectTotals
 * sorts the names so names of one file sit together, and counts each file's names below every
 * item, in all and per category. It subtracts the repeated bytes from the totals and counters,
 * then frees the notes.
 */
#include "HardLinks.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "model/FolderCounters.h"

namespace {

// The item whose record holds a folder's own files: its pseudo item when it has one.
DItem* OwnFilesItem(DItem* folder) {
    // The folder's own files are recorded on its first child when that child is a pseudo item, so
    // counting starts there.
    DItem* first = folder->FirstChild();
    return first && first->IsPseudo() ? first : folder;
}

}  // namespace

void HardLinkNotes::Note(const FileIdentity& file, DItem* folder, std::uint64_t size, std::int64_t sizeOnDisk,
                         std::span<const CategoryId> categories) {
    // firstCategory is the size of categories_ before this name's categories are appended, so the
    // slice points at them.
    names_.push_back({file.device, file.inode, size, sizeOnDisk, folder, static_cast<std::uint32_t>(categories_.size()),
                      static_cast<std::uint32_t>(categories.size())});
    categories_.insert(categories_.end(), categories.begin(), categories.end());
}

void HardLinkNotes::Append(HardLinkNotes&& other) {
    // The other set's slices are shifted past the categories already held. With 5 held, a slice
    // starting at 2 now starts at 7.
    const auto offset = static_cast<std::uint32_t>(categories_.size());
    categories_.insert(categories_.end(), other.categories_.begin(), other.categories_.end());
    names_.reserve(names_.size() + other.names_.size());
    for (Name name : other.names_) {
        name.firstCategory += offset;
        names_.push_back(name);
    }
    other.Clear();
}

void HardLinkNotes::Clear() {
    names_.clear();
    // shrink_to_fit releases the buffers, so a finished or emptied set holds no memory.
    names_.shrink_to_fit();
    categories_.clear();
    categories_.shrink_to_fit();
}

int HardLinkNotes::CorrectTotals() {
    // Sorting by device then inode puts every name of one file next to the others. The sums below
    // do not depend on the order the names were noted in.
    std::sort(names_.begin(), names_.end(), [](const Name& a, const Name& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    });
    int corrected = 0;
    std::unordered_map<DItem*, std::int64_t> namesBelow;
    // Names of one file may fall into different categories ("a.txt" and "b.log"): each
    // category of an item counts the file once too.
    std::map<std::pair<DItem*, CategoryId>, std::int64_t> countedBelow;
    for (size_t begin = 0; begin < names_.size();) {
        size_t end = begin + 1;
        while (end < names_.size() && names_[end].device == names_[begin].device &&
               names_[end].inode == names_[begin].inode)
            ++end;
        // A file with one noted name was counted only once everywhere, so it needs no correction.
        if (end - begin >= 2) {
            // How many names of the file each item holds below it, in all and per category.
            namesBelow.clear();
            countedBelow.clear();
            for (size_t i = begin; i < end; ++i) {
                const Name& name = names_[i];
                // Each name counts once in its own-files item and in every ancestor up to the
                // root.
                for (DItem* item = OwnFilesItem(name.folder); item; item = item->Parent()) {
                    ++namesBelow[item];
                    for (std::uint32_t c = 0; c < name.categoryCount; ++c)
                        ++countedBelow[{item, categories_[name.firstCategory + c]}];
                }
            }
            const Name& file = names_[begin];
            for (const auto& [item, count] : namesBelow) {
                if (count < 2) continue;
                // An item holding 3 names of a 100-byte file counted 300 bytes. extra is 2, so 200
                // bytes come off and 100 remain.
                const std::int64_t extra = count - 1;
                EntryTotals totals = item->Totals();
                totals.size -= static_cast<std::uint64_t>(extra) * file.size;
                totals.sizeOnDisk -= extra * file.sizeOnDisk;
                item->SetTotals(totals);
                ++corrected;
            }
            for (const auto& [place, count] : countedBelow) {
                // Only items that have counters and hold two or more names of the file in this
                // category are corrected.
                DStatsRec* counters = count >= 2 ? place.first->Counters() : nullptr;
                if (!counters) continue;
                const CategoryId category = place.second;
                counters->SubtractSize(std::span(&category, 1), (count - 1) * static_cast<std::int64_t>(file.size));
            }
        }
        begin = end;
    }
    // The notes are consumed, so a second call corrects nothing.
    Clear();
    return corrected;
}
