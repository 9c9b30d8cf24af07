/*
 * Keeps each splitter's first-pane share as a fraction that survives resizes and is clamped after
 * drags. Stacks the group list and the folder tree under a two-tab strip whose comment shows the
 * current list's title. Lays the optional preview pane over the whole details area.
 */
#include "views/dups/WinDUPAreas.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "preview/PreviewPane.h"
#include "ui/ICTab.h"
#include "ui/UiResources.h"
#include "views/dups/WinDUPListDups.h"
#include "views/dups/WinDUPTreeDirs.h"

namespace {
constexpr int kTabHeight = 28;
}

// Example: share 0.9 with low 0.2 and high 0.8 gives 0.799999.
double ClampShare(double share, double low, double high) {
    // The upper bound itself is not allowed: stay a hair below it.
    return std::clamp(share, low, high - 1e-6);
}

DupsSplitter::DupsSplitter(Qt::Orientation orientation, double share, double low, double high, QWidget* parent)
    : QSplitter(orientation, parent), share_(ClampShare(share, low, high)), low_(low), high_(high) {
    setChildrenCollapsible(false);
    connect(this, &QSplitter::splitterMoved, this, [this] {
        const QList<int> parts = sizes();
        // A drag while the second pane is hidden leaves the stored share untouched, so the share
        // comes back when the pane is shown again. The zero-total check avoids a division by zero.
        if (parts.size() < 2 || parts[0] + parts[1] <= 0 || !widget(1) || !widget(1)->isVisible()) return;
        const double dragged = static_cast<double>(parts[0]) / (parts[0] + parts[1]);
        share_ = ClampShare(dragged, low_, high_);
        // A drag past a bound snaps the handle back to the clamped share.
        if (share_ != dragged) Apply();
    });
}

void DupsSplitter::SetShare(double share) {
    share_ = ClampShare(share, low_, high_);
    Apply();
}

void DupsSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    // Reapplying after every resize keeps the share, rather than the pixel sizes QSplitter would
    // hold.
    Apply();
}

void DupsSplitter::Apply() {
    if (count() < 2) return;
    // Example: a width of 1005 with a 5-pixel handle leaves 1000; share 0.3 gives panes of 300 and
    // 700, rounded to the nearest pixel.
    const int length = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
    if (length <= 0) return;
    const int first = static_cast<int>(length * share_ + 0.5);
    setSizes({first, length - first});
}

WinDUPVA::WinDUPVA(const dupsui::Texts& texts, WinDUPListDups* groups, WinDUPTreeDirs* folders, QWidget* parent)
    : QWidget(parent), texts_(texts), tabs_(new ICTab(this)), stack_(new QStackedWidget(this)) {
    tabs_->Attach(1, 0, {});
    tabs_->Props().Put("font", "buttNorm");
    tabs_->Props().Put("font.comment", "font.1");
    tabs_->setFixedHeight(kTabHeight);
    // Reparented into the stack at indexes 0 and 1, which match the tab numbers ShowTab uses.
    groups->setParent(stack_);
    folders->setParent(stack_);
    stack_->addWidget(groups);
    stack_->addWidget(folders);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    connect(tabs_, &ICTab::tabSelected, this, [this](int tab) {
        ShowTab(tab);
        if (onTabChanged) onTabChanged(tab);
    });
    ApplyTexts();
}

void WinDUPVA::ApplyTexts() {
    // Rebuilds both tabs from the texts and reselects tab_, so the strip keeps showing the current
    // list.
    tabs_->ClearTabs();
    DProps groups;
    groups.Put("text", texts_.Text("tab.dups", "Groups of Files"));
    groups.Put("hint", ToUtf8(texts_.Hint("tab.dups")));
    tabs_->AddTab(groups);
    DProps folders;
    folders.Put("text", texts_.Text("tab.dirs", "Folders"));
    folders.Put("hint", ToUtf8(texts_.Hint("tab.dirs")));
    tabs_->AddTab(folders);
    tabs_->Select(tab_, false);
    tabs_->Layout();
    tabs_->SetComment(ToQString(tab_ == 0 ? groupsTitle_ : foldersTitle_));
}

void WinDUPVA::ShowTab(int tab) {
    // Any value but 1 means the groups tab.
    tab_ = tab == 1 ? 1 : 0;
    if (tabs_->Selected() != tab_) tabs_->Select(tab_, false);
    stack_->setCurrentIndex(tab_);
    tabs_->SetComment(ToQString(tab_ == 0 ? groupsTitle_ : foldersTitle_));
}

void WinDUPVA::SetTitles(const std::string& groups, const std::string& folders) {
    groupsTitle_ = groups;
    foldersTitle_ = folders;
    tabs_->SetComment(ToQString(tab_ == 0 ? groupsTitle_ : foldersTitle_));
}

WinDUPDA::WinDUPDA(QWidget* parent) : QWidget(parent), preview_(CreatePreviewPane(this)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// Defined here, where IPreviewPane is complete, as unique_ptr needs in order to delete it.
WinDUPDA::~WinDUPDA() = default;

void WinDUPDA::ShowFile(const std::string& path) {
    shown_ = path;
    // The path is kept even without a preview, so ShownFile answers either way.
    if (preview_) preview_->ShowFile(path);
}

void WinDUPDA::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The preview widget covers the whole area, so it has to follow every resize.
    if (preview_ && preview_->Widget()) preview_->Widget()->setGeometry(rect());
}
