#include "ProgramLook.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>

#include "UiResources.h"

namespace {

// Colours of the parts the colour table has no name for, as the program was designed with
// them: white rows, black text, the button face of the dialogs, the hint window's text.
constexpr Colour kWhite = MakeColour(0xFF, 0xFF, 0xFF);
constexpr Colour kBlack = MakeColour(0x00, 0x00, 0x00);
constexpr Colour kButtonFace = MakeColour(0xF0, 0xF0, 0xF0);
constexpr Colour kSelection = MakeColour(0x00, 0x6B, 0xD7);
constexpr Colour kHintText = MakeColour(0x10, 0x10, 0x20);
constexpr Colour kLink = MakeColour(0x00, 0x00, 0xFF);
constexpr Colour kLinkVisited = MakeColour(0x80, 0x00, 0x80);

// The widget classes a desktop theme may give palettes of their own; each would otherwise
// keep the desktop's colours beside the program's.
const char* const kThemedClasses[] = {
    "QAbstractButton", "QToolButton", "QCheckBox",  "QRadioButton", "QHeaderView", "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",    "QLabel",     "QGroupBox",    "QMenu",       "QMenuBar",
    "QTextEdit",        "QTextControl", "QLineEdit", "QComboBox",   "QScrollBar",  "QProgressBar",
};

void SetGroup(QPalette& palette, QPalette::ColorGroup group, bool disabled) {
    const QColor windowBack = NamedColour("panel.back");
    const QColor button = ToQColor(kButtonFace);
    const QColor comment = NamedColour("window.comment");
    const QColor text = disabled ? comment : ToQColor(kBlack);
    palette.setColor(group, QPalette::Window, windowBack);
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Base, disabled ? button : ToQColor(kWhite));
    palette.setColor(group, QPalette::AlternateBase, ToQColor(MixColour(kWhite, FromQColor(windowBack), 0.5)));
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::PlaceholderText, comment);
    palette.setColor(group, QPalette::Button, button);
    palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(group, QPalette::BrightText, ToQColor(kWhite));
    // Fusion draws bevels, frames and the grooves of scroll bars from these.
    palette.setColor(group, QPalette::Light, ToQColor(kWhite));
    palette.setColor(group, QPalette::Midlight, ToQColor(MixColour(kWhite, kButtonFace, 0.5)));
    palette.setColor(group, QPalette::Mid, ToQColor(MixColour(kButtonFace, LookupColour("window.border"), 0.6)));
    palette.setColor(group, QPalette::Dark, ToQColor(MixColour(kButtonFace, LookupColour("window.border"), 0.35)));
    palette.setColor(group, QPalette::Shadow, NamedColour("window.border"));
    palette.setColor(group, QPalette::Highlight, disabled ? comment : ToQColor(kSelection));
    palette.setColor(group, QPalette::HighlightedText, ToQColor(kWhite));
    palette.setColor(group, QPalette::Link, ToQColor(kLink));
    palette.setColor(group, QPalette::LinkVisited, ToQColor(kLinkVisited));
    palette.setColor(group, QPalette::ToolTipBase, NamedColour("message.back"));
    palette.setColor(group, QPalette::ToolTipText, ToQColor(kHintText));
}

void SetEverywhere(const QPalette& palette) {
    QApplication::setPalette(palette);
    for (const char* className : kThemedClasses) QApplication::setPalette(palette, className);
    QToolTip::setPalette(palette);
}

bool AllAgree(const QPalette& palette) {
    if (QApplication::palette() != palette || QToolTip::palette() != palette) return false;
    for (const char* className : kThemedClasses)
        if (QApplication::palette(className) != palette) return false;
    return true;
}

// A desktop theme that changes while the program runs hands its palettes to the application
// again; the keeper puts the program's back once the change has been handled.
class ProgramLookKeeper : public QObject {
public:
    ProgramLookKeeper(QApplication& app, const QPalette& palette) : QObject(&app), palette_(palette) {
        app.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ThemeChange && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this]() {
                pending_ = false;
                if (!AllAgree(palette_)) SetEverywhere(palette_);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPalette palette_;
    bool pending_ = false;
};

}  // namespace

QPalette ProgramPalette() {
    QPalette palette;
    SetGroup(palette, QPalette::Active, false);
    // An inactive window looks as an active one: selections keep their colours.
    SetGroup(palette, QPalette::Inactive, false);
    SetGroup(palette, QPalette::Disabled, true);
    return palette;
}

void ApplyProgramLook(QApplication& app) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    const QPalette palette = ProgramPalette();
    SetEverywhere(palette);
    static QPointer<ProgramLookKeeper> keeper;
    if (keeper) delete keeper.data();
    keeper = new ProgramLookKeeper(app, palette);
}
