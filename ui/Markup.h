#pragma once
// The small markup of the program's texts and its line layout, free of any window system.
//
//   <text font="normal" color="#3C2878" align="center">Report for <b>/home</b> is ready.<br/>
//   <a href="proj.open">Click here</a> to activate it.</text>
//
// Elements: "text" (root: "font", "color", "align"), "div" ("font", "color"), "b", "br",
// "sub" and "sup" ("font"), "a" ("href", "font", "color"; blue by default). A font name n is
// the view property "font." + n, whose value names one of the application's fonts; colours
// are "#RRGGBB", "0xRRGGBB" or the decimal colour value.
//
// Any text that did not come from the program itself (paths, file names, report texts) is
// passed through MarkupEscape before it is put into markup.
#include <string>
#include <string_view>
#include <vector>

#include "ColourTable.h"
#include "UiGeometry.h"
#include "core/Props.h"

// Escapes the five XML specials (& < > " ') so a value shows as itself inside markup.
std::string MarkupEscape(std::string_view text);

// Trims bytes up to the blank from both ends, wraps a text that does not begin with "<text"
// into a "text" root (with the colour of colourProperty when it is readable, as
// "<text color=\"%ld\">"), and turns every "<br>" into "<br/>".
std::string PrepareMarkup(std::string_view text, const char* colourProperty);

// Cuts a text node into tokens: a word and the break characters that follow it. A line feed
// is a token of its own, control characters become blanks, a token holds at most
// kMaxTokenChars characters and never splits a UTF-8 character.
inline constexpr int kMaxTokenChars = 511;
std::vector<std::string> TokenizeMarkupText(std::string_view text);

// How wide, high and deep a text is in one of the application's named fonts. height is the
// line height; descent the part of it below the baseline.
struct TextMetrics {
    int width = 0;
    int height = 0;
    int descent = 0;
};
class IMarkupMeasure {
public:
    virtual ~IMarkupMeasure() = default;
    virtual TextMetrics Measure(std::string_view font, std::string_view text) const = 0;
};

// One laid-out piece of text. rect is where it sits before its baseline shift; it is drawn
// moved down by shift (positive for "sub", negative for "sup"). An empty text is the spacer
// that opens a line after a break.
struct MarkupItem {
    std::string text;
    std::string font;  // a named font of the application
    Colour colour = 0;
    UiRect rect;
    int line = 0;
    int descent = 0;
    int shift = 0;
    bool link = false;
    std::string href;

    UiRect DrawnRect() const { return rect.Moved(0, shift); }
    int Baseline() const { return rect.bottom - descent; }
};

struct MarkupLayout {
    std::vector<MarkupItem> items;
    std::string align;  // the root's "align"
    int height = 0;     // the bottom of the text
};

// Parses prepared markup (see PrepareMarkup) and lays it out for a width. False, with out
// untouched, when the markup is not well-formed XML.
//
// Lines break greedily between tokens; a token wider than the whole width is placed alone on
// its own line (overflowing it), so a narrow or zero width still ends. Each line's items
// share one baseline, and every line starts at least 2 pixels below the lowest pixel of the
// line above, whatever the fonts' heights.
bool LayoutMarkup(std::string_view markup, int width, const DProps& viewProps, const IMarkupMeasure& measure,
                  MarkupLayout& out);

// The item drawn at (x, y), or null.
const MarkupItem* MarkupItemAt(const MarkupLayout& layout, int x, int y);
