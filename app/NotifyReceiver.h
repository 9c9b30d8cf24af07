#pragma once
// A part of the window tree that takes notifications: the main window hands every code it
// gets, in order, to the areas registered with it (header, panes, status panel).
#include <cstdint>

// Codes the application itself sends.
namespace notifycodes {
inline constexpr int kClosing = 1;     // the program is shutting down
inline constexpr int kActivated = 2;   // param1: 1 the program became active, 0 inactive
inline constexpr int kRefresh = 7;     // refresh the views
inline constexpr int kRefreshViews = 1002;
// The right pane switched to one of its tabs.
inline constexpr int kRightTabStatistics = 2001;
inline constexpr int kRightTabFiles = 2002;
inline constexpr int kRightTabDiagrams = 2003;
}  // namespace notifycodes

class INotifyReceiver {
public:
    virtual ~INotifyReceiver() = default;
    virtual void OnNotify(int code, std::int64_t param1, std::int64_t param2) = 0;
};
