/*
 * Shows the diagrams view: two lists, one for the diagram type and one for the label mode, above a
 * ring chart and a treemap that share one rectangle and are shown one at a time. Host
 * notifications copy the report's statistics, fill them for the current folder and rebuild the
 * chart through DiagramBuilder. Resizing rebuilds at once and then at most once per timer period.
 * The chart calls OnCommand for hints and for its context menu. AddMenu stores the command ids
 * that ProcessMenu then matches, and the chosen type and mode persist in the global settings.
 */
#include "WinDiagrams.h"

#include <QComboBox>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/UiResources.h"
#include "ui/charts/DCCPie.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/diagrams/DiagramBuilder.h"
#include "views/stats/CategoryFiles.h"
#include "views/treemap/WinTreemap.h"

namespace {

constexpr Colour kChartBack = MakeColour(0xFA, 0xFA, 0xFF);
constexpr int kFrameInset = 4;
constexpr int kListGap = 6;
// The "list of files" entry is offered only for fewer files than this.
constexpr std::int64_t kMenuFileLimit = 25000;

// Fallback names, used when the language gives no list. Each index is the diagram::Type value of
// the same position.
const std::vector<std::string> kBuiltInTypes = {"Subfolders", "File Types", "File Associations", "Modification Time",
                                                 "Treemap"};
const std::vector<std::string> kBuiltInLabels = {"No labels", "Less labels", "More labels"};

// The application font of the labels in a label mode; mode 0 keeps the one there is.
const char* LabelFont(int mode) {
    switch (mode) {
        case diagram::kMoreLabels: return "font.1";
        case diagram::kLessLabels: return "text.1b";
        default: return nullptr;
    }
}

bool IsFilesItem(const DItem& item) { return item.HasRecord() && item.Record()->type == kEntryFilesOf; }

std::string Global(std::string_view key, std::string_view builtIn) { return LangText("globals", key, builtIn); }

// DiagramBuilder stores the item or node a segment stands for under "item". Decoration pieces have
// none, so the result is null for them.
const DItem* ItemOf(const DProps& props, std::string_view key = "item") {
    return static_cast<const DItem*>(props.GetPointer(key));
}

}  // namespace

WinDiagrams::WinDiagrams(IViewHost& host, QWidget* parent)
    : QWidget(parent), host_(host), job_(std::make_unique<CategoryFilesJob>(host, this)) {
    LoadSection("window.diagrams", texts_);
    types_ = new QComboBox(this);
    labels_ = new QComboBox(this);
    for (QComboBox* list : {types_, labels_}) list->setFont(NamedFont("buttNorm"));

    // Label mode 1 unless the person chose another: a ring chart without any label tells
    // little at first sight.
    DProps& settings = GlobalSettings();
    if (!settings.Has("diag.labels")) settings.PutLong("diag.labels", diagram::kLessLabels);
    // LoadLists sets type_ and labelMode_, which ApplyLabelFont and ShowChosenKind read below.
    LoadLists();

    chart_ = new DCCPie(this);
    // "text.0" stays the label font only until a mode with a font of its own is chosen.
    chart_->Settings().Put("color.back", ColourToHtml(kChartBack));
    chart_->Settings().Put("font.label", "text.0");
    ApplyLabelFont();
    chart_->HostWindow(this, "diagrams.chart", QRect(0, 0, 100, 100), this);
    // Shows a fixed picture until there is a report to build a chart for.
    ShowDecoration();
    // The treemap must exist before ShowChosenKind, which shows or hides both views.
    treemap_ = new WinTreemap(host_, this);
    ShowChosenKind();

    connect(types_, &QComboBox::activated, this, &WinDiagrams::OnTypeChosen);
    connect(labels_, &QComboBox::activated, this, &WinDiagrams::OnLabelModeChosen);
    resizeTimer_.setSingleShot(true);
    // During a resize, a rebuild is done only when one was asked for in the last period, and each
    // rebuild restarts the period.
    connect(&resizeTimer_, &QTimer::timeout, this, [this] {
        if (!resizePending_) return;
        resizePending_ = false;
        Build();
        resizeTimer_.start(kResizeRebuildMs);
    });
    // Both lists stay disabled until RefreshLists finds a report.
    types_->setEnabled(false);
    labels_->setEnabled(false);
    LayoutChildren();
}

// Stops a running file list job before the view goes.
WinDiagrams::~WinDiagrams() { job_->Cancel(); }

void WinDiagrams::LoadLists() {
    std::vector<std::string> types = ParseList(texts_.GetString("diag.types"));
    // An empty language list falls back to the built-in types.
    if (types.empty()) types = kBuiltInTypes;
    std::vector<std::string> modes = ParseList(texts_.GetString("diag.labels"));
    // Label modes are indexed 0 to 2, so any list that does not have exactly three entries is
    // replaced.
    if (modes.size() != kBuiltInLabels.size()) modes = kBuiltInLabels;
    // A stored choice beyond the list (a language with fewer types) takes its last entry.
    type_ = std::clamp(GlobalSettings().GetInt("diag.types", 0), 0, static_cast<int>(types.size()) - 1);
    labelMode_ = std::clamp(GlobalSettings().GetInt("diag.labels", diagram::kLessLabels), 0, 2);
    for (auto [list, items, current] : {std::tuple{types_, &types, type_}, std::tuple{labels_, &modes, labelMode_}}) {
        // Blocks the list's signals while it is refilled and its index is set.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const std::string& item : *items) list->addItem(ToQString(item));
        list->setCurrentIndex(current);
    }
}

void WinDiagrams::UpdateLanguage() {
    LoadSection("window.diagrams", texts_);
    // Remembered so that a treemap still shown after the change is not rebuilt.
    const bool treemapBefore = ShowsTreemap();
    LoadLists();
    treemap_->UpdateLanguage();
    ShowChosenKind();
    LayoutChildren();
    // The treemap keeps its zoom unless the new language's list no longer offers it.
    if (!ShowsTreemap() || !treemapBefore) Build();
}

void WinDiagrams::ShowChosenKind() {
    chart_->setVisible(!ShowsTreemap());
    treemap_->setVisible(ShowsTreemap());
    // Label modes apply to the ring charts only, so the list is disabled while the treemap shows.
    labels_->setEnabled(reportExists_ && !ShowsTreemap());
}

void WinDiagrams::UpdateState() { RefreshLists(); }

void WinDiagrams::ApplyLabelFont() {
    if (const char* font = LabelFont(labelMode_)) chart_->Settings().Put("font.label", font);
}

void WinDiagrams::ShowDecoration() {
    struct Piece {
        double angleBegin, angleEnd, radiusBegin, radiusEnd;
        Colour colour;
    };
    // Angles and radii of the decoration, drawn in chart units like the built items.
    static constexpr Piece kPieces[] = {
        {0, 0.3, 0.25, 0.3, MakeColour(0x80, 0x00, 0x00)},    {0, 0.14, 0.3, 0.4, MakeColour(0x00, 0xC8, 0x00)},
        {0.14, 0.9, 0.3, 0.4, MakeColour(0xB9, 0x48, 0xEE)},  {0.9, 1, 0.3, 0.385, MakeColour(0xC0, 0xC0, 0xC0)},
        {0.14, 0.15, 0.4, 0.5, MakeColour(0xB9, 0x48, 0xEE)},
    };
    chart_->Clear();
    int id = 0;
    for (const Piece& piece : kPieces) {
        DProps item;
        item.PutLong("id", id++);
        item.PutDouble("angle.beg", piece.angleBegin, "%.3f");
        item.PutDouble("angle.end", piece.angleEnd, "%.3f");
        item.PutDouble("radius.beg", piece.radiusBegin, "%.3f");
        item.PutDouble("radius.end", piece.radiusEnd, "%.3f");
        item.Put("color.back", ColourToHtml(piece.colour));
        item.Put("color.line", "#FFFFFF");
        chart_->AddItem(item);
    }
}

void WinDiagrams::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    // Draws a black frame kFrameInset pixels inside each edge over a white background.
    painter.drawRect(rect().adjusted(kFrameInset, kFrameInset, -kFrameInset - 1, -kFrameInset - 1));
}

void WinDiagrams::LayoutChildren() {
    const int left = kFrameInset + 4;
    const int top = kFrameInset + 4;
    const QSize typeSize = types_->sizeHint();
    const QSize labelSize = labels_->sizeHint();
    types_->setGeometry(left, top, typeSize.width(), typeSize.height());
    labels_->setGeometry(left + typeSize.width() + kListGap, top, labelSize.width(), labelSize.height());
    // The chart starts 4 pixels below the taller of the two lists.
    const int chartTop = top + std::max(typeSize.height(), labelSize.height()) + 4;
    const QRect inside = rect().adjusted(kFrameInset + 1, chartTop, -kFrameInset - 1, -kFrameInset - 1);
    // Sizes are kept at zero or above when the window is smaller than its margins.
    chart_->setGeometry(inside.x(), inside.y(), std::max(0, inside.width()), std::max(0, inside.height()));
    // The treemap takes exactly the chart's rectangle; ShowChosenKind decides which of the two is
    // visible.
    treemap_->setGeometry(chart_->geometry());
}

void WinDiagrams::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutChildren();
    ScheduleResizeBuild();
}

void WinDiagrams::ScheduleResizeBuild() {
    // The treemap lays itself out again when its size settles.
    if (!reportExists_ || ShowsTreemap()) return;
    // Items keep their places when the chart is resized: it is built again for the new size,
    // at once and then at most once per period while the size keeps changing.
    if (resizeTimer_.isActive()) {
        // The timer's handler builds once for all changes made while it ran.
        resizePending_ = true;
        return;
    }
    Build();
    resizeTimer_.start(kResizeRebuildMs);
}

const DItem* WinDiagrams::CurrentFolder() const {
    KVRProject* report = host_.CurrentReport();
    if (!report) return nullptr;
    // With no current item the whole report is shown, through its root; without a report the
    // answer is null.
    return report->CurrentItem() ? report->CurrentItem() : report->Root();
}

void WinDiagrams::CopyStatistics() {
    KVRProject* report = host_.CurrentReport();
    // Resetting first means a failed clone leaves no statistics, never old ones.
    stats_.reset();
    if (!report || !report->Statistics().HasTree()) return;
    auto copy = std::make_unique<KVRStats>();
    // A copy is used because BuildTypeChart writes the types remainder into its section.
    if (copy->CloneStatistics(&report->Statistics())) stats_ = std::move(copy);
}

void WinDiagrams::FillStatistics() {
    const DItem* folder = CurrentFolder();
    // FillValues needs both a copy and a folder; otherwise the statistics stay as they are.
    if (stats_ && folder) stats_->FillValues(folder);
}

void WinDiagrams::RefreshLists() {
    reportExists_ = host_.CurrentReport() != nullptr;
    types_->setEnabled(reportExists_);
    labels_->setEnabled(reportExists_ && !ShowsTreemap());
    if (!reportExists_) {
        // Without a report, the old chart items are removed and the chart is drawn empty.
        chart_->Clear();
        chart_->Redraw();
    }
}

void WinDiagrams::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    // While the treemap is shown, it receives every code before the view handles it.
    if (ShowsTreemap()) treemap_->OnNotify(code, param1, param2);
    switch (code) {
        case notify::kFollowFolder:
            // A new current folder only needs new values, not a new copy of the statistics.
            FillStatistics();
            if (!ShowsTreemap()) Build();
            RefreshLists();
            break;
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kRefreshViews:
            // A changed or rebuilt report makes the old copy stale, so it is cloned again and
            // refilled.
            CopyStatistics();
            FillStatistics();
            if (!ShowsTreemap()) Build();
            RefreshLists();
            break;
        case notify::kReportClosing:
            // The job and the copy refer to the closing report, so both are dropped before
            // anything else.
            job_->Cancel();
            stats_.reset();
            chart_->Clear();
            chart_->Redraw();
            RefreshLists();
            break;
        case notify::kRefresh:
            RefreshLists();
            break;
        case notify::kRightTabStatistics:
        case notify::kRightTabFiles:
            // Other right-hand tabs mark the view inactive; the diagrams tab marks it active
            // again.
            active_ = false;
            break;
        case notify::kRightTabDiagrams:
            active_ = true;
            break;
        default:
            break;
    }
}

void WinDiagrams::Build() {
    if (ShowsTreemap()) {
        // builds_ counts the rebuilds of both the treemap and the chart.
        ++builds_;
        treemap_->Rebuild();
        return;
    }
    const DItem* folder = CurrentFolder();
    // With no folder the chart keeps its current items.
    if (!folder) return;
    ++builds_;
    chart_->Clear();
    ApplyLabelFont();
    DiagramRequest request;
    request.type = type_;
    request.labelMode = labelMode_;
    request.folder = folder;
    request.stats = stats_.get();
    request.chartWidth = chart_->width();
    request.chartHeight = chart_->height();
    request.background = kChartBack;
    // The chart itself receives the items; the count that Build returns is not used here.
    DiagramBuilder(*chart_).Build(request);
    chart_->Redraw();
}

void WinDiagrams::OnTypeChosen(int index) {
    index = std::clamp(index, 0, std::max(0, types_->count() - 1));
    // The choice is saved even when it equals the current one, whose view then stays as it is.
    GlobalSettings().PutLong("diag.types", index);
    if (index == type_) return;
    type_ = index;
    ShowChosenKind();
    Build();
}

void WinDiagrams::OnLabelModeChosen(int index) {
    index = std::clamp(index, 0, 2);
    // Same as for the types: the mode is saved, and the chart is rebuilt only on a change, which
    // also applies the new label font.
    GlobalSettings().PutLong("diag.labels", index);
    if (index == labelMode_) return;
    labelMode_ = index;
    Build();
}

std::string WinDiagrams::HintText(const DProps& item) const {
    const DItem* target = ItemOf(item);
    if (!target) return {};
    if (type_ == diagram::kSubfolders) {
        std::string path = target->props.GetString("path");
        if (IsFilesItem(*target)) {
            // A files item without a path of its own takes its folder's path, shown as "Files of"
            // followed by that path.
            if (path.empty() && target->Parent()) path = target->Parent()->props.GetString("path");
            path = FormatLang("%s %s", "%s %s", {Global("folder.filesof", "Files of"), path});
        }
        const std::int64_t size = target->HasRecord() ? static_cast<std::int64_t>(target->Record()->size) : 0;
        return FormatLang("%s (%s)", "%s (%s)", {path, FormatValue(valuekind::kSize, size, true)});
    }
    const std::string description = target->props.GetString("desc");
    const std::int64_t files = target->props.GetInt64("numb", 0);
    // Segments of the associations' second ring show a file count instead of a size.
    if (type_ == diagram::kAssociations && item.GetInt("type", 0) == 1) {
        // One file takes the singular word; any other count, 0 included, takes the plural.
        const std::string count = files == 1 ? FormatLang("1 %s", "1 %s", {Global("number.file", "file")})
                                             : FormatLang("%s %s", "%s %s", {std::to_string(files), Global("number.files", "files")});
        if (description.empty()) return FormatLang("%s %s", "%s %s", {count, target->name.str()});
        return FormatLang("%s %s: %s", "%s %s: %s", {count, target->name.str(), description});
    }
    const std::string size = FormatValue(valuekind::kSize, target->props.GetInt64("size", 0), true);
    // Other statistics segments read as size, then the file count in brackets, then the name,
    // followed by the description when there is one.
    if (description.empty()) return FormatLang("%s (%s) %s", "%s (%s) %s", {size, std::to_string(files), target->name.str()});
    return FormatLang("%s (%s) %s: %s", "%s (%s) %s: %s", {size, std::to_string(files), target->name.str(), description});
}

void WinDiagrams::AddMenu(DProps& props) {
    // Zero ids are cleared before each menu so that ids from an earlier menu cannot match;
    // ProcessMenu ignores chosen ids of 0 and below.
    openCommand_ = selectCommand_ = listCommand_ = 0;
    const auto* item = static_cast<const DProps*>(props.GetPointer("data"));
    const DItem* target = item ? ItemOf(*item) : nullptr;
    if (!target || !host_.CurrentReport()) return;
    auto separateFromEarlier = [&] {
        // A separator is added only when the menu already has entries.
        if (props.GetInt("lastID", 0) > 0) AddMenuSeparator(props);
    };
    if (type_ == diagram::kSubfolders) {
        separateFromEarlier();
        openCommand_ = AddMenuCommand(props, ToQString(LangText("window.diagrams", "menu.folder", "Open folder")));
        AddMenuSeparator(props);
        // A non-zero "panel.left.tab" means the list tab is open on the left, so the entry names
        // the list instead of the tree.
        const bool listTab = GlobalSettings().GetInt("panel.left.tab", 0) != 0;
        const std::string select = listTab ? LangText("window.diagrams", "menu.select.list", "Select folder in list")
                                           : LangText("window.diagrams", "menu.select.tree", "Select folder in tree");
        selectCommand_ = AddMenuCommand(props, ToQString(select));
        return;
    }
    const std::int64_t files = target->props.GetInt64("numb", 0);
    // No file list is offered for the types remainder (type 2), for items without a folder, or for
    // counts outside 1 to 24999.
    if (item->GetInt("type", 0) == 2 || !item->GetPointer("projectItem") || files <= 0 || files >= kMenuFileLimit) return;
    separateFromEarlier();
    listCommand_ = AddMenuCommand(
        props, ToQString(FormatLang("%s (%I64d)", "%s (%I64d)", {Global("list.files", "List of files"), files})));
}

void WinDiagrams::ProcessMenu(const DProps& props) {
    const int chosen = props.GetInt("menuID", 0);
    const auto* item = static_cast<const DProps*>(props.GetPointer("data"));
    const DItem* target = item ? ItemOf(*item) : nullptr;
    KVRProject* report = host_.CurrentReport();
    if (!target || !report || chosen <= 0) return;
    if (chosen == openCommand_) {
        std::string path = target->props.GetString("path");
        // A files item without a path of its own opens its folder's path.
        if (path.empty() && target->Parent()) path = target->Parent()->props.GetString("path");
        OpenFolder(host_, this, path);
    } else if (chosen == selectCommand_) {
        const bool listTab = GlobalSettings().GetInt("panel.left.tab", 0) != 0;
        // Sends the item's pointer as the notification parameter, to whichever left tab is open.
        host_.SendNotify(listTab ? notify::kSelectInList : notify::kSelectInTree, reinterpret_cast<std::int64_t>(target));
    } else if (chosen == listCommand_) {
        CategoryFilesRequest request;
        request.report = report;
        // The folder comes from "projectItem" and the category from the segment's node.
        request.folder = ItemOf(*item, "projectItem");
        request.key = target->key;
        request.title = target->name;
        request.description = target->props.GetString("desc");
        request.files = target->props.GetInt64("numb", 0);
        request.dialogTitle = LangText("panel.right", "stat.files", "List of Filter Files");
        job_->Run(request);
    }
}

std::intptr_t WinDiagrams::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    if (command == "hint.info") {
        const auto* item = static_cast<const DProps*>(props->GetPointer("data"));
        const std::string text = item ? HintText(*item) : std::string();
        props->Put("text", text);
        // Answers 1 only when there is a hint to show.
        return text.empty() ? 0 : 1;
    }
    if (command == "context.menu.get") {
        AddMenu(*props);
        return 1;
    }
    if (command == "context.menu.process") {
        ProcessMenu(*props);
        return 1;
    }
    return 0;  // "command": a click chooses nothing here
}
