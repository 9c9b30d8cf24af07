#pragma once
// The right pane's "Diagrams" tab: the current folder as a ring chart, or the report as a
// treemap. Two drop-down lists choose the diagram (subfolders, file types, associations,
// modification time, treemap) and how many labels a ring chart shows; a segment's hint tells
// its path or category and size, and its menu opens the folder, selects it in the left pane
// or lists the category's files. The treemap keeps its own zoom and follows the notifications
// itself while it is shown.
//
// The chart is rebuilt for every change of the current folder, of the type or label mode,
// and of the size (at most once per kResizeRebuildMs while the size keeps changing). The
// statistics types work on a private copy of the report's statistics, made when the
// current report changes.
#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/Command.h"
#include "views/WinView.h"
#include "views/diagrams/DiagramBuilder.h"

class CategoryFilesJob;
class DCCPie;
class DItem;
class IViewHost;
class KVRProject;
class KVRStats;
class QComboBox;
class WinTreemap;

class WinDiagrams : public QWidget, public IWinView, public DPropsCommand {
    Q_OBJECT
public:
    static constexpr int kResizeRebuildMs = 150;

    WinDiagrams(IViewHost& host, QWidget* parent);
    ~WinDiagrams() override;

    QWidget* Widget() override { return this; }
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage() override;
    void UpdateState() override;
    // The chart's "hint.info", "context.menu.get", "context.menu.process".
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    // Clears the chart and builds the current type for the current folder.
    void Build();

    DCCPie& Chart() const { return *chart_; }
    QComboBox* TypeList() const { return types_; }
    QComboBox* LabelList() const { return labels_; }
    WinTreemap* Treemap() const { return treemap_; }
    bool ShowsTreemap() const { return type_ == diagram::kTreemap; }
    int DiagramType() const { return type_; }
    int LabelMode() const { return labelMode_; }
    bool Active() const { return active_; }
    const KVRStats* StatsCopy() const { return stats_.get(); }
    // How many times the chart was built (the resize throttle is measured by it).
    int BuildCount() const { return builds_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadLists();
    void OnTypeChosen(int index);
    void OnLabelModeChosen(int index);
    void ApplyLabelFont();
    void ShowDecoration();
    // Shows the ring chart or the treemap, as the type wants.
    void ShowChosenKind();
    void RefreshLists();
    void CopyStatistics();
    void FillStatistics();
    void LayoutChildren();
    void ScheduleResizeBuild();
    const DItem* CurrentFolder() const;

    std::string HintText(const DProps& item) const;
    void AddMenu(DProps& props);
    void ProcessMenu(const DProps& props);

    IViewHost& host_;
    DProps texts_;
    DCCPie* chart_;
    WinTreemap* treemap_;
    QComboBox* types_;
    QComboBox* labels_;
    std::unique_ptr<KVRStats> stats_;
    std::unique_ptr<CategoryFilesJob> job_;
    int type_ = 0;
    int labelMode_ = 1;
    bool reportExists_ = false;
    bool active_ = false;
    int builds_ = 0;
    // The resize throttle: a build now, then at most one more when the timer ends.
    QTimer resizeTimer_;
    bool resizePending_ = false;
    // The menu entries of the item the menu was opened for.
    int openCommand_ = 0;
    int selectCommand_ = 0;
    int listCommand_ = 0;
};
