/*
 * Builds the About box, with the program's icon on the left and a column of wrapped plain-text
 * lines beside it, ended by a Close button that accepts the dialog. Every text comes from the
 * language section "dialog.about", with ${...} variables expanded.
 */
#include "DlgAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ProgramIcon.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "ui/ICButton.h"
#include "ui/UiResources.h"

namespace {

// A key the section lacks gives def; variables are then expanded either way, so a default such as
// "About ${app.title}" is filled in just like a translated text.
std::string Text(const char* key, const char* def) {
    return DParser(LangVariables()).ExpandVariables(LangText("dialog.about", key, def));
}

QLabel* Line(const std::string& text, const char* font, QWidget* parent) {
    auto* label = new QLabel(ToQString(text), parent);
    // Plain text, so a '<' in a translation is shown as it is and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(NamedFont(font));
    return label;
}

}  // namespace

DlgAbout::DlgAbout(QWidget* owner) : QDialog(owner) {
    setObjectName("DlgAbout");
    setWindowTitle(ToQString(Text("title", "About ${app.title}")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(16);
    auto* logo = new QLabel(this);
    logo->setPixmap(ProgramIconPixmap(64, devicePixelRatioF()));
    layout->addWidget(logo, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(Line(Text("product", "${app.name}"), "text.2b", this));
    column->addWidget(Line(Text("version", "Version ${app.version}"), "font.1", this));
    // The description and the notice default to empty, so a language without them shows empty
    // labels.
    column->addWidget(Line(Text("text", ""), "font.1", this));
    column->addWidget(Line(Text("copyright", ""), "font.0", this));
    auto* buttons = new QHBoxLayout;
    auto* close = new ICButton(this);
    close->setFont(NamedFont("buttNorm"));
    close->SetText(ToQString(Text("button.close", "Close")));
    close->setFixedSize(std::max(100, close->sizeHint().width() + 24), 28);
    connect(close, &ICButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(close);
    column->addStretch();
    column->addLayout(buttons);
    layout->addLayout(column, 1);
    setFixedWidth(460);
}
