#pragma once
// Layout rules of the owner-drawn controls: caption parts, the image and text places of
// buttons and statics, the word-dropping fit of one-line texts, and the tab strip geometry.
// Pure functions over plain geometry; widths come from an ITextMeasure.
#include <string>
#include <string_view>
#include <vector>

#include "UiGeometry.h"
#include "core/Format.h"

// "text#image#hint": up to three parts separated by "#" (the hint keeps any further "#").
struct CaptionParts {
    std::string text;
    std::string image;
    std::string hint;
};
CaptionParts ParseCaption(std::string_view caption);
// Image names that begin with "I" are icons, shown at 32 x 32; others are bitmaps at their
// own size.
bool IsIconImageName(std::string_view name);
inline constexpr int kCaptionIconSize = 32;

// Where a button or static puts its image and its text. Without an image the image rectangle
// is empty and the text takes the whole client area.
struct ImageTextPlaces {
    UiRect image;
    UiRect text;
    int margin = 0;  // the margin the fitting loop ended with
};

// Room between an image and the text after it, so captions do not touch their icons.
inline constexpr int kImageTextGap = 4;

// Button: the margin starts at 2 with a text (1 without) and shrinks, down to -3, until at
// least 4 pixels remain right of the text; an icon without text is centred. An image pushed
// left of 0 comes back to 0, and the text follows it.
ImageTextPlaces LayoutButton(UiSize client, UiSize image, UiSize text);
// Static: the same placing with the margin going from 8 down to 5; with right alignment the
// image stays at the first margin. The text runs from the image (and the gap) to the right edge,
// or over the client area inset 2 pixels at the left when there is no image.
ImageTextPlaces LayoutStatic(UiSize client, UiSize image, UiSize text, bool alignRight);

// Drops leading blank-separated words while the text is wider than width; a last word that
// is still too wide stays. Answers whether anything was dropped.
bool FitLeadingWords(const ITextMeasure& measure, int width, std::string& text);

// Tab strip geometry for gap g and strip height h. Caption widths are measured with two
// blanks added; a tab's own width, when set (> 0), replaces the computed one.
struct TabInput {
    int captionWidth = 0;
    int captionHeight = 0;
    int fixedWidth = 0;
};
struct TabPlace {
    int pos = 0;        // left edge relative to the strip's offset
    int width = 0;
    int textPos = 0;    // caption's left relative to pos
    int textWidth = 0;  // odd
    int textTop = 0;
};
struct TabStripGeometry {
    int lineUpper = 0;
    int lineBase = 0;
    int lineLower = 0;
    int lineOffs = 0;
    int lineRight = 0;
    std::vector<TabPlace> tabs;
};
TabStripGeometry LayoutTabStrip(int gap, int stripLeft, int stripHeight, const std::vector<TabInput>& tabs);
// The tab whose [pos, pos + width) after offset holds x, or -1.
int TabIndexAt(const TabStripGeometry& geometry, int offset, int x);
// The tab whose caption [pos + textPos, + textWidth) after offset holds x, or -1.
int TabCaptionAt(const TabStripGeometry& geometry, int offset, int x);
// The comment's rectangle: from the last tab's right edge + 10 to the strip's width - 5;
// empty when that is 10 pixels wide or less.
UiRect TabCommentRect(const TabStripGeometry& geometry, int offset, UiSize strip);
