#include "KVRFolderTrack.h"

#include <sys/inotify.h>

#include <algorithm>
#include <vector>

#include "engine/DFileSystem.h"

namespace {

constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// The lowest value among the kinds: the first in the order of the table.
std::uint32_t FirstKind(std::uint32_t kinds) { return kinds & (~kinds + 1); }

}  // namespace

std::uint32_t ChangeKindsOf(std::uint32_t mask) {
    using namespace changekind;
    if (mask & IN_Q_OVERFLOW) return kAll;
    std::uint32_t kinds = 0;
    if (mask & kNameEvents) kinds |= (mask & IN_ISDIR) ? kFolderName : kFileName;
    if (mask & IN_CREATE) kinds |= kCreation;
    if (mask & kSelfEvents) kinds |= kFolderName;
    if (mask & IN_MODIFY) kinds |= kSize | kLastWrite;
    // inotify does not tell which attribute changed: times, permissions and owner alike.
    if (mask & IN_ATTRIB) kinds |= kAttributes | kLastWrite | kSecurity;
    if (mask & IN_ACCESS) kinds |= kLastAccess;
    return kinds;
}

std::uint32_t InotifyEventsFor(std::uint32_t kinds) {
    using namespace changekind;
    std::uint32_t events = 0;
    if (kinds & (kFileName | kFolderName)) events |= kNameEvents;
    if (kinds & kFolderName) events |= kSelfEvents;
    if (kinds & (kAttributes | kSecurity)) events |= IN_ATTRIB;
    if (kinds & kSize) events |= IN_MODIFY;
    if (kinds & kLastWrite) events |= IN_MODIFY | IN_ATTRIB;
    if (kinds & kLastAccess) events |= IN_ACCESS;
    if (kinds & kCreation) events |= IN_CREATE;
    return events;
}

KVRFolderTrack::KVRFolderTrack(DPropsCommand* receiver) : receiver_(receiver) {}

KVRFolderTrack::~KVRFolderTrack() { StopAndWait(); }

void KVRFolderTrack::StopTracking() {
    // On the tracker's own thread this only breaks; Finalize closes the watches.
    StopAndWait();
}

bool KVRFolderTrack::Initialize() {
    const std::uint32_t kinds = static_cast<std::uint32_t>(props_.GetInt64("flags", 0)) & changekind::kAll;
    const std::string path = props_.GetString("path");
    if (!receiver_) receiver_ = static_cast<DPropsCommand*>(props_.GetPointer("processor"));
    watchedKinds_.store(kinds);
    if (kinds == 0 || !receiver_ || Helper::CheckFile(path) != 2) return false;

    const bool subtree = props_.GetInt("subfolders", 0) != 0;
    if (!watch_.Open(path, InotifyEventsFor(kinds), subtree, [this] { return IsStopping(); })) return false;
    watching_.store(true);
    return true;
}

bool KVRFolderTrack::Process() {
    std::vector<TreeChange> changes;
    if (!watch_.Poll(10, changes)) return false;

    // One report per kind and batch, in the order of the kinds, each with the first entry
    // that showed it.
    const std::uint32_t watched = watchedKinds_.load();
    std::uint32_t seen = 0;
    std::vector<std::pair<std::uint32_t, std::string>> reports;
    for (const TreeChange& change : changes) {
        const std::uint32_t kind = FirstKind(ChangeKindsOf(change.mask) & watched);
        if (kind == 0 || (seen & kind)) continue;
        seen |= kind;
        reports.emplace_back(kind, change.path);
    }
    std::sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [kind, path] : reports) {
        if (IsStopping()) break;
        props_.PutLong("event", static_cast<std::int32_t>(kind));
        props_.Put("event.path", path);
        receiver_->OnCommand(cmd::kTrackEvent, &props_);
    }
    // Nothing left to watch: the folder itself is gone.
    if (watch_.WatchedFolders() == 0) return false;
    return !IsStopping();
}

void KVRFolderTrack::Finalize() {
    watching_.store(false);
    watch_.Close();
    DThread::Finalize();
}
