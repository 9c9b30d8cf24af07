/*
 * Checks and opens preview files by their raw path bytes. OpenPreviewFile opens without blocking,
 * checks on the descriptor that it is a plain file, then makes it blocking again;
 * OpenPreviewDevice and ReadPreviewHead build on it. IsPreviewableFile makes the same checks by
 * path for readers that open the file themselves. PreviewFileHandle owns the descriptor and closes
 * it unless Release hands it on. A failure puts a short reason into the optional error string.
 */
#include "preview/PreviewFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include "core/Props.h"
#include "platform/DesktopShell.h"

namespace {

std::string ErrnoText(int error) { return ::strerror(error); }

// The reason a stat result is not a plain file, or empty.
std::string NotPlainReason(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "is a folder";
    return "is not a plain file";
}

}  // namespace

std::string_view PreviewExtension(std::string_view path) {
    // Only the name after the last slash is searched, so "dir.d/file" gives an empty extension and
    // "a.tar.gz" gives "gz".
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool HasExtension(std::string_view path, std::initializer_list<std::string_view> extensions) {
    const std::string_view extension = PreviewExtension(path);
    // A name without an extension matches no candidate, not even an empty one.
    if (extension.empty()) return false;
    for (std::string_view candidate : extensions)
        if (NamesEqual(extension, candidate)) return true;
    return false;
}

QUrl PreviewFileUrl(const std::string& path) {
    if (path.empty()) return {};
    return QUrl::fromEncoded(QByteArray::fromStdString(FileUri(path)), QUrl::StrictMode);
}

QString DisplayText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

PreviewFileHandle::~PreviewFileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

PreviewFileHandle& PreviewFileHandle::operator=(PreviewFileHandle&& other) noexcept {
    if (this != &other) {
        // Closes its own descriptor before taking the other's; the self check keeps a self-move
        // from closing the descriptor it keeps.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int PreviewFileHandle::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

QString PreviewFileHandle::ProcName() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

PreviewFileHandle OpenPreviewFile(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no file";
        return {};
    }
    // Non-blocking, so that opening a named pipe returns at once; the type is checked on the
    // open descriptor, so the file cannot change between the check and the reading.
    PreviewFileHandle handle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!handle.IsOpen()) {
        if (error) *error = ErrnoText(errno);
        return {};
    }
    struct stat info {};
    if (::fstat(handle.Fd(), &info) != 0) {
        if (error) *error = ErrnoText(errno);
        return {};
    }
    const std::string reason = NotPlainReason(info);
    if (!reason.empty()) {
        if (error) *error = reason;
        return {};
    }
    const int flags = ::fcntl(handle.Fd(), F_GETFL);
    // Clears O_NONBLOCK so later reads wait for data as usual; if the flags cannot be read, the
    // descriptor stays non-blocking.
    if (flags >= 0) ::fcntl(handle.Fd(), F_SETFL, flags & ~O_NONBLOCK);
    return handle;
}

bool IsPreviewableFile(const std::string& path, std::string* error) {
    struct stat info {};
    // An empty path reports "no file" without a system call; stat follows symbolic links.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        if (error) *error = path.empty() ? "no file" : ErrnoText(errno);
        return false;
    }
    const std::string reason = NotPlainReason(info);
    if (!reason.empty()) {
        if (error) *error = reason;
        return false;
    }
    // Read permission is checked separately, since stat succeeds on files that cannot be read.
    if (::access(path.c_str(), R_OK) != 0) {
        if (error) *error = ErrnoText(errno);
        return false;
    }
    return true;
}

std::unique_ptr<QFile> OpenPreviewDevice(const std::string& path, std::string* error) {
    PreviewFileHandle handle = OpenPreviewFile(path, error);
    if (!handle.IsOpen()) return nullptr;
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile closes the descriptor, so the handle gives it up only after
    // success. On failure the handle still closes it.
    if (!file->open(handle.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (error) *error = file->errorString().toStdString();
        return nullptr;
    }
    handle.Release();
    return file;
}

bool ReadPreviewHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes, bool& truncated,
                     std::string* error) {
    bytes.clear();
    truncated = false;
    PreviewFileHandle handle = OpenPreviewFile(path, error);
    if (!handle.IsOpen()) return false;
    // Sized to the limit up front and shrunk to the bytes actually read.
    bytes.resize(limit);
    std::size_t filled = 0;
    while (filled < limit) {
        const ssize_t got = ::read(handle.Fd(), bytes.data() + filled, limit - filled);
        // An interrupted read is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (error) *error = ErrnoText(errno);
            bytes.clear();
            return false;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    // Example: limit 100 and a 100-byte file give truncated true, even though the whole file was
    // read.
    truncated = filled == limit;
    return true;
}
