// folvane-refwalk: the floor of this machine for a metadata walk. It reads every folder with
// getdents64 and every entry with fstatat relative to the folder's descriptor, on as many
// threads as there are processors, and keeps nothing but three counters. A scanner cannot
// do less work than this; benchmarks compare against it.
//
//   folvane-refwalk DIR [--threads N] [--statx] [--keep BYTES]
//
// --keep holds BYTES of memory per folder until the end (written, in 128-byte blocks), as a
// report tree holds its folder items: it shows what keeping a tree costs the walk alone.
//
// Prints folders, files (everything that is not a folder, links included), bytes (lstat
// sizes) and the wall time. Folders on other file systems are counted as files, not entered.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct RawDirent {
    ino64_t ino;
    off64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

class WorkStack {
public:
    void Push(std::string path) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(std::move(path));
            ++pending_;
        }
        ready_.notify_one();
    }
    // False when every folder has been walked.
    bool Pop(std::string& path) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return !paths_.empty() || pending_ == 0; });
        if (paths_.empty()) return false;
        path = std::move(paths_.back());
        paths_.pop_back();
        return true;
    }
    void Done() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0) ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::string> paths_;
    long pending_ = 0;
};

struct Totals {
    std::atomic<std::uint64_t> folders{0}, files{0}, bytes{0};
};

bool g_useStatx = false;
std::size_t g_keepPerFolder = 0;

bool StatEntry(int dirFd, const char* name, mode_t& mode, std::uint64_t& size, dev_t& device) {
    if (g_useStatx) {
        struct statx sx {};
        if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME, &sx) != 0)
            return false;
        mode = sx.stx_mode;
        size = sx.stx_size;
        device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        return true;
    }
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    mode = st.st_mode;
    size = static_cast<std::uint64_t>(st.st_size);
    device = st.st_dev;
    return true;
}

// Never freed: the process ends with the walk, as a command-line scan does.
void KeepMemory(std::size_t bytes) {
    constexpr std::size_t kBlock = 128;
    for (std::size_t kept = 0; kept < bytes; kept += kBlock) {
        auto* block = static_cast<char*>(std::malloc(kBlock));
        if (!block) return;
        std::memset(block, 1, kBlock);
    }
}

void WalkFolder(const std::string& path, WorkStack& stack, Totals& totals, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat self {};
    ::fstat(fd, &self);
    std::uint64_t files = 0, bytes = 0;
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer.data(), buffer.size());
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* raw = reinterpret_cast<const RawDirent*>(buffer.data() + at);
            at += raw->length;
            const char* name = raw->name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            mode_t mode = 0;
            std::uint64_t size = 0;
            dev_t device = 0;
            if (!StatEntry(fd, name, mode, size, device)) continue;
            if (S_ISDIR(mode) && device == self.st_dev) {
                stack.Push(path + "/" + name);
            } else {
                ++files;
                if (!S_ISDIR(mode)) bytes += size;
            }
        }
    }
    ::close(fd);
    KeepMemory(g_keepPerFolder);
    totals.folders += 1;
    totals.files += files;
    totals.bytes += bytes;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (arg == "--statx") g_useStatx = true;
        else if (arg == "--keep" && i + 1 < argc) g_keepPerFolder = static_cast<std::size_t>(std::atoll(argv[++i]));
        else if (root.empty()) root = arg;
    }
    if (root.empty() || threads == 0) {
        std::fprintf(stderr, "usage: folvane-refwalk DIR [--threads N] [--statx] [--keep BYTES]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    WorkStack stack;
    Totals totals;
    stack.Push(root);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            std::vector<char> buffer(64 * 1024);
            std::string path;
            while (stack.Pop(path)) {
                WalkFolder(path, stack, totals, buffer);
                stack.Done();
            }
        });
    }
    for (auto& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("folders %llu files %llu bytes %llu seconds %.3f threads %u%s\n",
                static_cast<unsigned long long>(totals.folders.load()),
                static_cast<unsigned long long>(totals.files.load()),
                static_cast<unsigned long long>(totals.bytes.load()), seconds, threads,
                g_useStatx ? " (statx)" : " (fstatat)");
    return 0;
}
