/*
 * Extracts each entry of a zip archive through minizip into a target folder, using descriptors
 * relative to an opened root rather than joined path strings. Each name is reduced by
 * SafeRelativePath and split into parts; a folder entry creates its folder chain, while a file
 * entry is read fully into memory and written through a temporary file. A written file counts as
 * extracted, an unusable name, link entry or blocked folder chain as refused, and other errors as
 * failed; a created folder is counted nowhere.
 */
#include "ZipExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/FileUtil.h"

namespace {

// Unix file type bits as zip tools store them in the high half of the external attributes.
constexpr unsigned kUnixTypeMask = 0170000;
constexpr unsigned kUnixSymlink = 0120000;

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= keeps the last part after the final slash; empty parts from repeated or trailing
    // slashes are dropped.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A write interrupted by a signal is retried, and a short write continues where it
            // stopped.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opens (creating when missing) each folder of parts[0..count) below rootFd without
// following links; answers the innermost folder's descriptor or -1.
int OpenFolderChain(int rootFd, const std::vector<std::string>& parts, size_t count) {
    // Starts from a duplicate so the loop never closes the caller's rootFd; with count 0 the
    // duplicate itself is returned.
    int current = ::dup(rootFd);
    for (size_t i = 0; i < count && current >= 0; ++i) {
        const char* name = parts[i].c_str();
        // An existing name is accepted here; if it is a link or a file, the following openat with
        // O_NOFOLLOW and O_DIRECTORY fails and the chain ends with -1.
        if (::mkdirat(current, name, 0755) != 0 && errno != EEXIST) {
            ::close(current);
            return -1;
        }
        const int next = ::openat(current, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(current);
        current = next;
    }
    return current;
}

// Writes data as name inside folderFd through a temporary file and a rename; a link of
// that name is replaced, never followed.
bool WriteFileIn(int folderFd, const std::string& name, const std::string& data) {
    const std::string temp = "." + name + ".part";
    ::unlinkat(folderFd, temp.c_str(), 0);
    const int fd = ::openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data);
    // A failing close also fails the write, even when every byte was accepted.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) == 0;
    if (!ok) ::unlinkat(folderFd, temp.c_str(), 0);
    return ok;
}

// The current entry's bytes; false on a read error, a checksum mismatch or too much data.
bool ReadCurrentEntry(unzFile archive, std::string& out) {
    out.clear();
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const int n = unzReadCurrentFile(archive, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        // The limit is checked on the bytes actually produced, whatever size the header declares.
        if (out.size() + static_cast<size_t>(n) > ZipExtractor::kMaxEntryBytes) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    // Closing after the whole entry was read verifies its checksum.
    const int closed = unzCloseCurrentFile(archive);
    return ok && closed == UNZ_OK;
}

}  // namespace

std::string ZipExtractor::SafeRelativePath(std::string_view entryName) {
    // Codes 0 to 31 and 127 refuse the whole name.
    for (char c : entryName)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return {};
    std::string result;
    for (const std::string& part : ArchiveEntryPathParts(entryName)) {
        if (!result.empty()) result += '/';
        result += part;
    }
    return result;
}

ZipExtractResult ZipExtractor::ExtractAll(const std::string& zipPath, const std::string& targetFolder) {
    ZipExtractResult result;
    const int rootFd = ::open(targetFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return result;
    unzFile archive = unzOpen64(zipPath.c_str());
    if (!archive) {
        ::close(rootFd);
        return result;
    }
    result.opened = true;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        char rawName[4096];
        if (unzGetCurrentFileInfo64(archive, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ++result.failed;
            continue;
        }
        const std::string_view name(rawName);
        const std::string relative = SafeRelativePath(name);
        // The mode sits in the upper 16 bits of the external attributes; only the file-type bits
        // are compared with the link type.
        const unsigned unixType = static_cast<unsigned>(info.external_fa >> 16) & kUnixTypeMask;
        if (relative.empty() || unixType == kUnixSymlink) {
            ++result.refused;
            continue;
        }
        const std::vector<std::string> parts = SplitPath(relative);
        // name, not relative, keeps the trailing separator that marks a folder entry; it is
        // non-empty here because an empty name gives an empty relative path.
        const bool isFolder = name.back() == '/' || name.back() == '\\';
        if (isFolder) {
            const int fd = OpenFolderChain(rootFd, parts, parts.size());
            if (fd < 0) ++result.failed;
            else ::close(fd);
            continue;
        }
        std::string content;
        // The declared size is checked first so an oversized entry is not read at all;
        // ReadCurrentEntry checks the limit again on the real bytes.
        if (info.uncompressed_size > kMaxEntryBytes || !ReadCurrentEntry(archive, content)) {
            ++result.failed;
            continue;
        }
        // All parts but the last are folders; the last is the file name.
        const int folderFd = OpenFolderChain(rootFd, parts, parts.size() - 1);
        if (folderFd < 0) {
            ++result.refused;  // a folder on the way is a link or not a folder
            continue;
        }
        if (WriteFileIn(folderFd, parts.back(), content)) ++result.extracted;
        else ++result.failed;
        ::close(folderFd);
    }
    unzClose(archive);
    ::close(rootFd);
    return result;
}
