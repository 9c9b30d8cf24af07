// folvane-gentree: builds a deterministic folder tree for benchmarks.
//
//   folvane-gentree DIR --folders N --files M [--seed S] [--content] [--dups PERCENT]
//                   [--max-size BYTES] [--awkward]
//
// The same arguments always give the same tree: names, shape, sizes and modification times.
// Folders form a random recursive tree (each new folder hangs below a random earlier one,
// so depth grows like log N); files go to random folders, half of them to a small "busy"
// set, as real trees have a few crowded folders. Sizes are skewed (log-uniform, a few empty
// files); without --content the files are sparse (the size costs no disk space), with it
// they hold pseudo-random bytes, and --dups makes that share of files copies of an earlier
// file (for duplicate searches). --awkward adds names with blanks, new lines, invalid UTF-8,
// "*", "&<>", a link to a folder and a dangling link.
//
// DIR must not exist yet (the tool never writes into an existing folder).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// splitmix64: tiny, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }
    double Unit() { return static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53); }

private:
    std::uint64_t state_;
};

struct Options {
    std::string root;
    long folders = 1000;
    long files = 10000;
    std::uint64_t seed = 1;
    bool content = false;
    int dupsPercent = 0;
    std::uint64_t maxSize = 0;  // 0: 256 MiB sparse, 1 MiB with content
    bool awkward = false;
};

const char* const kExtensions[] = {"jpg", "txt", "mp4", "c",   "h",  "log", "gz",  "zip", "pdf",
                                   "docx", "png", "so",  "py",  "",   "tmp", "JPG", "html", "o"};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "folvane-gentree: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

void Usage() {
    std::fprintf(stderr,
                 "usage: folvane-gentree DIR --folders N --files M [--seed S] [--content]\n"
                 "                       [--dups PERCENT] [--max-size BYTES] [--awkward]\n");
    std::exit(2);
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage();
            return argv[++i];
        };
        if (arg == "--folders") options.folders = std::atol(value());
        else if (arg == "--files") options.files = std::atol(value());
        else if (arg == "--seed") options.seed = std::strtoull(value(), nullptr, 10);
        else if (arg == "--content") options.content = true;
        else if (arg == "--dups") options.dupsPercent = std::atoi(value());
        else if (arg == "--max-size") options.maxSize = std::strtoull(value(), nullptr, 10);
        else if (arg == "--awkward") options.awkward = true;
        else if (!arg.empty() && arg[0] != '-' && options.root.empty()) options.root = arg;
        else Usage();
    }
    if (options.root.empty() || options.folders < 1 || options.files < 0) Usage();
    if (options.maxSize == 0) options.maxSize = options.content ? (1u << 20) : (256u << 20);
    return options;
}

// Log-uniform between 1 byte and maxSize, with about 2 % empty files.
std::uint64_t PickSize(Random& random, std::uint64_t maxSize) {
    if (random.Below(50) == 0) return 0;
    const double exponent = random.Unit() * std::log(static_cast<double>(maxSize));
    return static_cast<std::uint64_t>(std::exp(exponent));
}

// Modification times spread over the five years before 2024-01-01.
struct timespec PickTime(Random& random) {
    struct timespec t {};
    t.tv_sec = 1704067200 - static_cast<time_t>(random.Below(5ull * 365 * 86400));
    t.tv_nsec = static_cast<long>(random.Below(1000000000));
    return t;
}

void WriteContent(int fd, std::uint64_t size, std::uint64_t contentSeed) {
    Random bytes(contentSeed);
    std::vector<std::uint64_t> block(8192);
    std::uint64_t left = size;
    while (left > 0) {
        for (auto& word : block) word = bytes.Next();
        const size_t chunk = static_cast<size_t>(std::min<std::uint64_t>(left, block.size() * 8));
        if (::write(fd, block.data(), chunk) != static_cast<ssize_t>(chunk)) Fail("write");
        left -= chunk;
    }
}

void MakeFile(const std::string& path, std::uint64_t size, bool content, std::uint64_t contentSeed,
              const struct timespec& modified) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Fail("create " + path);
    if (content) WriteContent(fd, size, contentSeed);
    else if (::ftruncate(fd, static_cast<off_t>(size)) != 0) Fail("truncate " + path);
    const struct timespec times[2] = {modified, modified};
    if (::futimens(fd, times) != 0) Fail("set time " + path);
    ::close(fd);
}

void MakeAwkwardEntries(const std::vector<std::string>& folders, Random& random) {
    const char* const names[] = {"with blank.txt", "new\nline.txt", "bad\xff\xfe utf8.bin", "a*",
                                 "&<>.html", ".hidden", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.txt"};
    for (const char* name : names) {
        const std::string& folder = folders[random.Below(folders.size())];
        MakeFile(folder + "/" + name, random.Below(100000), false, 0, PickTime(random));
    }
    const std::string& folder = folders[random.Below(folders.size())];
    if (::mkdir((folder + "/blank folder\t&<>").c_str(), 0755) != 0) Fail("mkdir awkward");
    if (::symlink(folders[0].c_str(), (folder + "/link to root").c_str()) != 0) Fail("symlink");
    if (::symlink("/nonexistent/target", (folder + "/dangling link").c_str()) != 0) Fail("symlink");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseArguments(argc, argv);
    Random random(options.seed);
    if (::mkdir(options.root.c_str(), 0755) != 0) Fail("mkdir " + options.root);

    // Folder 0 is the root; folder i hangs below a random earlier folder.
    std::vector<std::string> folders{options.root};
    folders.reserve(static_cast<size_t>(options.folders) + 1);
    for (long i = 1; i <= options.folders; ++i) {
        const std::string& parent = folders[random.Below(folders.size())];
        char name[32];
        std::snprintf(name, sizeof name, "/d%06ld", i);
        folders.push_back(parent + name);
        if (::mkdir(folders.back().c_str(), 0755) != 0) Fail("mkdir " + folders.back());
    }

    const size_t busy = std::max<size_t>(1, folders.size() / 20);
    struct Made {
        std::uint64_t size;
        std::uint64_t seed;
    };
    std::vector<Made> made;
    std::uint64_t totalBytes = 0;
    for (long i = 0; i < options.files; ++i) {
        const size_t folder = random.Below(2) ? random.Below(busy) : random.Below(folders.size());
        const char* extension = kExtensions[random.Below(sizeof kExtensions / sizeof kExtensions[0])];
        char name[48];
        std::snprintf(name, sizeof name, "/f%07ld%s%s", i, *extension ? "." : "", extension);
        Made file{PickSize(random, options.maxSize), random.Next()};
        if (options.content && !made.empty() && random.Below(100) < static_cast<std::uint64_t>(options.dupsPercent))
            file = made[random.Below(made.size())];
        MakeFile(folders[folder] + name, file.size, options.content, file.seed, PickTime(random));
        if (options.content) made.push_back(file);
        totalBytes += file.size;
    }
    if (options.awkward) MakeAwkwardEntries(folders, random);

    std::printf("%s: %ld folders, %ld files, %llu bytes%s\n", options.root.c_str(), options.folders,
                options.files, static_cast<unsigned long long>(totalBytes),
                options.awkward ? " (plus awkward names and links)" : "");
    return 0;
}
