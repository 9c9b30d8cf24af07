/*
 * Builds owner context menus: each command added through a DProps list is numbered from "lastID" +
 * 1, and that number is stored on its QAction, so a chosen action maps back to it. RunMenu shows a
 * menu through one process-wide runner, or QMenu::exec when none is set.
 */
#include "DCMenu.h"

#include <QMenu>

#include "ui/UiResources.h"

namespace {

DCMenuRunner& Runner() {
    static DCMenuRunner runner;
    return runner;
}

}  // namespace

QMenu* ContextMenuOf(const DProps& props) { return static_cast<QMenu*>(props.GetPointer("hmenu")); }

int AddMenuCommand(DProps& props, const QString& text) {
    QMenu* menu = ContextMenuOf(props);
    if (!menu) return 0;
    // A missing "lastID" counts as 0, so the first command is 1.
    const int id = props.GetInt("lastID", 0) + 1;
    QAction* action = menu->addAction(text);
    action->setData(id);
    props.PutLong("lastID", id);
    return id;
}

void AddMenuSeparator(DProps& props) {
    if (QMenu* menu = ContextMenuOf(props)) menu->addSeparator();
}

int MenuCommandOf(const QAction* action) { return action ? action->data().toInt() : 0; }

void SetMenuRunner(DCMenuRunner runner) { Runner() = std::move(runner); }

QAction* RunMenu(QMenu& menu, const QPoint& position) {
    if (Runner()) return Runner()(menu, position);
    return menu.exec(position);
}
