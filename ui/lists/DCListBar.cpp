/*
 * Draws a fixed-height strip along the bottom of a list. At the left is a save button; after it
 * come a label with the row count, a one-space name slot, and the current row's text, which fills
 * the rest. Two name and two value DCDrawText items keep their text, font, flags and colour in
 * their properties. Layout places them from left to right by measured text widths, and paintEvent
 * draws them over the background and a top border line. SetCount lays the strip out again because
 * the count's width can change, while SetCurrentText only repaints because the last slot already
 * takes the remaining width.
 */
#include "DCListBar.h"

#include <QCursor>
#include <QFontMetricsF>
#include <cmath>
#include <QPainter>

#include "DCControl.h"
#include "ui/DCIcon.h"
#include "ui/UiResources.h"

namespace {

constexpr int kDefaultFlags = 36;  // single line, vertically centred

std::string FontName(const DCControl& control, const char* key) {
    std::string name = control.Settings().GetString(key);
    // An unset font key means the "normal" font.
    return name.empty() ? "normal" : name;
}

// The width text takes in the item's font, rounded up so the last letter is never clipped.
int TextWidth(const DCDrawText& item, const std::string& text) {
    const QFontMetricsF metrics(NamedFont(item.Props().GetString("font")));
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(ToQString(text))));
}

}  // namespace

DCListBar::DCListBar(const DCControl& control, QWidget* parent) : QWidget(parent) {
    const DProps& settings = control.Settings();
    back_ = ToQColor(control.SettingColour("color.ctrl.back", MakeColour(0xFA, 0xFA, 0xFA)));
    border_ = ToQColor(control.SettingColour("color.border", MakeColour(0x84, 0xB9, 0xFB)));
    gap_ = settings.GetInt("gap", 4);
    const std::string textColour = ColourToHtml(control.SettingColour("ctrl.color.text", MakeColour(0x80, 0x80, 0x80)));
    // The list-specific flag keys win over the general ones, which fall back to kDefaultFlags.
    const int keyFlags = settings.GetInt("list.ctrl.flags.keys", settings.GetInt("ctrl.flags.keys", kDefaultFlags));
    const int valueFlags = settings.GetInt("list.ctrl.flags.vals", settings.GetInt("ctrl.flags.vals", kDefaultFlags));
    for (int i = 0; i < 2; ++i) {
        names_[i].Props().Put("font", FontName(control, "font.ctrl.head"));
        names_[i].Props().PutLong("flags", keyFlags);
        names_[i].Props().Put("color.text", textColour);
        values_[i].Props().Put("font", FontName(control, "font.ctrl.text"));
        values_[i].Props().PutLong("flags", valueFlags);
        values_[i].Props().Put("color.text", textColour);
    }
    names_[0].Props().Put("text", control.Texts().GetString("list.ctrl.items", "Items:"));
    names_[1].Props().Put("text", " ");

    save_ = CreateBarSaveButton(control, this, kSaveCommand, back_, "list.ctrl.save", "Save list");
    // A click on the save button is passed on as saveClicked, with the pointer's screen position
    // at that moment.
    connect(save_, &DCIcon::clicked, this, [this]() { emit saveClicked(QCursor::pos()); });
    setFixedHeight(kHeight);
    // SetCount(0) sets the initial "-", disables the save button and runs the first layout.
    SetCount(0);
}

void DCListBar::SetCount(int count) {
    values_[0].Props().Put("text", count > 0 ? std::to_string(count) : std::string("-"));
    save_->setEnabled(count > 0);
    Layout();
    update();
}

void DCListBar::SetCurrentText(const std::string& text) {
    values_[1].Props().Put("text", text);
    update();
}

void DCListBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void DCListBar::Layout() {
    // The button is 20 pixels wide at gap_, so the texts start at gap_ + 20 + gap_, which is 28
    // for a gap of 4.
    save_->Move(gap_, 2, 20, 18);
    const int top = 1;
    const int height = kHeight - 1;
    // The count keeps at least the width of six digits, so the current row's text does not
    // move while a list grows to hundreds of thousands of rows.
    const int labelWidth = TextWidth(names_[0], names_[0].Props().GetString("text")) + gap_;
    const int countWidth =
        std::max(TextWidth(values_[0], "999999"), TextWidth(values_[0], values_[0].Props().GetString("text"))) + gap_;
    const int spaceWidth = TextWidth(names_[1], names_[1].Props().GetString("text"));
    int x = gap_ + 20 + gap_;
    names_[0].Place(x, top, labelWidth, height);
    x += labelWidth;
    values_[0].Place(x, top, countWidth, height);
    x += countWidth;
    names_[1].Place(x, top, spaceWidth, height);
    x += spaceWidth;
    // The current row's text gets the remaining width less a trailing gap, and zero when the other
    // slots already fill the bar.
    values_[1].Place(x, top, std::max(0, width() - x - gap_), height);
}

QRect DCListBar::SlotRect(int pair, bool value) const {
    QRect rect;
    // A pair outside 0 and 1 gives an empty rect.
    if (pair < 0 || pair > 1) return rect;
    (value ? values_ : names_)[pair].GetRect(rect);
    return rect;
}

void DCListBar::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    // The border is a single line along the top edge, drawn over the background before the texts.
    painter.fillRect(rect(), back_);
    painter.setPen(border_);
    painter.drawLine(0, 0, width() - 1, 0);
    for (int i = 0; i < 2; ++i) {
        names_[i].Draw(painter);
        values_[i].Draw(painter);
    }
}
