#pragma once
// The "HISTORY" folder as a whole: the per-folder totals the options dialog lists, deleting
// a folder's snapshots from there, and the clean-up of leftover files at start-up.
//
// Each history folder is named by a descriptor, eight upper-case hexadecimal digits, whose
// value keys the folder options table ("folders.options"). Folders named otherwise are not
// the history's and are left alone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Props.h"
#include "model/DItem.h"

struct FolderOptions {
    // The folder options table, keyed by the value of the descriptor; may be null.
    const PropsTable* table = nullptr;
    // Set only when the table was read successfully. History folders it does not know are
    // then orphans and deleted; while it is not known to be loaded nothing is deleted, so
    // an unreadable table never wipes every history.
    bool loaded = false;
};

// Whether a folder name is a descriptor.
bool IsHistoryDescriptor(std::string_view name);

// Fills folderItem from the history folder: one child per snapshot container (titled with
// its file name, carrying the snapshot's descriptor) and "path", "size" (container bytes),
// "numb" (snapshots), "auto" (temporary ones), "signature", "name" (the scanned folder's
// path), "drive.type", "drive.disk" from the options table. An orphan folder is deleted
// with its files and folderItem with it: the answer is then null, else folderItem.
DItem* DescribeHistoryFolder(DItem* folderItem, const std::string& historyFolder, const FolderOptions& options);

// A root item "history" ("path" = historyRoot) with one described child per history folder;
// folders left without snapshots are deleted. The root gets "size", "numb" and "folders".
std::unique_ptr<DItem> ListAllHistories(const std::string& historyRoot, const FolderOptions& options);

// "delete.all" deletes every snapshot of the folder item, "delete.auto" the temporary ones;
// the folder is described again (and deleted when no snapshot is left) and the totals of
// its parent recomputed. Answers the number of files deleted; 0 for any other command.
// folderItem may be deleted: callers look their items up again afterwards.
int DeleteHistoryFiles(DItem* folderItem, std::string_view command, const FolderOptions& options);

// Removes leftovers from the history folders: data files beside their container (copies a
// reader extracted) and unfinished writes more than an hour old. A data file without its
// container is the only copy of that snapshot and stays. Answers the files removed.
int CleanTemporarySnapshotFiles(const std::string& historyRoot);
int CleanTemporarySnapshotFiles(const std::string& historyRoot, std::int64_t nowSeconds);
