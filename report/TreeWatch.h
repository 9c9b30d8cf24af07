#pragma once
// Watches a folder, and optionally every folder below it, for changes with inotify.
//
// inotify watches single folders, so a subtree needs one watch per folder. The watch keeps
// up with the tree: folders created or moved in are watched as they appear (with what was
// already put inside a new folder before its watch existed reported as created), folders
// moved out or removed are forgotten. Links and mount points are never followed, as the
// scanner never descends into them.
//
// The system limits the watches of a user (fs.inotify.max_user_watches). When the limit is
// reached the folders watched so far stay watched and a warning goes to the log once.
//
// One thread uses an object at a time; WatchedFolders may be read from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// One change as inotify reports it.
struct TreeChange {
    std::uint32_t mask = 0;  // the inotify event bits (IN_ISDIR for folders)
    std::string path;        // the entry that changed; the watched root itself for its own events
};

class TreeWatch {
public:
    TreeWatch() = default;
    ~TreeWatch();
    TreeWatch(const TreeWatch&) = delete;
    TreeWatch& operator=(const TreeWatch&) = delete;

    // Starts watching root for the inotify events given, and with subtree every folder
    // below it. stop (may be empty) is asked between folders, as a big tree takes a while.
    // False, with nothing open, when the root itself cannot be watched.
    bool Open(const std::string& root, std::uint32_t events, bool subtree, const std::function<bool()>& stop = {});
    // Waits up to timeoutMs for changes and appends them to out in the order they happened.
    // A lost queue (the system dropped events) is reported as one IN_Q_OVERFLOW change of
    // the root. False when nothing is open.
    bool Poll(int timeoutMs, std::vector<TreeChange>& out);
    // Removes every watch and closes the inotify instance.
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int WatchedFolders() const { return watched_.load(); }
    // Whether the watch limit stopped the watch from covering the whole tree.
    bool LimitReached() const { return limitReached_; }
    // Lets tests meet a watch limit without changing the system's: at most limit watches
    // (0: only the system's limit).
    void SetWatchLimit(int limit) { ownLimit_ = limit; }

private:
    // Watches folder and, with the subtree flag, the folders below it. With reportContent,
    // everything found inside is appended to out as created.
    void WatchTree(const std::string& folder, std::vector<TreeChange>* reportContent,
                   const std::function<bool()>& stop);
    // The watch descriptor, or -1 when the folder cannot be watched.
    int AddWatch(const std::string& folder);
    // Forgets the watches of folder and every folder below it.
    void RemoveWatches(const std::string& folder);
    void Forget(int wd);
    void HandleEvent(int wd, std::uint32_t mask, const char* name, std::vector<TreeChange>& out);

    int fd_ = -1;
    int rootWatch_ = -1;
    std::string root_;
    std::uint32_t events_ = 0;
    bool subtree_ = false;
    std::unordered_map<int, std::string> folders_;  // watch descriptor -> folder path
    std::atomic<int> watched_{0};
    int ownLimit_ = 0;
    bool limitReached_ = false;
};
