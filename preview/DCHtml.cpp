/*
 * Shows the start of an HTML file as a page in a text browser that loads nothing external. Load
 * records the page's file URL. A worker job then reads up to kPageLimit bytes, decodes them with
 * DecodePage and delivers the text to setHtml, or declines the file. Link clicks come back through
 * OnLink, which passes only the "app:" address on.
 */
#include "preview/DCHtml.h"

#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "preview/PreviewFiles.h"

QVariant InertBrowser::loadResource(int type, const QUrl& name) {
    (void)name;
    // Every request is counted, whatever its type, since none is served.
    ++refused_;
    // A picture gets an empty one: no request leaves the view, and no broken-picture sign is
    // loaded and drawn for each of a page's pictures.
    if (type == QTextDocument::ImageResource) {
        // Built once and shared by every picture request: a single transparent pixel.
        static const QImage nothing = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return image;
        }();
        return nothing;
    }
    // Any other resource type gets an empty QVariant, so nothing is loaded for it.
    return {};
}

QString DecodePage(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // When the bytes name no encoding the decoder knows, it is invalid and the bytes are read as
    // UTF-8.
    QString text = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    // The browser never runs scripts; their source is no part of the page either.
    static const QRegularExpression scripts(QStringLiteral("<script\\b[^>]*>.*?(</script\\s*>|$)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    text.remove(scripts);
    return text;
}

DCHtml::DCHtml() : DCViewBase("DCHtml", {"htm", "html", "xhtml", "shtml"}) {}

QWidget* DCHtml::CreateWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName("DCHtml::HostWindow");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new InertBrowser(window);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, browser_, [this](const QUrl& url) { OnLink(url); });
    layout->addWidget(browser_);
    // "locked" is written each time a window is created.
    Settings().Put("locked", "1");
    return window;
}

void DCHtml::ClearContent() {
    if (browser_ && Window()) browser_->clear();
}

int DCHtml::Load(const std::string& path, bool background) {
    Stop();
    ClearContent();
    // "file" is emptied before the empty-path check, so an empty path leaves it blank rather than
    // holding the previous page's URL.
    Settings().Put("file", "");
    if (path.empty()) return previewload::kNotShown;
    Settings().Put("file", PreviewFileUrl(path).toString(QUrl::FullyEncoded).toStdString());
    PreviewWorker* worker = &Worker();
    RunJob(background, [this, worker, path](std::uint64_t generation, const PreviewWorker::StopFlag&) {
        std::vector<std::uint8_t> bytes;
        bool truncated = false;
        std::string error;
        if (!ReadPreviewHead(path, kPageLimit, bytes, truncated, &error) || bytes.empty()) {
            const std::string reason = bytes.empty() && error.empty() ? std::string("empty") : error;
            worker->Deliver(generation, [this, path, reason] { Decline(path, reason); });
            return;
        }
        QString page = DecodePage(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        worker->Deliver(generation, [this, page = std::move(page)] {
            // The page is set only if the browser and its window still exist.
            if (browser_ && Window()) browser_->setHtml(page);
        });
    });
    return previewload::kShown;
}

void DCHtml::OnLink(const QUrl& url) {
    // Links are inert; only the program's own address is reported.
    if (url.toString().compare(QStringLiteral("app:"), Qt::CaseInsensitive) != 0) return;
    DProps event;
    event.Put("url", url.toString().toStdString());
    Send(previewevent::kNavigate, event);
}
