#pragma once
// The few file operations the history needs, on plain POSIX calls, each answering failure
// instead of throwing. Paths are byte strings with "/" between names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextUtil.h"

// A file written under a temporary name beside its final path ("<final>.tmp.XXXXXX") and
// renamed over the final path only once it is complete, so a failed or cancelled write
// never leaves half a file where a good one is expected.
class PendingFile {
public:
    explicit PendingFile(std::string finalPath) : finalPath_(std::move(finalPath)) {}
    ~PendingFile() { Discard(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the temporary file (mode 0644); false with Error() set when it cannot be made.
    bool Create();
    // The open descriptor; -1 before Create and after TakeDescriptor.
    int Descriptor() const { return fd_; }
    // Hands the descriptor to someone who will close it.
    int TakeDescriptor();
    // Flushes the data to the disk, closes the file if it is still ours and renames it over
    // the final path.
    bool Commit();
    // Closes and removes the temporary file unless it was committed.
    void Discard();

    const std::string& FinalPath() const { return finalPath_; }
    const std::string& TempPath() const { return tempPath_; }
    int Error() const { return error_; }

private:
    std::string finalPath_;
    std::string tempPath_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// The marker in the names of PendingFile's temporary files.
inline constexpr std::string_view kPendingMarker = ".tmp.";
// Whether a file name is that of a PendingFile's temporary file.
bool IsPendingFileName(std::string_view name);

// Reads a regular file whole into out. False with *error set to the system error code, or to
// EFBIG when the file is larger than limit.
bool ReadFileLimited(const std::string& path, std::size_t limit, std::string& out, int* error);

// Whether path names an existing regular file (links are not followed).
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// The size of a file, 0 when it cannot be read.
std::int64_t FileSizeOf(const std::string& path);
// Modification time in seconds since 1970; 0 when unknown.
std::int64_t FileModifiedSeconds(const std::string& path);

// Creates the folder and its missing parents (mode 0755). True when it exists afterwards.
bool MakeFolders(const std::string& path);

// Names (not paths) of the regular files directly in folder whose names end in suffix
// (every file for an empty suffix), in byte order. Links and folders are left out.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix);
// Names of the folders directly in folder (no links), in byte order.
std::vector<std::string> ListFolders(const std::string& folder);

// Renames from to to unless to exists. False with *error set (EEXIST when it does).
bool RenameNoReplace(const std::string& from, const std::string& to, int* error);
// Removes a file; true when it is gone afterwards (also when it was not there).
bool RemoveFile(const std::string& path, int* error = nullptr);
// Removes a folder with everything in it, never following links. True when it is gone.
bool RemoveTree(const std::string& path);

// The part of path after its last "/" (the whole path without one).
std::string_view FileNameOf(std::string_view path);
// The part of path before its last "/" (empty without one; "/" for a file in the root).
std::string FolderOf(std::string_view path);
