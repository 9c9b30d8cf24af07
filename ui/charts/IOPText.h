#pragma once
// One chart label: a one-line text tied to an anchor point, with the candidate positions it
// may take around that anchor and, once placed, its rectangle and whether it is shown.
//
// Properties (Props()): "color" (text colour; the default colour when absent), "align"
// (textflags of the text), "opaque" (a filled background), "anchor.order" (comma list of
// position codes to try), "anchor.angle" (comma list of shift directions in degrees, one per
// code), "anchor.radius" and "anchor.color" (a dot drawn at the anchor).
//
// Plain C++: the text is measured and drawn through the two small interfaces below, which
// the chart widget implements with the window system and tests with fixed metrics.
#include <string>
#include <string_view>

#include "core/Props.h"
#include "ui/ColourTable.h"
#include "ui/UiGeometry.h"

struct LabelTextSize {
    int width = 0;
    int height = 0;
    int averageChar = 0;  // one average character of the font
};

class ILabelMeasure {
public:
    virtual ~ILabelMeasure() = default;
    // The size of the text drawn on one line in the named application font.
    virtual LabelTextSize Measure(std::string_view font, std::string_view text) const = 0;
};

class ILabelCanvas {
public:
    virtual ~ILabelCanvas() = default;
    virtual void FillDot(double x, double y, double radius, Colour colour) = 0;
    virtual void DrawLabelText(const UiRect& rect, std::string_view text, std::string_view font, Colour colour,
                               int align, bool opaque) = 0;
};

class IOPText {
public:
    IOPText(std::string font, Colour defaultColour, double shift, int priority);
    virtual ~IOPText() = default;
    IOPText(const IOPText&) = delete;
    IOPText& operator=(const IOPText&) = delete;

    // Draws the text in its placed rectangle (widened by one average character).
    virtual void DrawText(ILabelCanvas& canvas) const;
    // Draws the anchor dot, when the label has one and its radius is positive.
    virtual void DrawAnchor(ILabelCanvas& canvas) const;

    // Takes the text and measures it: the rectangle becomes (0, 0, width, height) relative
    // to the anchor.
    void SetText(std::string text, const ILabelMeasure& measure);
    const std::string& Text() const { return text_; }
    const std::string& Font() const { return font_; }
    DProps& Props() { return props_; }
    const DProps& Props() const { return props_; }

    void SetAnchor(int x, int y) { anchor_ = {x, y}; }
    UiPoint Anchor() const { return anchor_; }
    double Shift() const { return shift_; }
    int Priority() const { return priority_; }
    // The text colour: "color", else the default colour.
    Colour TextColour() const;

    // The rectangle relative to the anchor, and where it lies in the window.
    const UiRect& Rect() const { return rect_; }
    void SetRect(const UiRect& rect) { rect_ = rect; }
    UiRect PlacedRect() const { return rect_.Moved(anchor_.x, anchor_.y); }
    int AverageChar() const { return averageChar_; }

    // The placement's outcome.
    double Score() const { return score_; }
    void SetScore(double score) { score_ = score; }
    bool Hidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool HasDot() const { return hasDot_; }
    UiPoint DotPosition() const { return dot_; }
    void SetDot(bool has, UiPoint position = {}) {
        hasDot_ = has;
        dot_ = position;
    }

private:
    std::string text_;
    std::string font_;
    DProps props_;
    Colour defaultColour_;
    double shift_;
    int priority_;
    UiPoint anchor_;
    UiRect rect_;
    int averageChar_ = 0;
    double score_ = 1;
    bool hidden_ = false;
    bool hasDot_ = false;
    UiPoint dot_;
};
