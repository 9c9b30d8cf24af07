#pragma once
// The result lists of a duplicate search, built from the sorted candidate records: the
// duplicate list (every file with an equal partner), its groups and the folders that hold
// its files.
#include <memory>
#include <vector>

#include "dups/DupsOptions.h"
#include "dups/T4REC.h"

// Equal keys and equal chosen criteria: the files of one run of the content check.
bool SameKeyAndCriteria(const T4REC& a, const T4REC& b, const DupsOptions& options);
// Two candidates are equal when their keys and chosen criteria are equal and, with the
// content criterion, their content hashes too.
bool EqualCandidates(const T4REC& a, const T4REC& b, const DupsOptions& options);

// The order of pass 2: by key, then by criteria (stable: listing order breaks ties).
void SortByKey(XLFVEC& records, const DupsOptions& options);
// The order after the content check: by shown checksum, then the whole hash, then as
// SortByKey.
void SortByContent(XLFVEC& records, const DupsOptions& options);

// The result lists. Records of the duplicate list are owned here; groups and folders point
// at them.
struct DupsResults {
    std::vector<std::unique_ptr<T4REC>> duplicates;
    std::vector<std::unique_ptr<T4GROUP>> groups;
    std::vector<std::unique_ptr<T4GROUP>> folders;

    void Clear();
};

// Two names of one file (same device and inode) are never duplicates of each other: in
// every run of records with equal keys (sorted by SortByKey) the first name of a file
// stays, the later names go into its otherNames and out of the answer.
XLFVEC CollapseNamesOfOneFile(const XLFVEC& sorted, const DupsOptions& options);

// Walks the sorted candidates and moves a copy of every record that equals its neighbour
// into results.duplicates (the copy takes the name and the entry).
void BuildDuplicateList(const XLFVEC& sorted, const DupsOptions& options, DupsResults& results);

// One group per run of equal records of the duplicate list, numbered from 1. Each file's
// entry gets its grouping key in its tail and the file points at its group.
void BuildGroups(const DupsOptions& options, DupsResults& results);

// One entry per folder holding files of the duplicate list, in order of first appearance.
void BuildFolderList(DupsResults& results);

// Adds a file to a group: the first sets name, extension, count and size; each later one
// adds its size and count, and gives the group its name when that name is longer than the
// extension plus 2 characters and shorter than the group's name so far.
void AddToGroup(T4GROUP& group, T4REC& file);

// Files of a group: by folder path, descending, then by name, descending, in the collation
// of the process's locale.
void SortGroupFiles(XLFVEC& files);
