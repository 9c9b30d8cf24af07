/*
 * Holds a centred, wrapped, grey label that the host fills through SetNote. Load never shows a
 * file: it only clears the label and reports kNotShown.
 */
#include "preview/DCEmpty.h"

#include <QLabel>
#include <QVBoxLayout>

DCEmpty::DCEmpty() : DCViewBase("DCEmpty", {}) {}

QWidget* DCEmpty::CreateWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName("DCEmpty::HostWindow");
    auto* layout = new QVBoxLayout(window);
    label_ = new QLabel(window);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    // Plain text, so a note containing markup characters is shown as typed.
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(SettingFont("font"));
    label_->setStyleSheet(QStringLiteral("color: #707070;"));
    layout->addWidget(label_);
    return window;
}

void DCEmpty::ClearContent() {
    if (label_ && Window()) label_->clear();
}

int DCEmpty::Load(const std::string& path, bool background) {
    (void)path;
    (void)background;
    ClearContent();
    return previewload::kNotShown;
}

void DCEmpty::SetNote(const QString& note) {
    if (label_ && Window()) label_->setText(note);
}

// An empty string when the label or the window is gone.
QString DCEmpty::Note() const { return label_ && Window() ? label_->text() : QString(); }
