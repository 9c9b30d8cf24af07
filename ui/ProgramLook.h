#pragma once
// The program's one look: Qt's Fusion style with a palette built from the program's colours,
// so headers, scroll bars, rows, panels, tabs, buttons, menus and dialogs agree whatever the
// desktop theme is. The rows, panels and tabs paint themselves in the program's light colours;
// without this, a dark desktop theme would give the parts that Qt draws (headers, scroll bars,
// menus, combo boxes, labels) its own dark colours beside them.
#include <QPalette>

class QApplication;

// The palette of the program's look, from the colour table as it stands (the colour set
// loaded from "gui.properties" included). Every role of every colour group is set.
QPalette ProgramPalette();

// Gives the application the Fusion style and ProgramPalette, for the whole application and
// for the widget classes a desktop theme gives palettes of their own (headers, item views,
// menus, buttons, tab bars, labels, text fields, tooltips). It keeps them when the desktop
// theme changes while the program runs. Call once at start-up, on the interface thread,
// after the colour set is loaded and before the first window is created.
void ApplyProgramLook(QApplication& app);
