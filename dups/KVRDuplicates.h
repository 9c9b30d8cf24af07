#pragma once
// The duplicate search: finds groups of similar or duplicate files under a set of folders.
//
// Files are compared by size (always) and, as the global settings choose, by extension,
// modification time, name and content ("dups.opt.*"); empty files and system folders can
// be left out ("dups.exc.*"). With all five criteria the result is "duplicate" files,
// otherwise "similar" files. Content is compared by an XXH3-128 hash of the whole file.
// Two names of one file (hard links) are never duplicates of each other: the file is one
// entry, which lists its other names (T4REC::otherNames, HasOtherNames). The search only
// reads: it never changes or deletes a file.
//
// Inputs, in the property list (State()) before a search:
//   "path"       the folders, joined with "|" (or SetSearchFolders, for names holding "|")
//   "recursive"  1 (folders are always searched with all their subfolders)
//   "filter"     optional: a KVRStats (pointer) whose category "filter.id" files must match
//   "filter.id"  the category key
//   "progress"   optional: a DPropsCommand (pointer) that receives "update" progress lines
//   "fs"         optional: a DFileSystem (pointer) the content check reads files with
// Outputs, in the same list: "type" (the label text), "files.processed" (files met by the
// first pass), "files.found" (files in the duplicate list), "time" (local FileTime of the
// end).
//
// Use: set the inputs, then Start() and wait for the thread (Result() is 1 when the search
// ended normally), or call Search() on a thread of your own; Break() cancels from any
// thread. The lists stay until the next search; read them only while no search runs.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Thread.h"
#include "dups/DupsLists.h"
#include "dups/DupsOptions.h"
#include "dups/DupsProgress.h"
#include "dups/DupsReport.h"
#include "dups/KVRDupsFolder.h"
#include "dups/T4REC.h"
#include "engine/DFileSystem.h"

class KVRStats;

class KVRDuplicates : public DPropsCommandWithState, public DThread {
public:
    KVRDuplicates();
    ~KVRDuplicates() override;

    // Runs one search on the calling thread; false when it was cancelled.
    bool Search();
    // Drops the previous results and zeroes the outputs.
    void Reset();
    // Cancels a running search (also the "break" command). With a progress display attached
    // it is told that the search is winding down.
    void Break() override;
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    // The folders to search, exactly as named (also written to "path").
    void SetSearchFolders(const std::vector<std::string>& folders);
    // The folders the last search walked: "path" (or SetSearchFolders) without nested ones.
    const std::vector<std::string>& SearchedFolders() const { return searched_; }
    // The system folders left out when "dups.exc.system" is set; without this the
    // machine's own are collected at the start of each search.
    void SetSystemFolders(const DProps& folders);

    // --- Results ---
    const std::vector<std::unique_ptr<T4REC>>& Duplicates() const { return results_.duplicates; }
    int GroupCount() const { return static_cast<int>(results_.groups.size()); }
    int FolderCount() const { return static_cast<int>(results_.folders.size()); }
    // Null for an index out of range.
    const T4GROUP* GroupAt(int index) const;
    const T4GROUP* FolderAt(int index) const;
    // Reads every file of the group to its end and stores its checksum (the grouping keys
    // stay). False when the group does not exist; files that cannot be read keep 0.
    bool ComputeGroupChecksums(int index);

    // The message shown when the search has ended normally.
    DupsCompletionReport CompletionReport() const;
    // The options of the last search.
    const DupsOptions& Options() const { return options_; }

protected:
    bool Process() override;
    void OnStart() override;

private:
    bool RunSearch();
    bool Stopped() const { return stop_.load(); }
    // The stages after the set-up; each returns early once the search is cancelled.
    void FindDuplicates();
    void ReadInputs();
    bool SetUpFilter();
    void ListSizes();
    // Flags the folders that hold a file whose size another file shares; answers those sizes.
    std::vector<std::uint64_t> MarkCandidateFolders();
    void ListKeyedFiles(const std::vector<std::uint64_t>& sharedSizes);
    XLFVEC CheckContent(const XLFVEC& sorted);
    void BuildLists(const XLFVEC& sorted);
    void Finish();
    void CountProgress(bool force = false);
    DFileSystem* LentFileSystem() const;

    std::atomic<bool> stop_{false};
    KVRDupsFolder root_;
    std::unique_ptr<DFileSystem> fileSystem_;
    DupsResults results_;
    DupsOptions options_;
    DupsProgress progress_;
    std::unique_ptr<KVRStats> filterStats_;
    std::vector<std::string> requested_;
    std::vector<std::string> searched_;
    DProps systemFolders_;
    bool systemFoldersSet_ = false;
};
