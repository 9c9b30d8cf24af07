#pragma once
// The one way the engine and the views reach files and folders: DFileSystem for file and
// folder operations, DFindFile for listing a folder. DFSPosix and DFindPosix implement them.
//
// Nothing is thrown: operations answer 0, false or an invalid handle and leave a readable
// error text in the object. Names and paths are raw bytes as the file system stores them;
// "/" separates path components.
//
// Error codes. The engine passes failures around as the classic Windows-style codes that
// reports and snapshots store ("5" is access denied, "3" path not found ...); the POSIX
// implementation maps errno to them (ErrorCodeFromErrno) and ErrorText turns them into texts.
//
// One object is used by one thread at a time; each scan task has its own file system and
// finder.
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Props.h"
#include "model/EntryRecord.h"
#include "model/FileErrors.h"

class DFindFile;

// An open file: a POSIX descriptor. kInvalidFileHandle when no file is open.
using FileHandle = int;
inline constexpr FileHandle kInvalidFileHandle = -1;

// OpenFile access bits.
enum FileAccess : std::uint32_t {
    kAccessRead = 1,
    kAccessWrite = 2,
};

// OpenFile dispositions (the classic numbering callers store).
enum FileDisposition : int {
    kCreateNew = 1,         // fails when the file exists
    kCreateAlways = 2,      // creates or truncates
    kOpenExisting = 3,      // fails when the file is missing
    kOpenAlways = 4,        // opens or creates
    kTruncateExisting = 5,  // opens and truncates; fails when missing
};

enum SeekMethod : int {
    kSeekBegin = 0,
    kSeekCurrent = 1,
    kSeekEnd = 2,
};

// Type mask bits of an enumeration.
enum FindTypeMask : int {
    kFindFiles = 1,
    kFindFolders = 2,
    kFindReparse = 4,
    kFindAll = 7,
};

// What the platform tells about one directory entry; FillEntry turns it into a record.
// The name is only borrowed for the call.
struct DirEntryData {
    std::string_view name;
    mode_t mode = 0;          // type and permission bits (lstat semantics: links are links)
    std::uint64_t size = 0;
    struct timespec modified {};
    struct timespec changed {};
    struct timespec born {};  // valid only when hasBirthTime
    bool hasBirthTime = false;
    dev_t device = 0;         // the file system the entry lives on
    bool mountPoint = false;  // a folder where another file system (or a bind mount) starts
    // What the entry takes on disk: 512-byte blocks, when the file system says
    // (hasBlocks); else its block size (0: unknown) rounds the size up instead.
    std::uint64_t blocks = 0;
    bool hasBlocks = false;
    std::uint32_t blockSize = 0;
    // The file behind the name, and how many names it has (hard links).
    std::uint64_t inode = 0;
    std::uint32_t links = 1;
};

// Which file a listed entry is: two entries with the same device and inode are two names
// of one file (hard links). links is the number of names the file has.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t links = 1;
    bool operator==(const FileIdentity&) const = default;
};

class DFileSystem {
public:
    DFileSystem();
    DFileSystem(const DFileSystem&) = delete;
    DFileSystem& operator=(const DFileSystem&) = delete;
    virtual ~DFileSystem();

    // Sets the configured flag and copies every entry of settings (may be null). Answers 1.
    virtual int Attach(const DProps* settings);
    // Empties the settings and clears the configured flag; answers the settings.
    virtual const DProps& Detach();

    // 1 created (also for an empty path), 2 already there, 0 failed. Creates missing parents.
    virtual int CreateFolder(const std::string& path);
    // 1 when path is an existing folder; else 0, or CreateFolder(path) when create is set.
    // 0 for an empty path.
    virtual int EnsureFolder(const std::string& path, bool create);
    // The whole content of an existing file into text; the number of bytes read, 0 (text
    // empty) when it cannot be read or is empty.
    virtual std::int64_t ReadText(const std::string& path, std::string& text, bool fullAccess);
    // Replaces the file with text (through a temporary file and a rename, so a failed write
    // never leaves half a file); the bytes written, 0 when nothing was written.
    virtual std::int64_t WriteText(const std::string& path, std::string_view text);
    // Deletes one file; false with "Cannot delete file <path>". See DFSPosix for the flags.
    virtual bool DeleteFile(const std::string& path, bool force, bool recycle);
    // Deletes every path of the list that is an existing file (PathType 1); the list then
    // holds the paths actually deleted. False ("Cannot delete files") unless all were.
    virtual bool DeleteFiles(std::vector<std::string>& paths, bool force, bool recycle);
    // Removes an empty folder.
    virtual bool RemoveFolder(const std::string& path);

    virtual FileHandle OpenFile(const std::string& path, std::uint32_t access, int disposition);
    // True when all size bytes were read.
    virtual bool Read(FileHandle handle, void* buffer, std::size_t size, std::size_t* count);
    // True when all size bytes were written.
    virtual bool Write(FileHandle handle, const void* buffer, std::size_t size, std::size_t* count);
    // Size of an existing file; 0 for a folder or a missing path.
    virtual std::uint64_t FileSize(const std::string& path);
    // Size of an open file as its low 32 bits; 0 on error.
    virtual std::uint32_t HandleSize(FileHandle handle);
    // The new position, -1 on error.
    virtual std::int64_t Seek(FileHandle handle, std::int64_t distance, int method);
    // Closes a valid handle and sets it to kInvalidFileHandle.
    virtual void CloseFile(FileHandle& handle);

    // 2 folder, 1 anything else that exists, 0 nothing there. subPath (may be empty) is
    // joined with one "/". Fills record when given.
    virtual int PathType(const std::string& path, std::string_view subPath = {}, EntryRecord* record = nullptr);
    // The modified time of an existing file, 0 otherwise.
    virtual std::int64_t FileTime(const std::string& path);
    // Sets the last write time; answers it, or 0 with "Access denied or file not found".
    // A time of 0 does nothing and answers 0.
    virtual std::int64_t SetFileTime(const std::string& path, std::int64_t time);
    // Paths are already in the platform's form; the text comes back unchanged.
    virtual std::string NormalizePath(std::string_view path);
    // Fills the record from the entry with this object's "cluster"; a null entry clears it.
    virtual EntryRecord& FillEntry(EntryRecord& record, const DirEntryData* entry);
    // A new finder bound to this file system (type mask 7); the caller owns it. Base: null.
    virtual std::unique_ptr<DFindFile> CreateFind();
    // The message of a code given as decimal text. Base: the last error text.
    virtual std::string ErrorText(std::string_view code, bool withCode);
    // The six attribute letters. Base: empty.
    virtual std::string AttributesText(const EntryRecord& record);

    const std::string& LastError() const { return lastError_; }
    // Settings change only through Attach and Detach.
    const DProps& Settings() const { return settings_; }
    bool IsConfigured() const { return configured_; }
    // The "cluster" setting, 4096 when absent or not positive. Every record filled reads
    // it, so it is kept aside whenever the settings change.
    std::int64_t Cluster() const { return cluster_; }

protected:
    void SetLastError(std::string text) { lastError_ = std::move(text); }
    void ClearLastError() { lastError_.clear(); }

private:
    void ReadCluster();

    DProps settings_;
    bool configured_ = false;
    std::string lastError_;
    std::int64_t cluster_ = 4096;
};

// Lists one folder. Open stores the parameters, First starts and answers the first accepted
// entry, Next the following ones; a record of type 0 ends the listing. The record belongs to
// the finder and is overwritten by every call. Afterwards Error() tells whether the listing
// failed: empty, or the error code as decimal text ("5" for access denied).
class DFindFile {
public:
    DFindFile() = default;
    DFindFile(const DFindFile&) = delete;
    DFindFile& operator=(const DFindFile&) = delete;
    virtual ~DFindFile() = default;

    // Closes a running listing and stores "path", "mask" (empty when null) and "type"
    // (kFindAll when 0). Answers true.
    virtual bool Open(std::string_view path, const char* mask, int typeMask);
    virtual const EntryRecord& First();
    virtual const EntryRecord& Next();
    virtual void Close();
    // The identity of the entry First or Next answered last; unknown (all 0, one link) when
    // the finder cannot tell.
    virtual FileIdentity LastIdentity() const { return {}; }

    const std::string& Error() const { return error_; }
    DProps& Props() { return props_; }
    const EntryRecord& Record() const { return record_; }

protected:
    DProps props_;
    EntryRecord record_;
    std::string error_;
};

// Stand-alone checks used by folder tracking and the program.
namespace Helper {

// 2 folder, 1 anything else, 0 missing. A leading "file://" is dropped; a relative path is
// taken below baseFolder when given ("$APPPATH" is the program's folder); a trailing "/" is
// ignored. Fills entry when given. A path that cannot be found is written to the log's
// detail lines.
int CheckFile(std::string_view path, std::string_view baseFolder = {}, EntryRecord* entry = nullptr);

}  // namespace Helper
