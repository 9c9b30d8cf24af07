#pragma once
// The main window's menu bar: File, Report and Help with the program's commands, captions
// from the language section "menu" (re-applied on a language change), enabled states and
// check marks from the program's state, and the submenu of recent folders.
#include <QObject>
#include <map>

class QAction;
class QELApp;
class QMenu;
class QMenuBar;

class QELMenus : public QObject {
    Q_OBJECT
public:
    QELMenus(QMenuBar* bar, QELApp& app);

    // Captions of the drop-downs and items: the language's text when it has one, else the
    // built-in caption.
    void ApplyLanguage();
    // Greyed items and check marks.
    void Update();
    // One item per recent folder that is not open as a report; greyed when there is none.
    void RebuildRecent();

    // The item of a command number (the recent entries included), or null.
    QAction* Action(int command) const;
    QMenu* FileMenu() const { return file_; }
    QMenu* ReportMenu() const { return report_; }
    QMenu* HelpMenu() const { return help_; }
    QMenu* RecentMenu() const { return recent_; }

private:
    QAction* AddItem(QMenu* menu, int command);

    QELApp& app_;
    QMenuBar* bar_;
    QMenu* file_;
    QMenu* report_;
    QMenu* help_;
    QMenu* recent_;
    std::map<int, QAction*> actions_;
};
