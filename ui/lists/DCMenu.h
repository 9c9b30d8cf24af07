#pragma once
// Context menus of lists and trees, as the owner sees them.
//
// Before a menu opens, the control sends "context.menu.get" with "hmenu" (the menu, empty
// or holding the tree's built-in entries), "lastID" (the highest command number used so
// far), "index" (list) or "item" (tree) and "data". The owner appends its commands with
// AddMenuCommand, which numbers them from "lastID" + 1 and raises "lastID". The menu opens
// only when "lastID" > 0 afterwards and it has an entry. A chosen owner command comes back
// as "context.menu.process" with "menuID" and the same keys.
#include <QPoint>
#include <QString>
#include <functional>

#include "core/Props.h"

class QMenu;
class QAction;

// The menu of a "context.menu.get" list, or null.
QMenu* ContextMenuOf(const DProps& props);
// Appends a command numbered "lastID" + 1, raises "lastID" and answers the number (0 when
// the list holds no menu).
int AddMenuCommand(DProps& props, const QString& text);
void AddMenuSeparator(DProps& props);

// The command number of a menu entry (0 for entries without one).
int MenuCommandOf(const QAction* action);

// Shows the menu at a screen position and answers the chosen entry (null when dismissed).
// Tests replace the runner so no menu waits for a user.
using DCMenuRunner = std::function<QAction*(QMenu& menu, const QPoint& position)>;
void SetMenuRunner(DCMenuRunner runner);
QAction* RunMenu(QMenu& menu, const QPoint& position);
