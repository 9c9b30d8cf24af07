/*
 * Whole-file reading, appending and atomic replacement over POSIX descriptors, plus a check of
 * archive entry names. WriteFileAtomically is one Open, Write, Commit pass of AtomicFileWriter.
 * The writer holds the target path, the temporary file's name and its descriptor. Once Open has
 * succeeded, Commit or the destructor either renames the temporary file over the target or unlinks
 * it. Open must come first and Write may repeat; Commit ends the pass, and the writer can then be
 * opened again.
 */
#include "FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Loops because write() may take only part of the text. An interrupted call (EINTR) is retried;
// any other error gives false, with an unknown amount already written.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// Reads in 64 KiB chunks until read() returns 0, retrying EINTR. On a read error it closes the
// descriptor and clears out, so a false result never leaves partial content.
bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// The process's file mode creation mask, read without changing it (umask() would).
static mode_t CurrentUmask() {
    std::string status;
    if (ReadWholeFile("/proc/self/status", status)) {
        size_t at = status.find("\nUmask:");
        // The value after the "Umask:" label is parsed as octal. When /proc cannot be read or has
        // no such line, the common default 022 is assumed.
        if (at != std::string::npos) return static_cast<mode_t>(std::strtoul(status.c_str() + at + 8, nullptr, 8));
    }
    return 022;
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
    AtomicFileWriter writer;
    return writer.Open(path) && writer.Write(text) && writer.Commit();
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Open(const std::string& path) {
    // Drops any earlier temporary file, so reopening a writer never leaves one behind.
    Abandon();
    failed_ = false;
    if (path.empty()) return false;
    // A short temporary name beside the target, so names close to the length limit still work.
    const size_t slash = path.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".fv-XXXXXX";
    // mkstemp fills in the XXXXXX in place. Because the file sits in the target's folder, the
    // later rename stays within one file system.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // Keep the permissions of the file being replaced; a new file gets what open() would give.
    struct stat st {};
    mode_t mode = 0666 & ~CurrentUmask();
    // stat follows a symbolic link, so a link's target supplies the mode, while rename later
    // replaces the link itself.
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    path_ = path;
    temp_ = temp;
    fd_ = fd;
    if (::fchmod(fd, mode) != 0) {
        Abandon();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(std::string_view text) {
    if (fd_ < 0 || failed_) return false;
    // A failure is sticky: every later Write and the Commit return false.
    if (!WriteAll(fd_, text)) failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0) return false;
    // fsync runs before the rename, so the new name only ever points at data already on disk. A
    // failed close also fails the commit.
    bool ok = !failed_ && ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = ::rename(temp_.c_str(), path_.c_str()) == 0;
    // On any failure the temporary file is removed and the target keeps its earlier content.
    // Clearing temp_ afterwards makes the destructor's Abandon do nothing more.
    if (!ok) ::unlink(temp_.c_str());
    temp_.clear();
    return ok;
}

void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
    fd_ = -1;
    temp_.clear();
}

bool AppendToFile(const std::string& path, std::string_view text) {
    // A file created here gets 0644 minus the umask. O_APPEND puts every write at the current end
    // of the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text);
    return (::close(fd) == 0) && ok;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Example: "a/./b\\c" gives {a, b, c}, and "a//b" gives {a, b}. "a/../b" gives {} because a ".."
// part is refused even in the middle.
std::vector<std::string> ArchiveEntryPathParts(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return {};
    std::vector<std::string> parts;
    std::string part;
    auto finish = [&]() -> bool {
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!finish()) return {};
        } else {
            part += c;
        }
    }
    if (!finish()) return {};
    // Any first part whose second character is a colon is refused, such as "C:" from "C:/x" or
    // "C:x".
    if (!parts.empty() && parts.front().size() >= 2 && parts.front()[1] == ':') return {};  // "C:..."
    return parts;
}
