#pragma once
// Positioned drawings that a control paints itself (the control bars of lists and trees).
//
// DCDrawText is one text in a rectangle, described by properties: "xpos", "ypos", "horz",
// "vert" (the rectangle), "text", "text.calc" (measured instead of "text" when present),
// "font" (an application font), "color.text" (black), "color.back" (filled when present),
// "flags" (TextFlags.h; single line and vertically centred by default; vertical centring
// always means one line). A rectangle without a left or without a positive size takes the
// measured size of the text, keeping its position.
#include <QRect>

#include "Markup.h"
#include "core/Props.h"

class QPainter;

class DCDraw {
public:
    virtual ~DCDraw() = default;
    virtual void Draw(QPainter& painter) = 0;
    DProps& Props() { return props_; }
    const DProps& Props() const { return props_; }

protected:
    DProps props_;
};

class DCDrawText : public DCDraw {
public:
    // A negative width or height leaves that value as it is.
    void Place(int x, int y, int width = -1, int height = -1);
    // Measures the text: sets "text.horz" (its width), "text.over" (1 when "horz" is
    // smaller) and, when there is no "horz", "size" (the one-line width). Answers the size.
    UiSize Measure(const IMarkupMeasure& measure);
    UiSize Measure();
    void Draw(QPainter& painter) override;
    // The rectangle; false when it is unset or empty.
    bool GetRect(QRect& out) const;

    static constexpr int kDefaultFlags = 0x20 | 0x4;  // single line, vertically centred

private:
    UiSize measured_;
};
