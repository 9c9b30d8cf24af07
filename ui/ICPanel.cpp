/*
 * Implements the panel that carries owner-drawn controls. Registered controls are kept in a map by
 * control id, and their command signals arrive at OnCommand. OnCommand passes a click to the owner
 * and, when the owner agrees, to the subclass; it hands a tab change to the owner alone. Group
 * operations walk the same map. The panel answers IBackColourSource queries with its own back
 * colour over its whole rectangle.
 */
#include "ICPanel.h"

#include <QPainter>

#include "ICControl.h"
#include "UiResources.h"

ICPanel::ICPanel(QWidget* parent, int panelId, IPanelOwner* owner, int style)
    : QWidget(parent), panelId_(panelId), owner_(owner), style_(style), back_(NamedColour("panel.back")) {
    // The paint fills the whole rectangle with back_, so Qt does not need to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ICPanel::~ICPanel() {
    // The controls are children, deleted by QWidget after this body, when the registry is
    // already gone: they must not report their end to it.
    for (int i = 0; i < controls_.Count(); ++i)
        if (ICControl* control = controls_.ValueAt(i)) disconnect(control, nullptr, this, nullptr);
}

void ICPanel::SetBackColour(const QColor& colour) {
    back_ = colour;
    update();
}

void ICPanel::RegisterControl(ICControl* control) {
    if (!control) return;
    controls_.Insert(control->ControlId(), control);
    // UniqueConnection stops a control registered twice from sending each command twice.
    connect(control, &ICControl::command, this, &ICPanel::OnCommand, Qt::UniqueConnection);
    // A control that goes away leaves the registry with it.
    connect(control, &QObject::destroyed, this, [this, id = control->ControlId(), control] {
        // The check protects a later control registered under the same id: only an entry that
        // still holds this pointer is removed.
        if (controls_.Lookup(id) == control) controls_.Remove(id);
    });
}

ICControl* ICPanel::Control(int controlId) const { return controls_.Lookup(controlId); }

template <typename Apply>
int ICPanel::ApplyToGroup(int groupKey, Apply apply) {
    int changed = 0;
    for (int i = 0; i < controls_.Count(); ++i) {
        ICControl* control = controls_.ValueAt(i);
        // Group key 0 selects every registered control. A control whose apply call reports no
        // change is not counted.
        if (control && (groupKey == 0 || control->GroupKey() == groupKey) && apply(control)) ++changed;
    }
    return changed;
}

int ICPanel::ShowControls(int groupKey, bool show) {
    return ApplyToGroup(groupKey, [show](ICControl* control) {
        // isVisibleTo the parent reads the control's own shown state, not whether the panel is
        // visible. Hiding a control on a hidden panel therefore still counts as a change.
        if (control->isVisibleTo(control->parentWidget()) == show) return false;
        control->setVisible(show);
        return true;
    });
}

int ICPanel::EnableControls(int groupKey, bool enable) {
    return ApplyToGroup(groupKey, [enable](ICControl* control) {
        if (control->isEnabled() == enable) return false;
        control->setEnabled(enable);
        return true;
    });
}

void ICPanel::Place(bool redraw) {
    QWidget* parent = parentWidget();
    if (parent) {
        // Without an owner the panel keeps its current y and only takes the parent's width.
        const int top = owner_ ? owner_->PanelOffset(panelId_) : y();
        setGeometry(0, top, parent->width(), height());
    }
    LayoutControls();
    if (redraw) update();
}

bool ICPanel::BackColourAt(const QPoint& global, QColor& out) const {
    if (!rect().contains(mapFromGlobal(global))) return false;
    out = back_;
    return true;
}

void ICPanel::OnCommand(int controlId, int notifyCode, const DProps& arguments) {
    if (notifyCode == 0) {
        // With no owner, a click always reaches OnControlCommand. With an owner, it does so only
        // when OnPanelCommand returns true.
        if (!owner_ || owner_->OnPanelCommand(panelId_, controlId)) OnControlCommand(controlId);
    } else if (notifyCode == 1002 && owner_) {
        owner_->OnPanelTab(panelId_, arguments);
    }
}

void ICPanel::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), back_);
    PaintPanel(painter);
    // The bottom border is two one-pixel lines on the panel's last two rows, drawn after
    // PaintPanel so that nothing the subclass draws covers them.
    if (style_ & kBottomBorder) {
        // An etched edge (#B4B4B4 over #F0F0F0) whose lower line takes the panel's accent.
        const int bottom = height() - 1;
        painter.fillRect(QRect(0, bottom - 1, width(), 1), QColor(0xB4, 0xB4, 0xB4));
        painter.fillRect(QRect(0, bottom, width(), 1), QColor(0xC8, 0xBF, 0xE7));
    }
}

void ICPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}
