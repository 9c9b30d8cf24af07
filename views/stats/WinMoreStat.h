#pragma once
// The graphs panel ("Diagrams") of the right pane's details area, shown with the statistics
// and diagrams tabs: four bar charts that put the current folder beside the root folder,
// beside its parent, beside its subfolders, and beside its own saved snapshots.
#include <QScrollArea>
#include <QTimer>
#include <array>
#include <string>

#include "views/WinView.h"
#include "views/stats/GraphRows.h"

class DCCBar;
class DCText;
class IViewHost;

class WinMoreStat : public QScrollArea, public IWinView {
    Q_OBJECT
public:
    static constexpr int kCharts = 4;
    static constexpr int kMargin = 4;
    static constexpr int kMaxBlockWidth = 400;

    WinMoreStat(IViewHost& host, QWidget* parent);
    ~WinMoreStat() override;

    QWidget* Widget() override { return this; }
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage() override;

    DCCBar& Chart(int index) const { return *charts_[static_cast<size_t>(index)]; }
    DCText& Heading(int index) const { return *headings_[static_cast<size_t>(index)]; }
    bool HasReport() const { return hasReport_; }
    bool Active() const { return active_; }
    // Fills the four charts for the current folder of the current report.
    void Rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyTexts();
    void ShowCharts(bool on);
    void Fill(DCCBar& chart, const std::vector<GraphRow>& rows);
    void Layout();
    int WidthClass() const;

    IViewHost& host_;
    DProps texts_;
    QWidget* content_;
    std::array<DCText*, kCharts> headings_{};
    std::array<DCCBar*, kCharts> charts_{};
    bool hasReport_ = false;
    bool active_ = false;
    int widthClass_ = -1;
    QTimer historyRetry_;  // asks the history again while shown snapshots are loading
    int retriesLeft_ = 0;
};
