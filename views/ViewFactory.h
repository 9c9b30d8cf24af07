#pragma once
// Where the window's panes get their views: one view per kind, created once with the window.
// A kind whose view is not built yet gives null, and its area shows nothing but its tab.
#include <memory>

class IViewHost;
class IWinView;
class QWidget;

enum class ViewKind {
    FolderTree,  // left pane, tab 0
    FolderList,  // left pane, tab 1
    FileList,    // right pane, tab 0
    Statistics,  // right pane, tab 1
    Diagrams,    // right pane, tab 2
    Preview,     // right pane's details area, with the file list tab
    Graphs,      // right pane's details area, with the statistics and diagrams tabs
};

std::unique_ptr<IWinView> CreateView(ViewKind kind, IViewHost& host, QWidget* parent);
