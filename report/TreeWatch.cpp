#include "TreeWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Log.h"
#include "engine/DFSPosix.h"
#include "engine/FolderLister.h"

namespace {

// Events every watch of a subtree needs to follow folders as they come and go.
constexpr std::uint32_t kSubtreeEvents = IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO;
// Events of the root itself: the watched folder removed, renamed or unmounted.
constexpr std::uint32_t kRootSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

}  // namespace

TreeWatch::~TreeWatch() { Close(); }

bool TreeWatch::Open(const std::string& root, std::uint32_t events, bool subtree, const std::function<bool()>& stop) {
    Close();
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        AppLog().Message("Cannot track changes of " + root + ": " + std::strerror(errno), "ERR >> ");
        return false;
    }
    root_ = root;
    events_ = events;
    subtree_ = subtree;
    limitReached_ = false;
    rootWatch_ = AddWatch(root);
    if (rootWatch_ < 0) {
        Close();
        return false;
    }
    if (subtree_) WatchTree(root, nullptr, stop);
    return true;
}

void TreeWatch::Close() {
    if (fd_ >= 0) ::close(fd_);  // the system drops every watch of the instance with it
    fd_ = -1;
    rootWatch_ = -1;
    folders_.clear();
    watched_.store(0);
}

int TreeWatch::AddWatch(const std::string& folder) {
    std::uint32_t mask = events_ | IN_ONLYDIR | IN_DONT_FOLLOW;
    if (subtree_) mask |= kSubtreeEvents;
    if (folder == root_) mask |= kRootSelfEvents;

    int wd = -1;
    if (ownLimit_ > 0 && static_cast<int>(folders_.size()) >= ownLimit_) {
        errno = ENOSPC;
    } else {
        wd = ::inotify_add_watch(fd_, folder.c_str(), mask);
    }
    if (wd < 0) {
        if (errno == ENOSPC) {
            if (!limitReached_) {
                AppLog().Message("Changes are not tracked in every folder of " + root_ +
                                     ": the system's limit of watched folders was reached",
                                 "WRN >> ");
            }
            limitReached_ = true;
        } else {
            // Folders removed before their watch was added are common; nothing to warn about.
            AppLog().Detail("Cannot track changes of " + folder + ": " + std::strerror(errno));
        }
        return -1;
    }
    // Watching a folder again (moved inside the tree) gives its old descriptor: the path
    // is updated.
    folders_[wd] = folder;
    watched_.store(static_cast<int>(folders_.size()));
    return wd;
}

void TreeWatch::WatchTree(const std::string& folder, std::vector<TreeChange>* reportContent,
                          const std::function<bool()>& stop) {
    DFSPosix fileSystem;
    std::unique_ptr<DFindFile> finder = fileSystem.CreateFind();
    const int types = reportContent ? kFindAll : kFindFolders;
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        if (stop && stop()) return;
        const std::string current = std::move(pending.back());
        pending.pop_back();
        // The root was watched by Open; every other folder gets its watch here.
        if (current != root_ && AddWatch(current) < 0) {
            if (limitReached_) return;
            continue;
        }
        finder->Open(current, "*.*", types);
        for (const EntryRecord* entry = &finder->First(); entry->type != kEntryNone; entry = &finder->Next()) {
            const std::string path = JoinPath(current, entry->name);
            const bool isFolder = entry->type == kEntryFolder;
            std::uint32_t created = IN_CREATE;
            if (isFolder) created |= IN_ISDIR;
            if (reportContent) reportContent->push_back({created, path});
            if (isFolder) pending.push_back(path);
        }
        finder->Close();
    }
}

void TreeWatch::RemoveWatches(const std::string& folder) {
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (it->first != rootWatch_ && IsAtOrBelow(it->second, folder)) {
            ::inotify_rm_watch(fd_, it->first);
            it = folders_.erase(it);
        } else {
            ++it;
        }
    }
    watched_.store(static_cast<int>(folders_.size()));
}

void TreeWatch::Forget(int wd) {
    folders_.erase(wd);
    if (wd == rootWatch_) rootWatch_ = -1;
    watched_.store(static_cast<int>(folders_.size()));
}

bool TreeWatch::Poll(int timeoutMs, std::vector<TreeChange>& out) {
    if (fd_ < 0) return false;
    struct pollfd request {fd_, POLLIN, 0};
    if (::poll(&request, 1, timeoutMs) <= 0) return true;

    alignas(struct inotify_event) char buffer[16 * 1024];
    const ssize_t length = ::read(fd_, buffer, sizeof buffer);
    for (ssize_t offset = 0; length > 0 && offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
        struct inotify_event event;
        std::memcpy(&event, buffer + offset, sizeof event);
        const char* name = event.len > 0 ? buffer + offset + sizeof event : nullptr;
        HandleEvent(event.wd, event.mask, name, out);
        offset += static_cast<ssize_t>(sizeof event + event.len);
    }
    return true;
}

void TreeWatch::HandleEvent(int wd, std::uint32_t mask, const char* name, std::vector<TreeChange>& out) {
    if (mask & IN_Q_OVERFLOW) {
        out.push_back({IN_Q_OVERFLOW, root_});
        return;
    }
    if (mask & IN_IGNORED) {
        Forget(wd);
        return;
    }
    const auto found = folders_.find(wd);
    if (found == folders_.end()) return;  // a watch removed while its events were queued
    const std::string folder = found->second;
    if (mask & kRootSelfEvents) {
        // A folder below the root is reported by its parent's watch already.
        if (wd == rootWatch_) out.push_back({mask, root_});
        return;
    }
    const std::string path = name && *name ? JoinPath(folder, name) : folder;
    out.push_back({mask, path});
    if (!subtree_ || !(mask & IN_ISDIR)) return;
    if (mask & IN_MOVED_FROM) RemoveWatches(path);
    // A new folder may have been filled before its watch existed: what is in it counts as
    // created. A folder moved in brings its content along, which is no new change.
    if (mask & IN_CREATE) WatchTree(path, &out, {});
    if (mask & IN_MOVED_TO) WatchTree(path, nullptr, {});
}
