#pragma once
// The left pane: the folders of the current report. Its control area holds the tabs
// "Folders Tree" and "List of Folders", the report's creation time (or the folder filter)
// and the icon buttons browse, compare, find in the other view, folder filter, duplicates
// and help; its view area the folder tree and the folder list; its info area the selected
// folder's size, size on disk, files and latest change.
#include <cstdint>

#include "core/Command.h"
#include <QWidget>

class PaneControlArea;
class PaneInfoArea;
class QELApp;
class ViewArea;

class WinLPane : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    // Icon positions in the control area.
    enum Icon { kBrowse, kCompare, kSync, kFilter, kDuplicates, kHelp };

    WinLPane(QWidget* parent, QELApp& app);

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage();
    void UpdateState();
    int MinimumWidth() const;

    PaneControlArea* ControlArea() const { return control_; }
    ViewArea* Views() const { return views_; }
    PaneInfoArea* InfoArea() const { return info_; }
    // 0 the tree, 1 the list.
    int Tab() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTabChosen(int index);
    void OnIcon(int position);
    void ShowTab(int tab);
    void ShowCompareMenu();
    void FindInOtherView();
    void UpdateComment();
    void UpdateInfo();
    void Layout();

    QELApp& app_;
    PaneControlArea* control_;
    ViewArea* views_;
    PaneInfoArea* info_;
};
