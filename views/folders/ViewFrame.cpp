/*
 * Keeps the hosted control inside ContentArea on every resize. A drag is accepted only when
 * DroppedPaths finds at least one local file path in it, and on a drop those paths go to onDrop.
 */
#include "views/folders/ViewFrame.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

ViewFrame::ViewFrame(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

// With kPaneMargin 4, a 200x100 frame gives a 192x92 area starting at (4,4).
QRect ViewFrame::ContentArea() const { return rect().adjusted(kPaneMargin, kPaneMargin, -kPaneMargin, -kPaneMargin); }

void ViewFrame::SetContent(QWidget* content) {
    content_ = content;
    if (content_) content_->setGeometry(ContentArea());
}

void ViewFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(ContentArea());
}

std::vector<std::string> DroppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        // encodeName gives the path in the file system's byte form, so names that are not UTF-8
        // keep their bytes. Non-local URLs and empty results are skipped.
        const QByteArray path = QFile::encodeName(url.toLocalFile());
        if (!path.isEmpty()) paths.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
    }
    return paths;
}

void ViewFrame::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without local paths is left unaccepted, so Qt delivers no drop for it.
    if (!DroppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void ViewFrame::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = DroppedPaths(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // The drop is accepted even when no onDrop handler is set.
    if (onDrop) onDrop(paths);
}
