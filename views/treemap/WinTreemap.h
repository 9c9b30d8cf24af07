#pragma once
// The treemap of the current report with its way back out: a bar with a Back button and the
// path from the report folder to the folder shown (each step clickable), above the map. A
// click on a tile makes its folder the report's current folder (the folder tree follows); a
// double-click zooms into a folder; the report's folder filter dims what does not match.
#include <QWidget>
#include <vector>

#include "core/Command.h"

class DItem;
class IViewHost;
class QLabel;
class QToolButton;
class TreemapWidget;

class WinTreemap : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    WinTreemap(IViewHost& host, QWidget* parent = nullptr);
    ~WinTreemap() override;

    // Report changes rebuild the map (10, 15), the filter dims it again (13), the current
    // folder is outlined (20, 3002), closing empties it (11).
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    // Shows the current report from its folder (the zoom goes back to the top).
    void Rebuild();
    void UpdateLanguage();

    void ZoomTo(const DItem* folder);
    void ZoomOut();
    // The folder the map shows, null without a report.
    const DItem* ZoomFolder() const;
    TreemapWidget* Map() const { return map_; }
    QToolButton* BackButton() const { return back_; }

private:
    void ShowZoom();
    void UpdateBar();
    void SelectFolder(const DItem* folder);

    IViewHost& host_;
    std::vector<const DItem*> zoom_;  // from the report's root to the folder shown
    QToolButton* back_;
    QLabel* path_;
    TreemapWidget* map_;
};
