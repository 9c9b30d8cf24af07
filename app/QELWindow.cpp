#include "QELWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPalette>
#include <algorithm>

#include "QELApp.h"
#include "ui/ICHint.h"

namespace {

constexpr int kDefaultWidth = 1100;
constexpr int kDefaultHeight = 720;

}  // namespace

QELWindow::QELWindow(QELApp& app) : app_(app), hint_(std::make_unique<ICHint>(this)) {
    setObjectName("QELWindow");
    hint_->Enable(true);
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, app_.Colour("panel.back"));
    central->setPalette(palette);
    setCentralWidget(central);
    resize(kDefaultWidth, kDefaultHeight);
}

QELWindow::~QELWindow() = default;

void QELWindow::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    // A receiver may remove itself while handling a code: walk a copy.
    const std::vector<INotifyReceiver*> receivers = receivers_;
    for (INotifyReceiver* receiver : receivers) receiver->OnNotify(code, param1, param2);
}

void QELWindow::AddNotifyReceiver(INotifyReceiver* receiver) {
    if (receiver && std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end())
        receivers_.push_back(receiver);
}

void QELWindow::RemoveNotifyReceiver(INotifyReceiver* receiver) {
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

void QELWindow::BringToFront() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = this;
    target->raise();
    target->activateWindow();
}

void QELWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!app_.IsExiting()) app_.Exit(0, false);
}
