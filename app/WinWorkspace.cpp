/*
 * Places the left pane, the splitter and the right pane side by side from a single ratio, and
 * forwards notifications, language and state updates to both panes, left first. Splitter drags
 * recompute the ratio and relayout, and each layout reports the splitter's middle through
 * onSplitterMoved.
 */
#include "WinWorkspace.h"

#include "PaneLayout.h"
#include "PaneSplitter.h"
#include "QELApp.h"
#include "WinLPane.h"
#include "WinRPane.h"
#include "core/NotifyCodes.h"

WinWorkspace::WinWorkspace(QWidget* parent, QELApp& app)
    : QWidget(parent),
      app_(app),
      left_(new WinLPane(this, app)),
      splitter_(new PaneSplitter(this)),
      right_(new WinRPane(this, app)),
      ratio_(panelayout::kLeftRatio) {
    setObjectName("WinWorkspace");
    splitter_->setObjectName("WorkspaceSplitter");
    connect(splitter_, &PaneSplitter::dragged, this, [this](int x) { DragSplitterTo(x, false); });
    connect(splitter_, &PaneSplitter::released, this, [this](int x) { DragSplitterTo(x, true); });
}

void WinWorkspace::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    left_->OnNotify(code, param1, param2);
    right_->OnNotify(code, param1, param2);
}

void WinWorkspace::UpdateLanguage() {
    left_->UpdateLanguage();
    right_->UpdateLanguage();
}

void WinWorkspace::UpdateState() {
    left_->UpdateState();
    right_->UpdateState();
}

int WinWorkspace::MinimumWidth() const {
    return left_->MinimumWidth() + panelayout::kSplitterWidth + right_->MinimumWidth();
}

void WinWorkspace::DragSplitterTo(int x, bool released) {
    // The ratio is recomputed from x and the current width, with the old ratio passed along; only
    // the release posts kSplitterReleased.
    ratio_ = panelayout::DraggedRatio(x, width(), ratio_);
    Layout();
    if (released) app_.PostNotify(notify::kSplitterReleased, 1);
}

int WinWorkspace::SplitterMiddle() const { return splitter_->x() + splitter_->width() / 2; }

void WinWorkspace::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void WinWorkspace::Layout() {
    const panelayout::Split split = panelayout::SplitWorkspace(rect(), ratio_);
    left_->setGeometry(split.first);
    splitter_->setGeometry(split.splitter);
    right_->setGeometry(split.second);
    // Runs after the geometries are set, so the reported middle already reflects the new splitter
    // position.
    if (onSplitterMoved) onSplitterMoved(SplitterMiddle());
}
