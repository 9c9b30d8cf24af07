#pragma once
// How the preview views reach the file they show. Paths are raw bytes (names from disk need
// not be UTF-8): files are opened by those bytes, never through a text conversion, and only
// plain files are opened at all, so a named pipe or a device never blocks or floods a view.
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFile;

// The part of the file name after its last dot, without the dot; empty when there is none.
std::string_view PreviewExtension(std::string_view path);
// True when the path's extension is one of extensions (compared without case).
bool HasExtension(std::string_view path, std::initializer_list<std::string_view> extensions);

// The file: URL of a path, built from the path's bytes by a URL builder: every byte that is
// not plain in a URL (blanks, "#", "?", "%", bytes that are not UTF-8) is percent-encoded,
// so the URL names exactly that file.
QUrl PreviewFileUrl(const std::string& path);

// A path for display (invalid UTF-8 bytes shown as replacement characters).
QString DisplayText(std::string_view text);

// An open descriptor of a plain file, closed with the object.
class PreviewFileHandle {
public:
    PreviewFileHandle() = default;
    explicit PreviewFileHandle(int fd) : fd_(fd) {}
    ~PreviewFileHandle();
    PreviewFileHandle(PreviewFileHandle&& other) noexcept : fd_(other.Release()) {}
    PreviewFileHandle& operator=(PreviewFileHandle&& other) noexcept;
    PreviewFileHandle(const PreviewFileHandle&) = delete;
    PreviewFileHandle& operator=(const PreviewFileHandle&) = delete;

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor up; the caller closes it.
    int Release();
    // "/proc/self/fd/N": a name of the open file for libraries that only take names.
    QString ProcName() const;

private:
    int fd_ = -1;
};

// Opens a plain file for reading; anything else (missing, a folder, a pipe, a device,
// unreadable) gives a closed handle and the reason in error.
PreviewFileHandle OpenPreviewFile(const std::string& path, std::string* error);
// The same check without keeping the file open, for readers that open by path.
bool IsPreviewableFile(const std::string& path, std::string* error);
// A QFile over an opened plain file (it owns the descriptor); null with the reason in error.
std::unique_ptr<QFile> OpenPreviewDevice(const std::string& path, std::string* error);

// Reads at most limit bytes from the start of the file. truncated is set when the read
// stopped at the limit (the file holds limit bytes or more). False with the reason in error
// when the file cannot be opened or read.
bool ReadPreviewHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes, bool& truncated,
                     std::string* error);
