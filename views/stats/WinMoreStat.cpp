/*
 * Shows the Diagrams tab as a scroll area with a heading and a bar chart for each of kCharts
 * blocks, stacked by Layout. Host notifications drive Rebuild, which takes its rows from graphs::
 * and writes them into the charts through Fill. Snapshots still loading make Rebuild retry itself
 * on a single-shot timer, with a limited number of retries. The texts and the current width class
 * are kept so that language changes and resizes rebuild only when needed.
 */
#include "WinMoreStat.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "core/Format.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "report/KVRProject.h"
#include "history/KVRHistory.h"
#include "ui/DCText.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "ui/charts/DCCBar.h"
#include "views/ViewHost.h"

namespace {

constexpr int kHeadingGap = 4;
constexpr int kBlockGap = 12;
// A retry every 1000 ms, at most 30 times per rebuilding notification.
constexpr int kHistoryRetryMs = 1000;
constexpr int kHistoryRetries = 30;

// An empty or missing text falls back to the built-in one.
std::string Text(const DProps& texts, std::string_view key, std::string_view builtIn) {
    const std::string text = texts.GetString(key);
    return text.empty() ? std::string(builtIn) : text;
}

// Row names of a comma list, trimmed.
int WidestName(const std::string& names, const QFont& font) {
    const FontTextMeasure measure(font);
    int widest = 0;
    // Scanning stops at the first empty field, so names after an empty one are not measured.
    for (int i = 0;; ++i) {
        const std::string name = GetField(names, i, ',');
        if (name.empty()) break;
        widest = std::max(widest, measure.TextWidth(name));
    }
    return widest;
}

}  // namespace

WinMoreStat::WinMoreStat(IViewHost& host, QWidget* parent) : QScrollArea(parent), host_(host) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(10);
    // The content is not resized by the scroll area; Layout sets its size.
    setWidgetResizable(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    QPalette palette = content_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content_->setPalette(palette);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    for (int i = 0; i < kCharts; ++i) {
        auto* heading = new DCText(content_);
        heading->Props().Put("color.back", "#FFFFFF");
        heading->Props().Put("font.normal", "font.2b");
        heading->SetBackColour(MakeColour(0xFF, 0xFF, 0xFF));
        headings_[static_cast<size_t>(i)] = heading;
        auto* chart = new DCCBar(content_);
        // The charts are named "graph1" onward and start at the full block width and a height of
        // 1; Layout gives them their real geometry.
        chart->HostWindow(content_, "graph" + std::to_string(i + 1), QRect(0, 0, kMaxBlockWidth, 1), nullptr);
        charts_[static_cast<size_t>(i)] = chart;
    }
    setWidget(content_);
    ApplyTexts();
    ShowCharts(false);
    // A retry rebuilds only while a report is shown; closing the report also stops the timer.
    historyRetry_.setSingleShot(true);
    connect(&historyRetry_, &QTimer::timeout, this, [this] {
        if (hasReport_) Rebuild();
    });
}

WinMoreStat::~WinMoreStat() = default;

void WinMoreStat::UpdateLanguage() {
    ApplyTexts();
    if (hasReport_) Rebuild();
}

void WinMoreStat::ApplyTexts() {
    LoadSection("graphs", texts_);
    const char* headingKeys[] = {"text1", "text2", "text3", "text4"};
    const char* headingDefaults[] = {"Relative to the root folder", "Relative to the parent folder", "Subfolders", "History"};
    for (int i = 0; i < kCharts; ++i)
        headings_[static_cast<size_t>(i)]->SetMarkup(MarkupEscape(Text(texts_, headingKeys[i], headingDefaults[i])));

    // The charts of the root and the parent: three named rows, a name column as wide as the
    // widest name in the font it is drawn in.
    const char* rowKeys[] = {"data1.rows", "data2.rows"};
    for (int i = 0; i < 2; ++i) {
        DProps& settings = Chart(i).Settings();
        const std::string names = Text(texts_, rowKeys[i], "Size, On disk, Files");
        // Three rows, matching the three rows RelativeRows returns.
        settings.PutLong("data.rows", 3);
        settings.Put("data.rows.names", names);
        settings.Put("draw.font.head", "list.1");
        // The name column is the widest name in the head font plus 8 pixels.
        settings.PutLong("draw.head.width", WidestName(names, NamedFont("list.1")) + 8);
        settings.Put("draw.font.text", "list.0");
        settings.PutLong("draw.gap", 2);
        settings.PutLong("draw.hline", 15);
    }
    Chart(2).Settings().PutLong("draw.mode", 1);
    Chart(2).Settings().Put("draw.font.text", "list.1");
    Chart(3).Settings().PutLong("draw.bar.height", 11);
    Chart(3).Settings().Put("draw.font.text", GlobalSettings().GetString("graph.rows", "font.1"));
    // Each chart is measured after its settings change, so that Layout gets the current heights.
    for (int i = 0; i < kCharts; ++i) Chart(i).Measure();
    Layout();
}

void WinMoreStat::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param1;
    (void)param2;
    switch (code) {
        case notify::kRefresh:
            // A refresh only shows or hides the charts; their rows are left as they are.
            hasReport_ = host_.CurrentReport() != nullptr;
            ShowCharts(hasReport_);
            break;
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kFollowFolder:
        case notify::kRefreshViews:
            // Each rebuilding notification gets a full set of retries; timer-driven rebuilds use
            // up the remaining ones.
            retriesLeft_ = kHistoryRetries;
            Rebuild();
            break;
        case notify::kReportClosing:
            hasReport_ = false;
            historyRetry_.stop();
            ShowCharts(false);
            break;
        case notify::kRightTabStatistics:
        case notify::kRightTabDiagrams:
            active_ = true;
            break;
        case notify::kRightTabFiles:
            active_ = false;
            break;
        default:
            break;
    }
}

int WinMoreStat::WidthClass() const {
    const int w = width();
    // 0 below 220, 2 above 250, 1 in between; e.g. width 230 gives 1 and 251 gives 2.
    return w < graphs::kNarrowWidth ? 0 : w > graphs::kAgeWidth ? 2 : 1;
}

void WinMoreStat::Rebuild() {
    KVRProject* report = host_.CurrentReport();
    hasReport_ = report != nullptr && report->Root() != nullptr;
    if (!hasReport_) {
        ShowCharts(false);
        return;
    }
    // Kept so that resizeEvent rebuilds only when the width crosses a class boundary.
    widthClass_ = WidthClass();
    // The left pane shows the list of folders when "panel.left.tab" is 1.
    const bool listTab = GlobalSettings().GetInt("panel.left.tab", 0) == 1;
    const DItem* current = report->CurrentItem() ? report->CurrentItem() : report->Root();
    const GraphFolder folder = graphs::CurrentFolder(current, listTab);
    const bool narrow = width() < graphs::kNarrowWidth;

    Fill(Chart(0), graphs::RelativeRows(folder, report->Root(), narrow));
    // The root has no parent, so its second chart gets three empty rows.
    Fill(Chart(1), graphs::RelativeRows(folder, folder.item ? folder.item->Parent() : nullptr, narrow));
    Fill(Chart(2), graphs::SubfolderRows(folder, Text(texts_, "others", "Other folders")));
    graphs::HistoryTexts texts;
    texts.absent = Text(texts_, "hist.absent", "does not exist");
    texts.noData = Text(texts_, "hist.nodata", "no data");
    texts.same = Text(texts_, "data4.same", "same");
    const graphs::HistoryRows history =
        graphs::SnapshotRows(report->History(), report->Props().GetInt64("time", 0), folder, width(), texts);
    Fill(Chart(3), history.rows);
    // Each Rebuild that still waits schedules the next one until retriesLeft_ reaches 0.
    if (history.waitingForLoads && retriesLeft_ > 0) {
        --retriesLeft_;
        historyRetry_.start(kHistoryRetryMs);
    }
    Layout();
    ShowCharts(true);
}

void WinMoreStat::Fill(DCCBar& chart, const std::vector<GraphRow>& rows) {
    // The row count is set and measured before the rows are written.
    chart.Settings().PutLong("data.rows", static_cast<std::int32_t>(rows.size()));
    chart.Measure();
    for (size_t i = 0; i < rows.size(); ++i) {
        DProps& row = chart.Row(static_cast<int>(i));
        // Cleared first, so keys from an earlier fill, such as a bar colour, do not stay on a row
        // that no longer sets them.
        row.Clear();
        row.PutDouble("value", rows[i].value, "%.5f");
        row.Put("text.left", rows[i].left);
        row.Put("text.center", rows[i].center);
        row.Put("text.right", rows[i].right);
        if (rows[i].colour) row.Put("draw.color.bar", ColourToHtml(*rows[i].colour));
    }
    chart.Redraw();
}

void WinMoreStat::ShowCharts(bool on) {
    for (int i = 0; i < kCharts; ++i) {
        headings_[static_cast<size_t>(i)]->setVisible(on);
        charts_[static_cast<size_t>(i)]->setVisible(on);
    }
}

void WinMoreStat::Layout() {
    const int width = viewport()->width();
    // Block width is the viewport minus the two margins, capped at kMaxBlockWidth and never below
    // 1.
    const int block = std::max(1, std::min(kMaxBlockWidth, width - 2 * kMargin));
    int y = kMargin;
    // Headings and charts are stacked from the top: each heading, a small gap, its chart, then a
    // larger gap before the next block.
    for (int i = 0; i < kCharts; ++i) {
        DCText* heading = headings_[static_cast<size_t>(i)];
        const int headingHeight = heading->heightForWidth(block);
        heading->setGeometry(kMargin, y, block, headingHeight);
        y += headingHeight + kHeadingGap;
        DCCBar& chart = Chart(i);
        const int chartHeight = chart.Measure();
        chart.setGeometry(kMargin, y, block, chartHeight);
        y += chartHeight + kBlockGap;
    }
    // The content is as wide as the viewport and as tall as the stack, so the vertical bar scrolls
    // over it; one page step is the viewport's height.
    content_->resize(width, y);
    verticalScrollBar()->setPageStep(viewport()->height());
}

void WinMoreStat::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Layout always follows the new size; rebuilding waits for a change of width class, e.g. 240
    // to 260 across 250.
    Layout();
    // The texts depend on the width: percentages and differences, the snapshots' ages.
    if (hasReport_ && WidthClass() != widthClass_) Rebuild();
}
