/*
 * Turns sorted duplicate candidates into result lists: groups of equal files and the folders
 * holding them. Sorting makes equal candidates neighbours. CollapseNamesOfOneFile folds extra
 * names of one file into a single record. BuildDuplicateList hands over every record that equals a
 * neighbour to results.duplicates. BuildGroups and BuildFolderList then keep raw pointers into
 * that list, so they run after it is filled, and the records must outlive them.
 */
#include "dups/DupsLists.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "dups/GroupingKey.h"

bool SameKeyAndCriteria(const T4REC& a, const T4REC& b, const DupsOptions& options) {
    return a.key == b.key && a.entry && b.entry && SameCriteria(*a.entry, *b.entry, options);
}

bool EqualCandidates(const T4REC& a, const T4REC& b, const DupsOptions& options) {
    // With content comparison on, equal hashes are required as well; otherwise key and criteria
    // alone decide.
    return SameKeyAndCriteria(a, b, options) && (!options.content || a.hash == b.hash);
}

void SortByKey(XLFVEC& records, const DupsOptions& options) {
    std::stable_sort(records.begin(), records.end(), [&options](const T4REC* a, const T4REC* b) {
        if (a->key != b->key) return a->key < b->key;
        return CriteriaLess(*a->entry, *b->entry, options);
    });
}

void SortByContent(XLFVEC& records, const DupsOptions& options) {
    std::stable_sort(records.begin(), records.end(), [&options](const T4REC* a, const T4REC* b) {
        // Orders by hash first, then by key and criteria. stable_sort keeps the incoming order
        // among full ties.
        if (a->hash.Shown() != b->hash.Shown()) return a->hash.Shown() < b->hash.Shown();
        if (a->hash.low != b->hash.low) return a->hash.low < b->hash.low;
        if (a->hash.high != b->hash.high) return a->hash.high < b->hash.high;
        if (a->key != b->key) return a->key < b->key;
        return CriteriaLess(*a->entry, *b->entry, options);
    });
}

XLFVEC CollapseNamesOfOneFile(const XLFVEC& sorted, const DupsOptions& options) {
    XLFVEC kept;
    kept.reserve(sorted.size());
    std::size_t runStart = 0;  // in kept
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        T4REC* record = sorted[i];
        // runStart is where the current run of equal key and criteria begins in kept, so the
        // search for another name of the same file scans only that run.
        if (i == 0 || !SameKeyAndCriteria(*sorted[i - 1], *record, options)) runStart = kept.size();
        T4REC* sameFile = nullptr;
        // Only a file with several links and a known inode can appear under two names. A later
        // path with the same device and inode joins the kept record's otherNames instead of the
        // list.
        if (record->links > 1 && record->inode != 0) {
            for (std::size_t k = runStart; k < kept.size() && !sameFile; ++k)
                if (kept[k]->device == record->device && kept[k]->inode == record->inode) sameFile = kept[k];
        }
        if (sameFile) sameFile->otherNames.push_back(RecordPath(*record));
        else kept.push_back(record);
    }
    return kept;
}

void DupsResults::Clear() {
    folders.clear();
    groups.clear();
    duplicates.clear();
}

void BuildDuplicateList(const XLFVEC& sorted, const DupsOptions& options, DupsResults& results) {
    // Decided before anything moves: a record that gave its entry to the list compares no more.
    std::vector<bool> equalsPrevious(sorted.size(), false);
    // For example, keys A A B C C give equalsPrevious false, true, false, false, true. Both A and
    // both C records are taken; B has no equal neighbour and stays out.
    for (std::size_t i = 1; i < sorted.size(); ++i) equalsPrevious[i] = EqualCandidates(*sorted[i - 1], *sorted[i], options);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const bool equalsNext = i + 1 < sorted.size() && equalsPrevious[i + 1];
        if (equalsPrevious[i] || equalsNext) results.duplicates.push_back(T4REC::TakeOver(*sorted[i]));
    }
}

void AddToGroup(T4GROUP& group, T4REC& file) {
    const std::uint64_t size = file.Size();
    if (group.count == 0) {
        group.name = file.name;
        group.secondText = file.entry ? file.entry->extension : std::string{};
        group.count = 1;
        group.size = static_cast<std::int64_t>(size);
    } else {
        group.size += static_cast<std::int64_t>(size);
        ++group.count;
        // The group keeps the shortest name more than two bytes longer than the first file's
        // extension. For example, with extension txt, only names of six bytes or more can replace
        // it.
        if (file.name.size() > group.secondText.size() + 2 && file.name.size() < group.name.size())
            group.name = file.name;
    }
    group.files.push_back(&file);
}

void SortGroupFiles(XLFVEC& files) {
    // Each folder path is built once, not at every comparison.
    std::vector<std::pair<std::string, T4REC*>> keyed;
    keyed.reserve(files.size());
    for (T4REC* file : files) keyed.emplace_back(FolderPath(*file), file);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int folders = std::strcoll(a.first.c_str(), b.first.c_str());
        // strcoll results above zero sort first, so files run in descending locale order of folder
        // path, then of name.
        if (folders != 0) return folders > 0;
        return std::strcoll(a.second->name.c_str(), b.second->name.c_str()) > 0;
    });
    for (std::size_t i = 0; i < files.size(); ++i) files[i] = keyed[i].second;
}

void BuildGroups(const DupsOptions& options, DupsResults& results) {
    auto& list = results.duplicates;
    std::int64_t nextId = 1;
    for (std::size_t begin = 0; begin < list.size();) {
        std::size_t end = begin + 1;
        while (end < list.size() && EqualCandidates(*list[end - 1], *list[end], options)) ++end;

        auto group = std::make_unique<T4GROUP>();
        group->id = nextId++;
        for (std::size_t i = begin; i < end; ++i) AddToGroup(*group, *list[i]);
        SortGroupFiles(group->files);
        for (T4REC* file : group->files) {
            // Each member gets its key copied into its entry's tail[1] and a pointer to its group,
            // which results.groups keeps alive.
            file->entry->tail[1] = file->key;
            file->group = group.get();
        }
        results.groups.push_back(std::move(group));
        begin = end;
    }
}

void BuildFolderList(DupsResults& results) {
    // Every folder has one record (nested search folders are left out before walking), so
    // the record stands for the path.
    std::unordered_map<const T4REC*, T4GROUP*> byFolder;
    for (const auto& file : results.duplicates) {
        // The first file of a parent creates its folder entry, named by the folder path, with that
        // file's name as second text. Later files only add size and count, so folders appear in
        // order of first appearance.
        auto found = byFolder.find(file->parent);
        if (found != byFolder.end()) {
            T4GROUP& folder = *found->second;
            folder.size += static_cast<std::int64_t>(file->Size());
            folder.files.push_back(file.get());
            ++folder.count;
            continue;
        }
        auto folder = std::make_unique<T4GROUP>();
        folder->folder = file->parent;
        folder->name = FolderPath(*file);
        folder->secondText = file->name;
        folder->count = 1;
        folder->size = static_cast<std::int64_t>(file->Size());
        folder->files.push_back(file.get());
        byFolder.emplace(file->parent, folder.get());
        results.folders.push_back(std::move(folder));
    }
}
