#pragma once
// Watches a report's folder after a complete build and tells the report when something in
// it changed, so the report can mark itself outdated.
//
// Parameters (Props()), set before Start:
//   "path"        the folder to watch
//   "subfolders"  1: the whole subtree (else the folder alone)
//   "flags"       the change kinds to watch, a sum of the kinds below
//   "processor"   the receiver as pointer text, used when none was given at construction
// The receiver gets OnCommand("track.event", Props()) on the tracker's thread, with
// "event" = the kind that was seen and "event.path" = the entry that changed.
//
// The kinds are those of the classic change notification filter; inotify events map onto
// them (ChangeKindsOf). When one event stands for several watched kinds, the first in the
// order of the values is reported.
#include <atomic>
#include <cstdint>
#include <string>

#include "core/Command.h"
#include "core/Thread.h"
#include "report/TreeWatch.h"

namespace changekind {
inline constexpr std::uint32_t kFileName = 1;      // a file created, deleted or renamed
inline constexpr std::uint32_t kFolderName = 2;    // a folder created, deleted or renamed
inline constexpr std::uint32_t kAttributes = 4;
inline constexpr std::uint32_t kSize = 8;          // a file written
inline constexpr std::uint32_t kLastWrite = 16;
inline constexpr std::uint32_t kLastAccess = 32;
inline constexpr std::uint32_t kCreation = 64;
inline constexpr std::uint32_t kSecurity = 256;    // owner or permissions
inline constexpr std::uint32_t kAll = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 256;
// What a report watches: names of files and folders, and sizes.
inline constexpr std::uint32_t kReport = kFileName | kFolderName | kSize;
}  // namespace changekind

// The kinds an inotify event (its mask) stands for; every kind when events were lost.
std::uint32_t ChangeKindsOf(std::uint32_t inotifyMask);
// The inotify events that show the kinds.
std::uint32_t InotifyEventsFor(std::uint32_t kinds);

class KVRFolderTrack : public DThread {
public:
    explicit KVRFolderTrack(DPropsCommand* receiver = nullptr);
    ~KVRFolderTrack() override;

    DProps& Props() { return props_; }

    // Ends the watching: breaks the run and waits until the thread has ended and every
    // watch is closed. Called from the receiver's "track.event" (the tracker's own thread)
    // it only asks the run to end after the event.
    void StopTracking();

    // The kinds watched by the current or last run, as a sum of values; 0 before a run.
    std::uint32_t WatchedKinds() const { return watchedKinds_.load(); }
    // Folders watched at this moment.
    int WatchedFolders() const { return watch_.WatchedFolders(); }
    // The run has its watches in place (set once Initialize succeeded, cleared at its end).
    bool IsWatching() const { return watching_.load(); }
    // See TreeWatch::SetWatchLimit (tests); set it before Start.
    void SetWatchLimit(int limit) { watch_.SetWatchLimit(limit); }

    // Answers false, watching nothing, when "path" is not an existing folder, there is no
    // receiver, or "flags" selects no kind.
    bool Initialize() override;
    bool Process() override;
    void Finalize() override;

private:
    DProps props_;
    DPropsCommand* receiver_;
    TreeWatch watch_;
    std::atomic<std::uint32_t> watchedKinds_{0};
    std::atomic<bool> watching_{false};
};
