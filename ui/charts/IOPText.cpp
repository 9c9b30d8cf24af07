/*
 * Holds one chart label's text, its measurement and its drawing: SetText measures through
 * ILabelMeasure and puts the rectangle at the anchor's origin, LabelLayout then moves it, and
 * DrawText and DrawAnchor paint the placed result through ILabelCanvas.
 */
#include "IOPText.h"

#include "ui/TextFlags.h"

IOPText::IOPText(std::string font, Colour defaultColour, double shift, int priority)
    : font_(std::move(font)), defaultColour_(defaultColour), shift_(shift), priority_(priority) {}

void IOPText::SetText(std::string text, const ILabelMeasure& measure) {
    text_ = std::move(text);
    // Measuring again resets the rectangle to (0, 0, width, height), so any earlier placement is
    // lost until the next layout.
    const LabelTextSize size = measure.Measure(font_, text_);
    rect_ = {0, 0, size.width, size.height};
    averageChar_ = size.averageChar;
}

Colour IOPText::TextColour() const {
    // Starting from the default keeps it when "color" is absent or empty.
    Colour colour = defaultColour_;
    const std::string text = props_.GetString("color");
    if (!text.empty()) ParseColourText(text, colour);
    return colour;
}

void IOPText::DrawText(ILabelCanvas& canvas) const {
    if (text_.empty()) return;
    const int align = props_.GetInt("align", 0);
    UiRect rect = PlacedRect();
    // The measure is exact, but a little room keeps the last character from being clipped
    // by a renderer that measures differently; it goes to the side the text runs towards.
    if (align & textflags::kCenter) {
        // Example: an averageChar of 7 gives 3 pixels to the left and 4 to the right, so the whole
        // 7 pixels are added even when it is odd.
        rect.left -= averageChar_ / 2;
        rect.right += averageChar_ - averageChar_ / 2;
    } else if (align & textflags::kRight) {
        rect.left -= averageChar_;
    } else {
        rect.right += averageChar_;
    }
    canvas.DrawLabelText(rect, text_, font_, TextColour(), align, props_.GetInt("opaque", 0) != 0);
}

void IOPText::DrawAnchor(ILabelCanvas& canvas) const {
    const double radius = props_.GetDouble("anchor.radius", 0);
    // hasDot_ is set only by a placement that kept a candidate, so an unplaced label draws no dot;
    // the dot's colour falls back to the text colour.
    if (!hasDot_ || radius <= 0) return;
    Colour colour = TextColour();
    const std::string text = props_.GetString("anchor.color");
    if (!text.empty()) ParseColourText(text, colour);
    canvas.FillDot(dot_.x, dot_.y, radius, colour);
}
