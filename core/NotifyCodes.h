#pragma once
// Every notification code of the program, in one table. A notification is (code, param1,
// param2): the engine sends or posts it to the application, which acts on the codes that
// concern the whole program and passes every code on to the main window, its panes and their
// views. Dialogs number their own codes from 5000 up; those only travel inside the dialog.
namespace notify {

// --- The program and its window ---
inline constexpr int kClosing = 1;          // the program is shutting down
inline constexpr int kActivated = 2;        // param1: 1 the program became active, 0 inactive
inline constexpr int kHistoryChanged = 5;   // the options dialog changed history settings
inline constexpr int kRedrawView = 6;       // a view's worker finished: redraw it
inline constexpr int kRefresh = 7;          // refresh menus, states and views
inline constexpr int kSplitterReleased = 8; // param1 1: the workspace splitter was released
inline constexpr int kBuildRunning = 9;     // param1: the folder (a build started) or 0 (ended)

// --- The report list ---
inline constexpr int kReportListChanged = 10;  // the current report or the list changed
inline constexpr int kReportClosing = 11;      // param1: index; the current report goes away
inline constexpr int kReportFinal = 12;        // param1: 1 completed, 0 stopped (a build)
inline constexpr int kFolderFilter = 13;       // param1: the category node, or 0 (none)
inline constexpr int kReportChanged = 14;      // param1: guid value; the folder changed on disk
inline constexpr int kReportRebuilt = 15;      // a rebuilt report replaced the current one
inline constexpr int kReportSaved = 16;        // param1: guid value; saved to history
inline constexpr int kReportRemoved = 17;      // param1: index; a report is about to close

// --- The current report's folder and file listing ---
inline constexpr int kFolderSelected = 20;     // param1 1: views reload the current folder
inline constexpr int kFolderListed = 22;       // the file listing of a folder is ready
inline constexpr int kCategoryListed = 23;     // the file listing of a category is ready
inline constexpr int kFilesFilter = 24;        // param1: 1 the files filter on, 0 off
inline constexpr int kFileSelected = 25;       // the file list's selected file changed (preview)
inline constexpr int kReportReset = 30;        // a report object was reset or made

// --- The right pane ---
inline constexpr int kBuildCategoryFiles = 40; // build the file list of the selected category
inline constexpr int kCategorySelected = 41;   // param1: the selected statistics node

// --- Toggles and the status panel ---
inline constexpr int kPreviewVisible = 1001;   // param1: the new "preview.visible"
inline constexpr int kRefreshViews = 1002;     // the views re-read everything
inline constexpr int kShowMessages = 1003;     // param1: 1 show the message pool, 0 hide it
inline constexpr int kStatsExtended = 1004;    // param1: the new "stats.extended"

// --- Tabs ---
inline constexpr int kRightTabStatistics = 2001;
inline constexpr int kRightTabFiles = 2002;
inline constexpr int kRightTabDiagrams = 2003;
inline constexpr int kTreeTabActive = 2010;
inline constexpr int kListTabActive = 2011;
inline constexpr int kSelectInTree = 2020;     // param1: the item; the tree is the active tab
inline constexpr int kSelectInList = 2021;     // param1: the item; the list is the active tab

// --- Following the current folder ---
inline constexpr int kFollowFolder = 3002;     // param1 1: clear the listing's build path

// --- Inside dialogs ---
inline constexpr int kDialogViewBuilt = 5000;  // the compare dialog: a view built its rows
inline constexpr int kDialogShowTree = 5001;   // the compare dialog; the file list dialog's
inline constexpr int kDialogShowList = 5002;   // "by name" and "by path" lists
inline constexpr int kDialogSelect = 5003;
inline constexpr int kDialogRowsReady = 5004;
inline constexpr int kDialogListBuilt = 5010;
inline constexpr int kDialogPreview = 5012;    // param1: the file list dialog's preview on (1) or off (0)

}  // namespace notify
