#pragma once
// A place in a layout for a list or tree control: the control's host window (made by its
// HostWindow, which may run again on a language change) always covers it.
#include <QResizeEvent>
#include <QWidget>

class DupsControlHost : public QWidget {
public:
    explicit DupsControlHost(QWidget* parent) : QWidget(parent) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
    }
    void childEvent(QChildEvent* event) override {
        QWidget::childEvent(event);
        if (event->added() && event->child()->isWidgetType()) static_cast<QWidget*>(event->child())->setGeometry(rect());
    }
};
