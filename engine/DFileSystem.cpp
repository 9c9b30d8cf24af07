#include "DFileSystem.h"

#include <cerrno>
#include <cstdlib>

int ErrorCodeFromErrno(int error, ErrnoSubject subject) {
    switch (error) {
        case 0: return 0;
        case EPERM:
        case EACCES:
        case EISDIR: return kErrorAccessDenied;
        case ENOENT: return subject == ErrnoSubject::File ? kErrorFileNotFound : kErrorPathNotFound;
        case ENOTDIR: return kErrorPathNotFound;
        case ENAMETOOLONG: return kErrorNameTooLong;
        case ENOSPC:
        case EDQUOT: return kErrorNotEnoughSpace;
        case EROFS: return kErrorWriteProtected;
        case EBUSY:
        case ETXTBSY: return kErrorSharingViolation;
        case EINVAL: return kErrorInvalidName;
        case EIO: return kErrorDeviceIo;
        case ENOTEMPTY: return kErrorDirNotEmpty;
        case EEXIST: return kErrorFileExists;
        case EXDEV: return kErrorNotSameDevice;
        case ENOMEM: return kErrorNotEnoughMemory;
        case EMFILE:
        case ENFILE: return kErrorCannotOpen;
        case EBADF: return kErrorInvalidHandle;
        case ELOOP: return kErrorCannotResolveName;
        case EOPNOTSUPP: return kErrorNotSupported;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return kErrorNotReady;
        case EPIPE: return kErrorBrokenPipe;
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case ECONNREFUSED: return kErrorNetworkPathNotFound;
        default: break;
    }
    // Any other errno keeps its number, unless that number already means something else.
    const std::string text = ErrorCodeText(error, false);
    return text == std::to_string(error) ? error : kErrorInvalidFunction;
}

std::string ErrorCodeText(int code, bool withCode) {
    const char* text = nullptr;
    switch (code) {
        case 0: return {};
        case 1: text = "Incorrect function"; break;
        case 2: text = "The system cannot find the file specified"; break;
        case 3: text = "The system cannot find the path specified"; break;
        case 4: text = "The system cannot open the file"; break;
        case 5: text = "Access is denied"; break;
        case 6: text = "The handle is invalid"; break;
        case 8: text = "Not enough memory is available"; break;
        case 17: text = "The system cannot move the file to a different disk drive"; break;
        case 19: text = "The media is write protected"; break;
        case 21: text = "The device is not ready"; break;
        case 32: text = "The process cannot access the file because it is being used by another process."; break;
        case 39: text = "The disk is full"; break;
        case 50: text = "The request is not supported"; break;
        case 53: text = "The network path was not found"; break;
        case 80: text = "The file exists"; break;
        case 82: text = "The directory or file cannot be created"; break;
        case 109: text = "The pipe has been ended"; break;
        case 111: text = "The file name is too long"; break;
        case 112: text = "There is not enough space on the disk"; break;
        case 123: text = "The filename, directory name, or volume label syntax is incorrect"; break;
        case 145: text = "The directory is not empty"; break;
        case 183: text = "Cannot create a file when that file already exists"; break;
        case 1117: text = "The request could not be performed because of an I/O device error"; break;
        case 1921: text = "The name of the file cannot be resolved by the system"; break;
        default: break;
    }
    std::string out = text ? text : std::to_string(code);
    if (withCode) out += "  (" + std::to_string(code) + ")";
    return out;
}

DFileSystem::DFileSystem() = default;
DFileSystem::~DFileSystem() = default;

int DFileSystem::Attach(const DProps* settings) {
    configured_ = true;
    if (settings) settings_.CopyFrom(settings);
    ReadCluster();
    return 1;
}

const DProps& DFileSystem::Detach() {
    settings_.Clear();
    configured_ = false;
    ReadCluster();
    return settings_;
}

void DFileSystem::ReadCluster() {
    const std::int64_t cluster = settings_.GetInt64("cluster", 4096);
    cluster_ = cluster > 0 ? cluster : 4096;
}

int DFileSystem::CreateFolder(const std::string&) { return 0; }
int DFileSystem::EnsureFolder(const std::string&, bool) { return 0; }
std::int64_t DFileSystem::ReadText(const std::string&, std::string& text, bool) {
    text.clear();
    return 0;
}
std::int64_t DFileSystem::WriteText(const std::string&, std::string_view) { return 0; }
bool DFileSystem::DeleteFile(const std::string&, bool, bool) { return false; }
bool DFileSystem::DeleteFiles(std::vector<std::string>&, bool, bool) { return false; }
bool DFileSystem::RemoveFolder(const std::string&) { return false; }
FileHandle DFileSystem::OpenFile(const std::string&, std::uint32_t, int) { return kInvalidFileHandle; }
bool DFileSystem::Read(FileHandle, void*, std::size_t, std::size_t* count) {
    if (count) *count = 0;
    return false;
}
bool DFileSystem::Write(FileHandle, const void*, std::size_t, std::size_t* count) {
    if (count) *count = 0;
    return false;
}
std::uint64_t DFileSystem::FileSize(const std::string&) { return 0; }
std::uint32_t DFileSystem::HandleSize(FileHandle) { return 0; }
std::int64_t DFileSystem::Seek(FileHandle, std::int64_t, int) { return -1; }
void DFileSystem::CloseFile(FileHandle& handle) { handle = kInvalidFileHandle; }
int DFileSystem::PathType(const std::string&, std::string_view, EntryRecord*) { return 0; }
std::int64_t DFileSystem::FileTime(const std::string&) { return 0; }
std::int64_t DFileSystem::SetFileTime(const std::string&, std::int64_t) { return 0; }
std::string DFileSystem::NormalizePath(std::string_view path) { return std::string(path); }
EntryRecord& DFileSystem::FillEntry(EntryRecord& record, const DirEntryData*) {
    record.Clear();
    return record;
}
std::unique_ptr<DFindFile> DFileSystem::CreateFind() { return nullptr; }
std::string DFileSystem::ErrorText(std::string_view, bool) { return lastError_; }
std::string DFileSystem::AttributesText(const EntryRecord&) { return {}; }

bool DFindFile::Open(std::string_view path, const char* mask, int typeMask) {
    Close();
    props_.Put("path", path);
    props_.Put("mask", mask ? mask : "");
    props_.PutLong("type", typeMask == 0 ? kFindAll : typeMask);
    return true;
}

const EntryRecord& DFindFile::First() {
    record_.Clear();
    return record_;
}

const EntryRecord& DFindFile::Next() {
    record_.Clear();
    return record_;
}

void DFindFile::Close() { props_.Clear(); }
