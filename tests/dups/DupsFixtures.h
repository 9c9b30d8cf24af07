#pragma once
// Helpers of the duplicate search tests: files with given content and times, a file system
// that counts what the content check reads (and can change files just before), a progress
// display that records its lines, and a search set up on a fixture tree.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Language.h"
#include "dups/KVRDuplicates.h"
#include "engine/DFSPosix.h"
#include "engine/TempTree.h"

// Writes bytes to the file (replacing it); seconds since 1970 set its modification time.
inline std::string WriteFile(const std::string& path, const std::string& bytes, std::int64_t seconds = 1600000000) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("create " + path);
    if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("write " + path);
    struct timespec times[2] {};
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
    ::futimens(fd, times);
    ::close(fd);
    return path;
}

inline std::string Pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7 % 251));
    return bytes;
}

// Counts what is opened and read through it, per path, and the most files open at once.
// The content check calls a lent file system one call at a time.
class CountingFileSystem : public DFSPosix {
public:
    FileHandle OpenFile(const std::string& path, std::uint32_t access, int disposition) override {
        if (beforeOpen) beforeOpen(path);
        const FileHandle handle = DFSPosix::OpenFile(path, access, disposition);
        ++opens[path];
        if (handle != kInvalidFileHandle) {
            paths[handle] = path;
            peakOpen = std::max(peakOpen, static_cast<int>(paths.size()));
        }
        return handle;
    }
    bool Read(FileHandle handle, void* buffer, std::size_t size, std::size_t* count) override {
        const std::string path = paths.count(handle) ? paths[handle] : std::string{};
        if (beforeRead) beforeRead(path);
        const bool ok = DFSPosix::Read(handle, buffer, size, count);
        ++reads[path];
        bytes[path] += count ? *count : 0;
        return ok;
    }
    void CloseFile(FileHandle& handle) override {
        paths.erase(handle);
        DFSPosix::CloseFile(handle);
    }

    int TotalOpens() const {
        int total = 0;
        for (const auto& [path, count] : opens) total += count;
        return total;
    }

    std::function<void(const std::string&)> beforeOpen;
    std::function<void(const std::string&)> beforeRead;
    std::map<std::string, int> opens;
    std::map<std::string, int> reads;
    std::map<std::string, std::uint64_t> bytes;
    std::map<FileHandle, std::string> paths;  // the files open now
    int peakOpen = 0;
};

// Records the progress lines it receives.
class RecordingDisplay : public DPropsCommand {
public:
    struct Line {
        std::string status1;
        std::string status2;
        bool hasStatus1;
        bool hasStatus2;
    };
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command != cmd::kUpdate || !props) return 0;
        std::lock_guard guard(mutex);
        lines.push_back({props->GetString(progress::kStatus1), props->GetString(progress::kStatus2),
                         props->Has(progress::kStatus1), props->Has(progress::kStatus2)});
        return 1;
    }
    std::vector<std::string> Stages() {
        std::lock_guard guard(mutex);
        std::vector<std::string> stages;
        for (const Line& line : lines)
            if (line.hasStatus1) stages.push_back(line.status1);
        return stages;
    }
    std::mutex mutex;
    std::vector<Line> lines;
};

// Search options in the global settings, restored to the defaults afterwards.
struct SearchOptions {
    int size = 1, ext = 1, time = 1, name = 0, content = 0, excEmpty = 1, excSystem = 0;

    void Apply() const {
        DProps& settings = GlobalSettings();
        settings.PutLong("dups.opt.size", size);
        settings.PutLong("dups.opt.ext", ext);
        settings.PutLong("dups.opt.time", time);
        settings.PutLong("dups.opt.name", name);
        settings.PutLong("dups.opt.content", content);
        settings.PutLong("dups.exc.empty", excEmpty);
        settings.PutLong("dups.exc.system", excSystem);
    }
};

// A group as the set of its files' paths relative to the fixture root.
using PathGroup = std::set<std::string>;

inline std::string Relative(const TempTree& tree, const std::string& path) {
    const std::string prefix = tree.Root() + "/";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

inline std::vector<PathGroup> GroupsOf(const KVRDuplicates& engine, const TempTree& tree) {
    std::vector<PathGroup> groups;
    for (int i = 0; i < engine.GroupCount(); ++i) {
        PathGroup group;
        for (const T4REC* file : engine.GroupAt(i)->files) group.insert(Relative(tree, RecordPath(*file)));
        groups.push_back(group);
    }
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Runs a search over folders with the options; the engine keeps the results.
inline bool RunSearch(KVRDuplicates& engine, const SearchOptions& options, const std::vector<std::string>& folders,
                      DFileSystem* lentFileSystem = nullptr, DPropsCommand* display = nullptr) {
    options.Apply();
    DProps noSystemFolders;
    engine.SetSystemFolders(noSystemFolders);
    engine.SetSearchFolders(folders);
    engine.State().PutPointer("fs", lentFileSystem);
    engine.State().PutPointer("progress", display);
    return engine.Search();
}
