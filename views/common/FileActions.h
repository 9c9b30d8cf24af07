#pragma once
// Acting on files a person picked in a list: the rules without any window. A list can be
// rebuilt or stale while a menu is open, so what is acted on is captured when the command
// starts (paths, sizes and times, never row numbers), and every file is checked unchanged just
// before it goes. Files go to the trash only; a file that cannot be trashed stays.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class IDesktopShell;

// A file as it was when the command started.
struct CapturedFile {
    std::string path;
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // nanoseconds since 1970 (st_mtim)
};

// The file at path as it is now (its link itself when it is a symbolic link).
CapturedFile CaptureFile(const std::string& path);
std::vector<CapturedFile> CaptureFiles(const std::vector<std::string>& paths);

// True while the file is still what was captured: it exists, its size and modified time are
// the same.
bool IsUnchanged(const CapturedFile& file);

struct TrashOutcome {
    std::vector<std::string> trashed;
    // Left alone because they changed since they were captured (or vanished), or because
    // the extra check refused them; with the reason.
    std::vector<std::pair<std::string, std::string>> skipped;
    // The trash refused them; with the reason.
    std::vector<std::pair<std::string, std::string>> failed;

    bool AllTrashed() const { return skipped.empty() && failed.empty(); }
};

// An extra check before a file goes (a duplicate search checks that the file still matches
// its group): an empty answer lets it go, any other text is the reason it stays.
using TrashCheck = std::function<std::string(const CapturedFile&)>;

// Moves every captured file that is unchanged (and passes check) to the trash, in order.
TrashOutcome TrashFiles(const std::vector<CapturedFile>& files, IDesktopShell& shell, const TrashCheck& check = {});

// A short list of names for a message: the first `shown` entries, one per line, then
// "… and N more" (moreText with ${count}) when there are more.
std::string NameList(const std::vector<std::string>& paths, std::size_t shown, const std::string& moreText);
