/*
 * Decodes pictures for the picture view within a memory budget, reads their image tags, and runs
 * both on the view's worker. Load copies everything the job needs (size, meta flag, labels, texts)
 * on the interface thread. The job runs DecodePreviewPicture and then ReadPictureTags, and hands
 * the result back through Deliver to the canvas. The tag labels in labels_ are gathered only in
 * CreateWindow, so a view whose window was never made loads with no labels. A load that is stopped
 * while decoding delivers nothing.
 */
#include "preview/DCPict.h"

#include <QFile>
#include <QImageReader>

#include "core/LangFormat.h"
#include "preview/PreviewFiles.h"
#include "preview/readers/DFileProps.h"

namespace {

// Serves both as the default of the "pict.toolarge" text and as the format FormatLang falls back
// on; it takes the picture's full width and height.
constexpr const char* kTooLargeDefault = "it is too large to preview (%ld x %ld pixels)";

// Counts four bytes a pixel in size_t, so large sides cannot overflow int: 30000 x 30000 gives
// 3,600,000,000 bytes, far over the 201,326,592-byte budget.
std::size_t ImageBytes(QSize size) {
    return static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
}

// The labels of the picture view: every text whose key begins with prefix, without it.
DProps LabelsFrom(const DProps& texts, std::string_view prefix) {
    DProps labels;
    // The texts stay locked for the whole walk, so Count and the indices agree with each other.
    DAutoLock guard(texts.LockObject());
    for (int i = 0; i < texts.Count(); ++i) {
        const std::string_view name = texts.NameAt(i);
        // A key equal to the prefix itself is skipped because its stripped name would be empty;
        // "exif.0x0100" becomes "0x0100".
        if (NameHasPrefix(name, prefix) && name.size() > prefix.size()) labels.Put(name.substr(prefix.size()), texts.ValueAt(i));
    }
    return labels;
}

TagLines LinesOf(const DProps& list) {
    TagLines lines;
    // Copies the pairs in their list order while the list is locked.
    DAutoLock guard(list.LockObject());
    for (int i = 0; i < list.Count(); ++i) lines.emplace_back(list.NameAt(i), list.ValueAt(i));
    return lines;
}

}  // namespace

// Opens the file, reads only the header size, checks the budget against the size that will really
// be decoded, decodes, then shrinks the result if the format ignored the requested size. Every
// failure returns a null image, and error is written only when it is given.
QImage DecodePreviewPicture(const std::string& path, int keep, std::size_t budget, const std::string& tooLarge,
                            QString* error) {
    std::string openError;
    std::unique_ptr<QFile> device = OpenPreviewDevice(path, &openError);
    if (!device) {
        if (error) *error = DisplayText(openError);
        return {};
    }
    QImageReader reader(device.get());
    // Applies the orientation stored in the file, so the size read next and the decoded picture
    // are already turned.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // An unknown or zero-area size fails before any pixels are decoded, with the reader's own
    // message.
    if (!size.isValid() || size.isEmpty()) {
        if (error) *error = reader.errorString();
        return {};
    }
    const QSize kept = KeptPictureSize(size, keep);
    // Only JPEG is decoded straight to a smaller size; other formats decode whole first.
    const bool scaledDecoding = reader.format() == "jpeg" || reader.format() == "jpg";
    // A 10000 x 8000 PNG needs 320,000,000 bytes and is refused. A JPEG of the same size is
    // measured at its kept size instead and passes.
    const QSize decoded = scaledDecoding ? kept : size;
    if (ImageBytes(decoded) > budget) {
        if (error)
            *error = DisplayText(FormatLang(tooLarge, kTooLargeDefault, {size.width(), size.height()}));
        return {};
    }
    // The scaled size is requested only when it differs, so a picture already small enough decodes
    // as it is.
    if (kept != size) reader.setScaledSize(kept);
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (error) *error = reader.errorString();
        return {};
    }
    // Formats that cannot decode at a smaller size come back whole and are shrunk here with their
    // aspect ratio kept. A picture is never scaled up.
    if (picture.size() != kept && !kept.isEmpty() && (picture.width() > kept.width() || picture.height() > kept.height()))
        picture = picture.scaled(kept, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

TagLines ReadPictureTags(const std::string& path, const DProps& labels) {
    DFileProps reader;
    // The labels go in before reading, so the result is keyed by label; tags without a label are
    // handled by DFileProps.
    reader.Labels(FilePropsKind::ImageTags).Assign(labels);
    reader.ReadKinds(path, static_cast<int>(FilePropsKind::ImageTags));
    DProps& tags = reader.Result(FilePropsKind::ImageTags);
    const std::string widthLabel = labels.GetString("0x0100");
    const std::string heightLabel = labels.GetString("0x0101");
    const std::string sizeLabel = labels.GetString("size");
    // Width and height are joined only when all three labels exist and both tags were found;
    // "4000" and "3000" become "4000x3000" under the size label.
    if (!widthLabel.empty() && !heightLabel.empty() && !sizeLabel.empty() && tags.Has(widthLabel) && tags.Has(heightLabel)) {
        const std::string size = tags.GetString(widthLabel) + "x" + tags.GetString(heightLabel);
        tags.RemoveAt(tags.Find(widthLabel));
        tags.RemoveAt(tags.Find(heightLabel));
        tags.Put(sizeLabel, size);
    }
    return LinesOf(tags);
}

// The name "DCPict" is used when the host gives none, and only these extensions are accepted.
DCPict::DCPict() : DCViewBase("DCPict", {"jpg", "jpeg", "bmp", "dib", "png", "gif", "ico", "tif", "tiff", "webp"}) {}

QWidget* DCPict::CreateWindow(QWidget* parent) {
    canvas_ = new PictureCanvas(parent);
    canvas_->setObjectName("DCPict::HostWindow");
    canvas_->SetTextFont(SettingFont("font"));
    // The labels are taken once, from the texts set at this point; texts set later do not change
    // them.
    if (Flag("meta")) labels_ = LabelsFrom(Texts(), "exif.");
    return canvas_;
}

void DCPict::ClearContent() {
    // Without a canvas or a window there is nothing to clear.
    if (canvas_ && Window()) canvas_->ClearContent();
}

int DCPict::Load(const std::string& path, bool background) {
    // Stop cancels the previous job before the new one starts, so an old picture cannot arrive
    // after the new load.
    Stop();
    ClearContent();
    Settings().Put("file", path);
    const int keep = Settings().GetInt("size", 0);
    const bool meta = Flag("meta");
    // Settings, texts and labels are copied here, so the job reads none of the view's members on
    // the worker.
    const DProps labels = labels_;
    const std::string failure = Text("pict.error", "The picture cannot be shown: %s");
    const std::string tooLarge = Text("pict.toolarge", kTooLargeDefault);
    PreviewWorker* worker = &Worker();
    RunJob(background, [this, worker, path, keep, meta, labels, failure, tooLarge](std::uint64_t generation,
                                                                                  const PreviewWorker::StopFlag& stop) {
        QString error;
        QImage picture = DecodePreviewPicture(path, keep, kPictureDecodeBudget, tooLarge, &error);
        // A cancelled load stops here, without reading tags or delivering anything.
        if (stop->load()) return;
        TagLines lines = meta ? ReadPictureTags(path, labels) : TagLines();
        QString shownError;
        if (picture.isNull())
            shownError = DisplayText(FormatLang(failure, "The picture cannot be shown: %s", {error.toStdString()}));
        worker->Deliver(generation, [this, picture = std::move(picture), lines = std::move(lines), shownError] {
            // The view may have lost its window before the result arrives; the result is then
            // dropped.
            if (!canvas_ || !Window()) return;
            canvas_->SetContent(picture, lines, shownError);
        });
    });
    // Returns kShown at once, even before decoding; a failure shows later as the message in the
    // canvas.
    return previewload::kShown;
}
