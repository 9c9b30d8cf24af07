/*
 * Shows a fixed-size, frameless, always-on-top splash centred on the primary screen's free area,
 * with the product title and a status line that SetStatusText replaces. paintEvent outlines it in
 * "panel.border".
 */
#include "DlgStartup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "core/Product.h"
#include "ui/UiResources.h"

namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 96;

}  // namespace

DlgStartup::DlgStartup(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      title_(new QLabel(this)),
      status_(new QLabel(this)) {
    setObjectName("DlgStartup");
    // Without auto fill, the "splash.back" window colour would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, NamedColour("splash.back"));
    palette.setColor(QPalette::WindowText, NamedColour("panel.text"));
    setPalette(palette);

    // The bold line in a semibold sans face at 13 pixels, the status line at 12.
    title_->setFont(NamedFont("text.1b"));
    title_->setText(QString::fromUtf8(product::kTitle));
    status_->setFont(NamedFont("text.2"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(title_);
    layout->addWidget(status_);
    layout->addStretch();

    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For example, an area centred at (960, 520) puts the top-left corner at (770, 472). With
        // no primary screen the panel is not moved.
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

QString DlgStartup::StatusText() const { return status_->text(); }

void DlgStartup::SetStatusText(const QString& text) { status_->setText(text); }

void DlgStartup::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(NamedColour("panel.border"));
    // Shrunk by one pixel on the right and bottom so the outline's last row and column fall inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
