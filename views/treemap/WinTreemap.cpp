/*
 * Keeps a zoom stack, the folders from the report's root down to the one on display, and keeps the
 * treemap and the breadcrumb bar in step with it. Rebuild, ZoomTo, ZoomOut and the breadcrumb
 * links each reshape zoom_ and then call ShowZoom, which passes the last folder, the statistics
 * and the folder filter to the TreemapWidget and redraws the bar. A click on a tile makes its
 * folder the report's current item and notifies the host; host notifications rebuild, empty,
 * refilter or re-outline the map.
 */
#include "views/treemap/WinTreemap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/UiResources.h"
#include "views/ViewHost.h"
#include "views/treemap/TreemapWidget.h"

namespace {

// The name a step of the path shows: the report folder's path for the root.
QString StepName(const DItem& folder, const KVRProject& report) {
    // The root step shows the report's path property; other steps use a non-empty name property,
    // or else the item's name.
    if (!folder.Parent()) return ToQString(const_cast<KVRProject&>(report).Props().GetString("path"));
    const std::string name = folder.props.GetString("name", folder.name);
    return ToQString(name.empty() ? folder.name : name);
}

}  // namespace

WinTreemap::WinTreemap(IViewHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    back_ = new QToolButton(this);
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setAutoRaise(true);
    path_ = new QLabel(this);
    path_->setTextFormat(Qt::RichText);
    path_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    path_->setFont(NamedFont("list.1"));
    map_ = new TreemapWidget(this);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    bar->addWidget(back_);
    bar->addWidget(path_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(bar);
    column->addWidget(map_, 1);

    connect(back_, &QToolButton::clicked, this, &WinTreemap::ZoomOut);
    connect(path_, &QLabel::linkActivated, this, [this](const QString& link) {
        // Each link's href is its level in the stack; a click cuts the stack back to that level,
        // so level 0 returns to the report root. A non-numeric link converts to 0.
        const auto level = static_cast<std::size_t>(link.toULongLong());
        if (level < zoom_.size()) {
            zoom_.resize(level + 1);
            ShowZoom();
        }
    });
    connect(map_, &TreemapWidget::folderClicked, this, &WinTreemap::SelectFolder);
    connect(map_, &TreemapWidget::zoomIn, this, &WinTreemap::ZoomTo);
    connect(map_, &TreemapWidget::zoomOut, this, &WinTreemap::ZoomOut);
    UpdateLanguage();
    // The stack is still empty here, so Back starts disabled and the path text empty.
    UpdateBar();
}

WinTreemap::~WinTreemap() = default;

void WinTreemap::UpdateLanguage() {
    back_->setToolTip(ToQString(LangText("window.diagrams", "treemap.back", "Back to the enclosing folder")));
}

const DItem* WinTreemap::ZoomFolder() const { return zoom_.empty() ? nullptr : zoom_.back(); }

void WinTreemap::Rebuild() {
    zoom_.clear();
    KVRProject* report = host_.CurrentReport();
    // A report without a root leaves the stack empty, and ShowZoom then clears the map.
    if (report && report->Root()) zoom_.push_back(report->Root());
    ShowZoom();
}

void WinTreemap::ZoomTo(const DItem* folder) {
    KVRProject* report = host_.CurrentReport();
    if (!folder || !report || !report->Root()) return;
    // The path from the report's root down to the folder.
    std::vector<const DItem*> path;
    // Prepending each ancestor builds the path root first: for root/a/b the stack becomes root, a,
    // b, one breadcrumb step each.
    for (const DItem* step = folder; step; step = step->Parent()) path.insert(path.begin(), step);
    if (path.front() != report->Root()) return;  // not of this report
    // The whole stack is replaced rather than pushed onto, so the breadcrumb always lists every
    // level from the root.
    zoom_ = std::move(path);
    ShowZoom();
}

void WinTreemap::ZoomOut() {
    // The root level is never popped, so Back cannot leave the map empty.
    if (zoom_.size() <= 1) return;
    zoom_.pop_back();
    ShowZoom();
}

void WinTreemap::ShowZoom() {
    KVRProject* report = host_.CurrentReport();
    if (!report || zoom_.empty()) {
        map_->Clear();
        UpdateBar();
        return;
    }
    const DItem* filter = host_.FolderFilter();
    // Statistics are used only when their tree exists; without them the filter key is dropped too,
    // so nothing is dimmed.
    const KVRStats* stats = report->Statistics().HasTree() ? &report->Statistics() : nullptr;
    map_->SetContent(zoom_.back(), stats, filter && stats ? filter->key : std::string());
    // Re-applied on every zoom, since the current item may now lie inside or outside the new
    // picture.
    map_->SetCurrentFolder(report->CurrentItem());
    UpdateBar();
}

void WinTreemap::UpdateBar() {
    back_->setEnabled(zoom_.size() > 1);
    KVRProject* report = host_.CurrentReport();
    if (!report || zoom_.empty()) {
        path_->clear();
        return;
    }
    QString text;
    for (std::size_t level = 0; level < zoom_.size(); ++level) {
        // Names are HTML-escaped because the label renders rich text; every step but the last
        // becomes a link carrying its level, and the last is bold.
        const QString name = StepName(*zoom_[level], *report).toHtmlEscaped();
        if (level > 0) text += QStringLiteral(" \u203A ");
        text += level + 1 == zoom_.size() ? QStringLiteral("<b>%1</b>").arg(name)
                                          : QStringLiteral("<a href=\"%1\">%2</a>").arg(level).arg(name);
    }
    path_->setText(text);
}

void WinTreemap::SelectFolder(const DItem* folder) {
    KVRProject* report = host_.CurrentReport();
    if (!folder || !report) return;
    // The report owns its items; the map only keeps them read-only.
    DItem* item = const_cast<DItem*>(folder);
    report->SelectItem(item, true);
    map_->SetCurrentFolder(item);
    // A non-zero saved left-panel tab sends the list selection notice, zero sends the tree one,
    // with the item pointer as the parameter.
    const bool listTab = GlobalSettings().GetInt("panel.left.tab", 0) != 0;
    host_.SendNotify(listTab ? notify::kSelectInList : notify::kSelectInTree, reinterpret_cast<std::intptr_t>(item));
}

void WinTreemap::OnNotify(int code, std::int64_t, std::int64_t) {
    switch (code) {
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kRefreshViews:
            Rebuild();
            break;
        case notify::kReportClosing:
            // Empties the stack and has the map drop its pointers into the report before the
            // report's items go away.
            zoom_.clear();
            map_->Clear();
            UpdateBar();
            break;
        case notify::kFolderFilter:
            ShowZoom();
            break;
        case notify::kFolderSelected:
        case notify::kFollowFolder:
            // Selection changes only move the outline; the zoom stays where it is.
            if (KVRProject* report = host_.CurrentReport()) map_->SetCurrentFolder(report->CurrentItem());
            break;
        default:
            break;
    }
}
