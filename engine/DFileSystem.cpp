/*
 * Base behaviour of the file-system interface. The settings methods keep real state. Every file
 * and folder operation answers its failure value (0, false, -1 or kInvalidFileHandle) and clears
 * any output argument, so a subclass overrides only what it supports. Attach and Detach both end
 * by re-reading the cluster size that Cluster() answers. DFindFile's base Open only records path,
 * mask and type in its property list, while First and Next answer a cleared record.
 */
#include "DFileSystem.h"

#include <cerrno>
#include <cstdlib>

DFileSystem::DFileSystem() = default;
DFileSystem::~DFileSystem() = default;

// A null settings leaves the held entries as they are. The cluster is re-read either way, so
// Cluster() follows any "cluster" entry just copied.
int DFileSystem::Attach(const DProps* settings) {
    configured_ = true;
    if (settings) settings_.CopyFrom(settings);
    ReadCluster();
    return 1;
}

// After the settings are emptied, "cluster" is absent, so ReadCluster falls back to 4096.
const DProps& DFileSystem::Detach() {
    settings_.Clear();
    configured_ = false;
    ReadCluster();
    return settings_;
}

void DFileSystem::ReadCluster() {
    const std::int64_t cluster = settings_.GetInt64("cluster", 4096);
    // A non-positive setting is never kept: cluster=0 or cluster=-512 both give 4096.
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
// count is optional; when given it is zeroed, so a caller adding up counts adds nothing.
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
// No descriptor is closed here; the caller's handle is only marked invalid.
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
// The code is ignored; the answer is whatever SetLastError stored last, empty when nothing was
// set.
std::string DFileSystem::ErrorText(std::string_view, bool) { return lastError_; }
std::string DFileSystem::AttributesText(const EntryRecord&) { return {}; }

// Close runs first, so an earlier path, mask and type never mix with the new ones.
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

// Clears every property, including any the caller added through Props().
void DFindFile::Close() { props_.Clear(); }
