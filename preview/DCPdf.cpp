/*
 * Renders the first page of a PDF to an image and shows it on a PictureCanvas with its page count,
 * title and author. Load reads the kept size and all labels on the calling thread. A worker job
 * then calls RenderPdfFirstPage, builds the tag lines and an error text, and delivers all of them
 * to the canvas in one SetContent call.
 */
#include "preview/DCPdf.h"

#include <QPainter>
#include <QPdfDocument>
#include <cmath>

#include "core/LangFormat.h"
#include "preview/PreviewFiles.h"

namespace {

// Pages are rendered at this resolution before they are fitted to the size kept.
constexpr double kRenderDotsPerInch = 150.0;
// Used as the kept size when the "size" setting is below 24, which includes its default of 0.
constexpr int kLargestSide = 2048;

}  // namespace

PdfFirstPage RenderPdfFirstPage(const std::string& path, int keep) {
    PdfFirstPage result;
    PreviewFileHandle file = OpenPreviewFile(path, nullptr);
    // A file that cannot be opened gives a result with no page and zero pages; Load then shows the
    // damaged-document text.
    if (!file.IsOpen()) return result;
    // The library takes names only; the open descriptor's name reaches the very file the
    // path's bytes named, whatever they are.
    QPdfDocument document;
    const QPdfDocument::Error error = document.load(file.ProcName());
    // Both a wrong password and an unsupported security scheme count as protected, and the
    // function returns before reading the page count.
    if (error == QPdfDocument::Error::IncorrectPassword || error == QPdfDocument::Error::UnsupportedSecurityScheme) {
        result.passwordProtected = true;
        return result;
    }
    // Any other load error, or a document with no pages, also gives an empty result.
    if (error != QPdfDocument::Error::None || document.pageCount() <= 0) return result;
    result.pageCount = document.pageCount();
    result.title = document.metaData(QPdfDocument::MetaDataField::Title).toString().trimmed().toStdString();
    result.author = document.metaData(QPdfDocument::MetaDataField::Author).toString().trimmed().toStdString();
    const QSizeF points = document.pagePointSize(0);
    // With an empty first-page size, the page stays null while the count, title and author are
    // kept; Load then shows the error text together with those lines.
    if (points.isEmpty()) return result;
    // Page sizes are in points, 72 per inch. At 150 dpi an A4 page of 595×842 points becomes
    // 1240×1754 pixels; each side is at least 1.
    const QSize full(std::max(1, static_cast<int>(std::lround(points.width() * kRenderDotsPerInch / 72.0))),
                     std::max(1, static_cast<int>(std::lround(points.height() * kRenderDotsPerInch / 72.0))));
    // A keep value of 24 or more is used as given; anything smaller uses kLargestSide.
    const QSize size = KeptPictureSize(full, keep >= 24 ? keep : kLargestSide);
    QImage page = document.render(0, size);
    if (page.isNull()) return result;
    // Pages without a background of their own are white paper.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        painter.drawImage(0, 0, page);
    }
    result.page = std::move(paper);
    document.close();
    return result;
}

DCPdf::DCPdf() : DCViewBase("DCPdf", {"pdf"}) {}

QWidget* DCPdf::CreateWindow(QWidget* parent) {
    canvas_ = new PictureCanvas(parent);
    canvas_->setObjectName("DCPdf::HostWindow");
    canvas_->SetTextFont(SettingFont("font"));
    return canvas_;
}

void DCPdf::ClearContent() {
    if (canvas_ && Window()) canvas_->ClearContent();
}

int DCPdf::Load(const std::string& path, bool background) {
    Stop();
    ClearContent();
    Settings().Put("file", path);
    if (path.empty()) return previewload::kNotShown;
    // The kept size is read here, not in the job, and captured by value.
    const int keep = Settings().GetInt("size", 0);
    const std::string pagesLabel = Text("pdf.pages", "Pages");
    const std::string titleLabel = Text("pdf.title", "Title");
    const std::string authorLabel = Text("pdf.author", "Author");
    const std::string damaged = Text("pdf.error", "The document cannot be shown: it is not a readable PDF file");
    const std::string locked = Text("pdf.password", "The document cannot be shown: it is protected by a password");
    PreviewWorker* worker = &Worker();
    RunJob(background, [=, this](std::uint64_t generation, const PreviewWorker::StopFlag&) {
        PdfFirstPage first = RenderPdfFirstPage(path, keep);
        TagLines lines;
        if (first.pageCount > 0) lines.emplace_back(pagesLabel, std::to_string(first.pageCount));
        if (!first.title.empty()) lines.emplace_back(titleLabel, first.title);
        if (!first.author.empty()) lines.emplace_back(authorLabel, first.author);
        // An error text is set only when there is no page image: the password text for a protected
        // file, the damaged-document text for any other failure.
        const QString error = first.page.isNull() ? DisplayText(first.passwordProtected ? locked : damaged) : QString();
        worker->Deliver(generation, [this, page = std::move(first.page), lines = std::move(lines), error] {
            // The content is set only if the canvas and its window still exist.
            if (canvas_ && Window()) canvas_->SetContent(page, lines, error);
        });
    });
    return previewload::kShown;
}
