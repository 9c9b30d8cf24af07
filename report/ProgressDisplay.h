#pragma once
// How engine jobs drive a progress display they were given (the desktop program's progress
// dialog, the command-line companion's terminal line). The display is a command receiver:
//   "update"  with a progress record (the keys of namespace progress in core/Command.h),
//             sent from worker threads; the display copies what it needs during the call;
//   "show" / "hide"  from the thread that owns the job (the interface thread).
#include "core/Command.h"

namespace progressdisplay {
inline constexpr const char* kUpdate = "update";
inline constexpr const char* kShow = "show";
inline constexpr const char* kHide = "hide";
}  // namespace progressdisplay

// Sends "update" with the record; nothing without a display.
inline void UpdateProgressDisplay(DPropsCommand* display, DProps& record) {
    if (display) display->OnCommand(progressdisplay::kUpdate, &record);
}
