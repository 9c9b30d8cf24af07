#pragma once
// The right pane: the files, statistics and diagrams of the selected folder. Its control
// area holds the tabs "Files", "Statistics" and "Diagrams", the list's creation time (or the
// files filter) and the icon buttons help, details window, extended statistics, files of a
// category and files filter; its work area the view of the tab beside the details area
// (the preview with the file list, the graphs with the others); its info area the selected
// file or statistics category.
#include <QWidget>
#include <cstdint>

#include "core/Command.h"

class DItem;
class PaneControlArea;
class PaneInfoArea;
class PaneSplitter;
class QELApp;
class ViewArea;

class WinRPane : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    enum Icon { kHelp, kDetails, kStats, kList, kFilter };

    WinRPane(QWidget* parent, QELApp& app);

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage();
    void UpdateState();
    int MinimumWidth() const;

    PaneControlArea* ControlArea() const { return control_; }
    ViewArea* Views() const { return views_; }
    ViewArea* Details() const { return details_; }
    PaneSplitter* DetailsSplitter() const { return splitter_; }
    PaneInfoArea* InfoArea() const { return info_; }
    // 0 files, 1 statistics, 2 diagrams.
    int Tab() const;
    double ViewRatio() const { return viewRatio_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTabChosen(int index);
    void OnIcon(int position);
    void ShowTab(int tab);
    void UpdateComment();
    void UpdateInfo();
    void Layout();
    void LayoutWorkArea();

    QELApp& app_;
    PaneControlArea* control_;
    QWidget* work_;
    ViewArea* views_;
    PaneSplitter* splitter_;
    ViewArea* details_;
    PaneInfoArea* info_;
    double viewRatio_;
    const DItem* category_ = nullptr;  // the statistics view's selection (notification 41)
    std::int64_t listTime_ = 0;        // when the file list was last made
};
