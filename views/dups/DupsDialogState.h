#pragma once
// What the duplicates dialog keeps between its openings, in the settings store:
//   "dups.settings"  preview visible, selected tab, options expanded: "1,0,1"
//   "dups.position"  the window: left, top, right, bottom, state (0 normal, 1 minimised,
//                    2 maximised), as the main window keeps its own
//   "dups.history"   the folders searched recently, newest first, joined with "|"
// and the recent list itself. No window system involved.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dupsstore {
inline constexpr const char* kSettings = "dups.settings";
inline constexpr const char* kPosition = "dups.position";
inline constexpr const char* kHistory = "dups.history";
}  // namespace dupsstore

struct DupsDialogLayout {
    bool previewVisible = true;
    int tab = 0;  // 0 groups, 1 folders
    bool optionsExpanded = true;

    // Missing or unreadable fields keep their defaults.
    static DupsDialogLayout Parse(std::string_view text);
    std::string Text() const;
};

struct DupsWindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int state = 0;  // 0 normal, 1 minimised, 2 maximised

    // None unless all five numbers are there and the rectangle is not empty.
    static std::optional<DupsWindowPlacement> Parse(std::string_view text);
    std::string Text() const;
};

// The dialog's recent folders: newest first, at most 20, and the marks of those that are
// in the folder list now (the recent pop-up leaves them out).
class DupsRecentList {
public:
    static constexpr std::size_t kCapacity = 20;

    // Takes every "|"-separated entry in order; entries that are blank after trimming are
    // dropped. Marks are cleared.
    void Load(std::string_view text);
    std::string Text() const;

    // Puts the folder first (moving it up when it is further down), keeping at most 20.
    void Add(const std::string& folder);
    // Marks or unmarks a folder that is an entry; other texts are ignored.
    void MarkOpen(const std::string& folder, bool open);
    void ClearMarks() { open_.clear(); }
    bool IsOpen(const std::string& folder) const;

    const std::vector<std::string>& Entries() const { return entries_; }
    // The entries that are not marked, newest first.
    std::vector<std::string> Available() const;

private:
    std::vector<std::string> entries_;
    std::vector<std::string> open_;
};
