/*
 * Owns one slot per requested kind, each holding the view the factory made, which may be null.
 * Every view's widget is kept as a hidden child, and only the current kind's widget is shown,
 * sized to the area less the margin. Notifications and language or state refreshes go to each
 * non-null view in slot order.
 */
#include "ViewArea.h"

#include <QPainter>

#include "PaneLayout.h"
#include "ui/UiResources.h"
#include "views/WinView.h"

ViewArea::ViewArea(QWidget* parent, IViewHost& host, const std::vector<ViewKind>& kinds)
    : QWidget(parent), shown_(kinds.empty() ? ViewKind::FolderTree : kinds.front()) {
    for (ViewKind kind : kinds) {
        std::unique_ptr<IWinView> view = CreateView(kind, host, this);
        if (view && view->Widget()) {
            view->Widget()->setParent(this);
            view->Widget()->hide();
        }
        // A slot is kept even when the factory returned null. View then finds the kind and answers
        // null, while ViewCount does not count it.
        slots_.push_back({kind, std::move(view)});
    }
    ShowKind(shown_);
}

ViewArea::~ViewArea() {
    // Views go before the widgets that hold theirs.
    slots_.clear();
}

IWinView* ViewArea::View(ViewKind kind) const {
    for (const Slot& slot : slots_)
        if (slot.kind == kind) return slot.view.get();
    return nullptr;
}

int ViewArea::ViewCount() const {
    int count = 0;
    for (const Slot& slot : slots_) count += slot.view ? 1 : 0;
    return count;
}

void ViewArea::ShowKind(ViewKind kind) {
    shown_ = kind;
    for (const Slot& slot : slots_) {
        QWidget* widget = slot.view ? slot.view->Widget() : nullptr;
        // Visibility is set by kind, so a kind that appears in more than one slot would show all
        // of those widgets in the same rectangle.
        if (widget) widget->setVisible(slot.kind == kind);
    }
    PlaceViews();
}

void ViewArea::PlaceViews() {
    const int m = panelayout::kViewMargin;
    // Every view gets the same rectangle, hidden ones too, so a later ShowKind needs no resize.
    // For example, a 200x100 area with a margin of 4 gives a 192x92 rectangle at (4,4).
    const QRect inner = rect().adjusted(m, m, -m, -m);
    for (const Slot& slot : slots_)
        if (slot.view && slot.view->Widget()) slot.view->Widget()->setGeometry(inner);
}

void ViewArea::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    for (const Slot& slot : slots_)
        if (slot.view) slot.view->OnNotify(code, param1, param2);
}

void ViewArea::UpdateLanguage() {
    for (const Slot& slot : slots_)
        if (slot.view) slot.view->UpdateLanguage();
}

void ViewArea::UpdateState() {
    for (const Slot& slot : slots_)
        if (slot.view) slot.view->UpdateState();
}

void ViewArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceViews();
}

void ViewArea::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    // Only the background is painted here. The shown view's widget covers the area except the
    // margin.
    painter.fillRect(rect(), NamedColour("panel.back"));
}
