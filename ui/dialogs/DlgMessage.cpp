/*
 * Builds the message box from its settings: an optional standard icon, a markup text view and a
 * row of buttons laid out by LayoutMessageButtons. Each button ends the dialog with its id, Escape
 * and closing end it with CancelValue, and commands from the text's links are passed on to the
 * settings' "processor". The buttons must be built before the text is sized, because laying them
 * out writes the row's width into the settings.
 */
#include "ui/dialogs/DlgMessage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/DCText.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/UiResources.h"

namespace {

constexpr int kTextWidth = 360;
constexpr int kIconSize = 32;
constexpr int kButtonHeight = 28;

// Any name other than the three below, including an empty one, gets the information icon.
QStyle::StandardPixmap IconOf(const std::string& name) {
    if (name == "warning") return QStyle::SP_MessageBoxWarning;
    if (name == "error") return QStyle::SP_MessageBoxCritical;
    if (name == "question") return QStyle::SP_MessageBoxQuestion;
    return QStyle::SP_MessageBoxInformation;
}

}  // namespace

DlgMessage::DlgMessage(QWidget* owner, const DProps& settings)
    : QDialog(owner), settings_(settings), hint_(std::make_unique<ICHint>(this)) {
    setObjectName("DlgMessage");
    hint_->Enable(true);
    setWindowTitle(ToQString(settings_.GetString("title", "Message")));
    // The button colour becomes both the text view's background and the window's, so the text
    // blends into the dialog.
    const QColor back = palette().color(QPalette::Button);

    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    const std::string icon = settings_.GetString("icon", "information");
    if (icon != "none") {
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(style()->standardIcon(IconOf(icon)).pixmap(kIconSize, kIconSize));
        iconLabel->setAlignment(Qt::AlignTop);
        body->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    DProps textProps;
    textProps.Put("name", "DlgMessage.text");
    textProps.Put("font.normal", "font.1");
    textProps.Put("font.bold", "font.1b");
    textProps.Put("color.back", ColourToHtml(FromQColor(back)));
    text_ = new DCText(this, this, &textProps);
    text_->SetMarkup(settings_.GetString("text"), false);

    auto* row = new QHBoxLayout;
    row->setSpacing(MessageButtonMetrics{}.gap);
    row->addStretch();
    // Writes "buttons.size" into settings_, which is read just below: four 100-pixel buttons with
    // 8-pixel gaps make 424, wider than 360, so the text takes 424.
    BuildButtons(row);

    // The text takes its own width or the buttons' row, whichever is wider; the dialog grows
    // in height to the text.
    const int textWidth = std::max(kTextWidth, settings_.GetInt("buttons.size", 0));
    // The text is at least as tall as the icon, so a one-line message still lines up with it.
    text_->setFixedSize(textWidth, std::max(kIconSize, text_->heightForWidth(textWidth)));
    body->addWidget(text_, 1, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addLayout(row);
    // SetFixedSize sizes the dialog to its layout and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, back);
    setPalette(palette);
    setAutoFillBackground(true);
}

DlgMessage::~DlgMessage() = default;

void DlgMessage::BuildButtons(QHBoxLayout* row) {
    const FontTextMeasure measure(NamedFont("buttNorm"));
    const std::vector<MessageButton> places = LayoutMessageButtons(settings_, measure);
    for (size_t i = 0; i < places.size(); ++i) {
        const MessageButton& place = places[i];
        auto* button = new ICButton(this);
        button->Attach(2 + static_cast<int>(i), 0, ToQString(place.text));
        button->SetText(ToQString(place.text));
        button->SetHint(ToQString(place.hint));
        button->setFont(NamedFont("buttNorm"));
        button->setFixedSize(place.width, kButtonHeight);
        button->setFocusPolicy(Qt::StrongFocus);
        const int value = static_cast<int>(place.id);
        // The id is captured by value, so each button keeps its own result.
        connect(button, &ICButton::clicked, this, [this, value] { done(value); });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    // The cancelling choice comes first and takes the focus, so Enter never replaces or
    // deletes anything by accident.
    if (!buttons_.empty()) buttons_.front()->setFocus();
}

void DlgMessage::reject() { done(static_cast<int>(CancelValue(settings_))); }

std::intptr_t DlgMessage::OnCommand(std::string_view command, DProps* props) {
    // A press outside a link names the view's owner instead of a link.
    if (command != cmd::kCommand || !props || props->GetString("name") == PointerToText(static_cast<DPropsCommand*>(this))) return 0;
    // The processor is read from the settings on each command; without one the link does nothing
    // and 0 is returned.
    auto* processor = static_cast<DPropsCommand*>(settings_.GetPointer("processor"));
    return processor ? processor->OnCommand(command, props) : 0;
}
