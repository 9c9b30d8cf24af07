/*
 * Shows the first part of a file as text in a plain-text editor. Load stops any earlier job,
 * clears the editor, records the path in the "file" setting and hands reading and conversion to a
 * worker job. That job delivers, tagged with its generation, either a Decline or a call to Apply.
 * Apply fills the editor, records whether the content is a hex dump, scrolls to the top and sends
 * a view event.
 */
#include "preview/DCEdit.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/Language.h"
#include "preview/PreviewFiles.h"
#include "preview/TextPreview.h"
#include "preview/readers/CodePage.h"

DCEdit::DCEdit() : DCViewBase("DCEdit", {"raw", "txt", "log", "c", "cpp", "h", "hpp", "rc", "bas", "pas"}) {}

QWidget* DCEdit::CreateWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName("DCEdit::HostWindow");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    edit_ = new QPlainTextEdit(window);
    // "readonly" defaults to 1, so the editor is writable only when the setting is explicitly 0.
    edit_->setReadOnly(Settings().GetInt("readonly", 1) != 0);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setFrameShape(QFrame::NoFrame);
    edit_->setFont(SettingFont("font"));
    // Each load replaces the whole text, so no undo history is kept.
    edit_->setUndoRedoEnabled(false);
    layout->addWidget(edit_);
    return window;
}

void DCEdit::ClearContent() {
    // The text is cleared only while the host window exists, but hexDump_ is reset in every case.
    if (edit_ && Window()) edit_->clear();
    hexDump_ = false;
}

int DCEdit::Load(const std::string& path, bool background) {
    Stop();
    ClearContent();
    Settings().Put("file", path);
    if (path.empty()) return previewload::kNotShown;
    const bool raw = HasExtension(path, {"raw"});
    const bool cleanup = Flag("cleanup");
    // The code page is read here on the calling thread and captured by value, so the job never
    // touches Settings; its default is the ANSI code page of the current language.
    const int codePage = Settings().GetInt("codepage", AnsiCodePageOf(LanguageCode()));
    PreviewWorker* worker = &Worker();
    RunJob(background, [this, worker, path, raw, cleanup, codePage](std::uint64_t generation, const PreviewWorker::StopFlag&) {
        std::vector<std::uint8_t> bytes;
        bool truncated = false;
        std::string error;
        if (!ReadPreviewHead(path, kTextPreviewLimit, bytes, truncated, &error) || bytes.empty()) {
            // When no bytes came back and the reader gave no error text, the reason is "empty";
            // otherwise the reader's error text is passed on.
            const std::string reason = bytes.empty() && error.empty() ? std::string("empty") : error;
            worker->Deliver(generation, [this, path, reason] { Decline(path, reason); });
            return;
        }
        TextPreview preview = MakeTextPreview(bytes, truncated, raw, cleanup, codePage);
        worker->Deliver(generation, [this, path, preview = std::move(preview)] { Apply(path, preview.binary, preview.text); });
    });
    // kShown is returned as soon as the job is started; a failure arrives later through Decline.
    return previewload::kShown;
}

void DCEdit::Apply(const std::string& path, bool binary, const std::string& text) {
    // A delivered result can arrive after the window is gone; then nothing is applied.
    if (!edit_ || !Window()) return;
    hexDump_ = binary;
    edit_->setPlainText(DisplayText(text));
    // Both scroll bars are reset so each new file starts at its top-left corner.
    edit_->horizontalScrollBar()->setValue(0);
    edit_->verticalScrollBar()->setValue(0);
    DProps event;
    event.Put("file", path);
    Send(previewevent::kView, event);
    Redraw();
}

QString DCEdit::ShownText() const { return edit_ ? edit_->toPlainText() : QString(); }
