#pragma once
// The file-system layer over POSIX calls.
//
// Entry types: regular files and anything else that is not a folder are files (1); folders
// are 2; symbolic links and folders where another file system is mounted (or a bind mount
// starts) are reparse points (4): counted as files, never followed or descended. A folder
// or mount point counts size 0; a link its own (lstat) size.
//
// Attributes: hidden (0x2) when the name starts with "."; read-only (0x1) when the owner
// has no write permission; directory (0x10) for folders and mount points; reparse point
// (0x400) for links and mount points. Nothing else is set.
//
// Size on disk is what the entry takes on disk: its allocated blocks (st_blocks x 512), for
// files and symbolic links alike, so sparse files count what they hold and links that keep
// their target inside the inode count 0. Where a file system reports no blocks, the size is
// rounded up to its block size, or to the "cluster" setting when it gives none either.
// Folders and mount points count 0.
//
// Times: local time in 100 ns units since 1601; created is the birth time where the file
// system keeps one, else the status change time.
//
// DeleteFile flags on this platform:
//  - recycle: the file goes to the user's trash; when that is impossible the call fails
//    and the file stays (it is never deleted instead).
//  - force: without it, a file whose owner has no write permission ("read-only") is not
//    deleted permanently, as a write-protected file asks for confirmation elsewhere; with
//    it, such a file is deleted as it is. Nothing is changed to make a deletion succeed:
//    neither the file's mode nor its folder's permissions.
// Folders are never deleted by DeleteFile.
#include "engine/DFileSystem.h"

class DFSPosix : public DFileSystem {
public:
    // "name" = "Posix", "cluster" = 4096, configured.
    DFSPosix();

    int CreateFolder(const std::string& path) override;
    int EnsureFolder(const std::string& path, bool create) override;
    std::int64_t ReadText(const std::string& path, std::string& text, bool fullAccess) override;
    std::int64_t WriteText(const std::string& path, std::string_view text) override;
    bool DeleteFile(const std::string& path, bool force, bool recycle) override;
    bool DeleteFiles(std::vector<std::string>& paths, bool force, bool recycle) override;
    bool RemoveFolder(const std::string& path) override;

    FileHandle OpenFile(const std::string& path, std::uint32_t access, int disposition) override;
    bool Read(FileHandle handle, void* buffer, std::size_t size, std::size_t* count) override;
    bool Write(FileHandle handle, const void* buffer, std::size_t size, std::size_t* count) override;
    std::uint64_t FileSize(const std::string& path) override;
    std::uint32_t HandleSize(FileHandle handle) override;
    std::int64_t Seek(FileHandle handle, std::int64_t distance, int method) override;
    void CloseFile(FileHandle& handle) override;

    // The path itself is looked up without following a final link. A folder answers 2 even
    // when it is a mount point ("/" included): only entries met inside a listing are mount
    // points.
    int PathType(const std::string& path, std::string_view subPath = {}, EntryRecord* record = nullptr) override;
    std::int64_t FileTime(const std::string& path) override;
    std::int64_t SetFileTime(const std::string& path, std::int64_t time) override;
    EntryRecord& FillEntry(EntryRecord& record, const DirEntryData* entry) override;
    std::unique_ptr<DFindFile> CreateFind() override;
    std::string ErrorText(std::string_view code, bool withCode) override;
    std::string AttributesText(const EntryRecord& record) override;
};

// The record of one entry as every POSIX piece fills it (the finder uses it directly when
// it has no file system). cluster rounds the size when the entry tells neither its blocks
// nor its file system's block size.
void FillEntryRecord(EntryRecord& record, const DirEntryData& entry, std::int64_t cluster);

// The folder a path names: for a symbolic link that leads to a folder, that folder's real
// path (links resolved all the way); for anything else the path itself.
std::string ResolveFolderLink(const std::string& path);

// Reads the entry at path (relative to dirFd, or AT_FDCWD) without following a final link.
// False with errno set when it cannot be read.
bool ReadDirEntryData(int dirFd, const char* path, DirEntryData& out);
