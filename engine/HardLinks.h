#pragma once
// Files with more than one name (hard links) count their bytes once in every folder total
// that holds two or more of their names, and once in the report's total, as du and ncdu
// count them; the file count still counts names, as find does.
//
// The scanner notes every name of such a file as it lists it, with the folder it was found
// in and the statistics categories it was counted into. Once the tree is complete (totals
// computed, counters merged) the notes take the bytes counted more than once out of every
// folder that holds two or more names of one file, and out of its counters. The result does
// not depend on the order the names were met in, so both processing modes and every run
// agree. Only files with more than one link cost memory.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/DFileSystem.h"
#include "model/CategoryKeys.h"
#include "model/DItem.h"

class HardLinkNotes {
public:
    // One name of a file that has more than one (file.links > 1), listed in folder (the
    // folder's item) and counted into categories.
    void Note(const FileIdentity& file, DItem* folder, std::uint64_t size, std::int64_t sizeOnDisk,
              std::span<const CategoryId> categories);
    // Takes every note of other.
    void Append(HardLinkNotes&& other);
    void Clear();
    bool Empty() const { return names_.empty(); }

    // Takes the bytes counted more than once out of the totals and counters of every item
    // that holds two or more names of one file: the item holding the folder's own files
    // (its pseudo item, when it has one) and every item above it. Every noted folder must
    // still be in its tree. Answers the number of items corrected.
    int CorrectTotals();

private:
    struct Name {
        std::uint64_t device;
        std::uint64_t inode;
        std::uint64_t size;
        std::int64_t sizeOnDisk;
        DItem* folder;
        std::uint32_t firstCategory;  // in categories_
        std::uint32_t categoryCount;
    };

    std::vector<Name> names_;
    std::vector<CategoryId> categories_;
};
