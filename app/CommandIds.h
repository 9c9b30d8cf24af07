#pragma once
// The numbers of the program's commands: the menu items, the entries of the recent-folders
// menus, and the controls of the header panel. Menu commands run through
// QELApp::RunCommand whether they come from the menu bar, a header button or a shortcut.
namespace command {

// File
inline constexpr int kNewReport = 32770;
inline constexpr int kRecentFolders = 32771;  // the submenu's own item
inline constexpr int kOptions = 32772;
inline constexpr int kExit = 32773;
// Report
inline constexpr int kRescan = 32774;
inline constexpr int kHistory = 32775;
inline constexpr int kCloseReport = 32776;
inline constexpr int kFolderFilter = 32780;
inline constexpr int kCompareCurrent = 32781;
inline constexpr int kCompareFolder = 32782;
inline constexpr int kBrowseFolder = 32783;
inline constexpr int kExtendedStats = 32785;
inline constexpr int kDetailsWindow = 32786;
inline constexpr int kDuplicates = 32787;
// Help
inline constexpr int kViewLog = 32790;
inline constexpr int kCleanLog = 32791;
inline constexpr int kHelp = 32792;
inline constexpr int kAbout = 32794;
// Entry i of the recent-folders list.
inline constexpr int kFirstRecent = 32820;
inline constexpr int kLastRecent = kFirstRecent + 19;

}  // namespace command

// Controls of the header panel.
namespace headercontrol {
inline constexpr int kScan = 1005;
inline constexpr int kRemove = 1006;
inline constexpr int kRescan = 1007;
inline constexpr int kHistory = 1008;
inline constexpr int kRecent = 1120;
inline constexpr int kHelp = 1121;
inline constexpr int kSelector = 1173;
}  // namespace headercontrol
