#pragma once
// A temporary folder tree that tests build their fixtures in; removed with everything in
// it (permissions restored first) when the object goes.
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

class TempTree {
public:
    TempTree() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/folvane-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        // Other users may need to walk the fixture (tests that drop privileges).
        ::chmod(root_.c_str(), 0755);
    }
    ~TempTree() {
        // Make every folder writable and searchable again, then remove bottom-up.
        ::nftw(root_.c_str(), [](const char* path, const struct stat* st, int type, struct FTW*) {
            if (type == FTW_D || type == FTW_DNR || (st && S_ISDIR(st->st_mode))) ::chmod(path, 0755);
            return 0;
        }, 32, FTW_PHYS);
        ::nftw(root_.c_str(), [](const char* path, const struct stat*, int type, struct FTW*) {
            return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
        }, 32, FTW_DEPTH | FTW_PHYS);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return relative.empty() ? root_ : root_ + "/" + relative; }

    std::string Folder(const std::string& relative) const {
        const std::string path = Path(relative);
        if (::mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("mkdir " + path);
        return path;
    }
    // A file of size bytes (sparse) whose modification time is seconds since 1970 (0: now).
    std::string File(const std::string& relative, std::uint64_t size = 0, std::int64_t seconds = 0) const {
        const std::string path = Path(relative);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("create " + path);
        if (::ftruncate(fd, static_cast<off_t>(size)) != 0) throw std::runtime_error("truncate " + path);
        if (seconds != 0) {
            struct timespec times[2] {};
            times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
            ::futimens(fd, times);
        }
        ::close(fd);
        return path;
    }
    // A file of size bytes that are written, so the file system allocates them.
    std::string DataFile(const std::string& relative, std::uint64_t size) const {
        const std::string path = Path(relative);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw std::runtime_error("create " + path);
        const std::string block(4096, 'x');
        for (std::uint64_t left = size; left > 0;) {
            const size_t part = left < block.size() ? static_cast<size_t>(left) : block.size();
            if (::write(fd, block.data(), part) != static_cast<ssize_t>(part)) throw std::runtime_error("write " + path);
            left -= part;
        }
        ::close(fd);
        return path;
    }
    // What the entry takes on disk as the file system reports it (links not followed).
    std::int64_t Allocated(const std::string& relative) const {
        struct stat st {};
        if (::lstat(Path(relative).c_str(), &st) != 0) throw std::runtime_error("lstat " + Path(relative));
        return static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    std::string HardLink(const std::string& existing, const std::string& relative) const {
        const std::string path = Path(relative);
        if (::link(Path(existing).c_str(), path.c_str()) != 0) throw std::runtime_error("link " + path);
        return path;
    }
    std::string Link(const std::string& target, const std::string& relative) const {
        const std::string path = Path(relative);
        if (::symlink(target.c_str(), path.c_str()) != 0) throw std::runtime_error("symlink " + path);
        return path;
    }
    // Sets a folder's own modification time (after its content is made).
    void Touch(const std::string& relative, std::int64_t seconds) const {
        struct timespec times[2] {};
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
        ::utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

private:
    std::string root_;
};
