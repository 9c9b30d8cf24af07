/*
 * Splits "text#image#hint" captions and works out where images, texts and tabs sit inside
 * owner-drawn controls, using sizes the caller has already measured. Button and static layouts
 * share one placing pass, which is rerun with ever smaller margins until the text leaves at least
 * 4 pixels on its right. The tab functions build a geometry once with LayoutTabStrip, and later
 * hit tests read it back with the same offset the strip is drawn at. Nothing is kept between
 * calls.
 */
#include "ControlLayout.h"

// Splits at the first two "#" only: "Save#Idisk#Write to disk" gives text "Save", image "Idisk",
// hint "Write to disk", while "a#b#c#d" keeps "c#d" as the hint. A caption without "#" is all
// text, with an empty image and hint.
CaptionParts ParseCaption(std::string_view caption) {
    CaptionParts parts;
    size_t first = caption.find('#');
    if (first == std::string_view::npos) {
        parts.text = caption;
        return parts;
    }
    parts.text = caption.substr(0, first);
    std::string_view rest = caption.substr(first + 1);
    size_t second = rest.find('#');
    if (second == std::string_view::npos) {
        parts.image = rest;
        return parts;
    }
    parts.image = rest.substr(0, second);
    parts.hint = rest.substr(second + 1);
    return parts;
}

// An empty name is never an icon, so an empty image part is treated as a bitmap name.
bool IsIconImageName(std::string_view name) { return !name.empty() && name.front() == 'I'; }

namespace {

// One pass of the shared placing rule for margin m.
ImageTextPlaces PlaceImageAndText(UiSize client, UiSize image, UiSize text, int margin) {
    // With a text the image starts at the margin. Without one the image is centred: a client 40
    // wide and an image 16 wide give 40/2 - 16/2 + 1 = 13.
    const bool hasText = text.width > 0;
    const int extra = hasText ? 2 : 0;
    int imageX = hasText ? margin : client.width / 2 - (image.width + extra) / 2 + 1;
    int imageY = client.height / 2 - image.height / 2;
    int textX = imageX + image.width + (hasText ? kImageTextGap : 0);
    int textY = client.height / 2 - text.height / 2;
    // Odd tops sit better on the pixel grid of the small button fonts.
    if (textY % 2 == 0 && textY > 6) textY -= 1;
    ImageTextPlaces places;
    places.image = UiRect::FromSize(imageX, imageY, image.width, image.height);
    places.text = UiRect::FromSize(textX, textY, text.width, text.height);
    places.margin = margin;
    return places;
}

// Each retry recomputes the places from scratch with the margin one smaller. The loop stops early
// when there is no text or when at least 4 pixels remain right of the text, and otherwise ends at
// lastMargin.
ImageTextPlaces FitImageAndText(UiSize client, UiSize image, UiSize text, int firstMargin, int lastMargin) {
    ImageTextPlaces places = PlaceImageAndText(client, image, text, firstMargin);
    for (int margin = firstMargin - 1; margin >= lastMargin; --margin) {
        if (text.width <= 0 || client.width - places.text.right >= 4) break;
        places = PlaceImageAndText(client, image, text, margin);
    }
    // Negative margins can push the image past the left edge. Both rectangles then move right by
    // the same amount, so the gap between image and text is kept.
    if (places.image.left < 0) {
        int shift = -places.image.left;
        places.image = places.image.Moved(shift, 0);
        places.text = places.text.Moved(shift, 0);
    }
    return places;
}

}  // namespace

// A button's margins run 2, 1, 0, -1, -2, -3 with a text, and from 1 without one. Without an image
// no fitting runs, and the reported margin is just the starting one.
ImageTextPlaces LayoutButton(UiSize client, UiSize image, UiSize text) {
    const int firstMargin = text.width > 0 ? 2 : 1;
    if (image.IsEmpty()) {
        ImageTextPlaces places;
        places.text = UiRect::FromSize(0, 0, client.width, client.height);
        places.margin = firstMargin;
        return places;
    }
    return FitImageAndText(client, image, text, firstMargin, -3);
}

ImageTextPlaces LayoutStatic(UiSize client, UiSize image, UiSize text, bool alignRight) {
    if (image.IsEmpty()) {
        ImageTextPlaces places;
        places.text = UiRect{2, 0, client.width, client.height};
        places.margin = 8;
        return places;
    }
    // With right alignment, first and last margin are both 8, so the shrinking loop never runs.
    ImageTextPlaces places = FitImageAndText(client, image, text, 8, alignRight ? 8 : 5);
    places.text = UiRect{places.image.right + kImageTextGap, 0, client.width, client.height};
    return places;
}

// Each pass erases the first word together with the blanks that follow it, and measures again.
// "one two three" becomes "two three", then "three". A leading blank is erased on its own. The
// loop stops when no blank is left, or only trailing blanks remain.
bool FitLeadingWords(const ITextMeasure& measure, int width, std::string& text) {
    bool dropped = false;
    while (measure.TextWidth(text) > width) {
        size_t blank = text.find(' ');
        if (blank == std::string::npos) break;
        size_t next = text.find_first_not_of(' ', blank);
        if (next == std::string::npos) break;
        text.erase(0, next);
        dropped = true;
    }
    return dropped;
}

// Example with gap 3 and height 24: lineUpper 3, lineBase 24 - 6 - 1 = 17, lineLower 21, lineOffs
// 1. A caption 40 wide becomes 41, the tab width is 41 + 12 + 2 = 55, and textPos is (55 - 41) / 2
// = 7. Each pos is the sum of the widths before it.
TabStripGeometry LayoutTabStrip(int gap, int stripLeft, int stripHeight, const std::vector<TabInput>& tabs) {
    TabStripGeometry geometry;
    geometry.lineUpper = gap;
    geometry.lineBase = stripHeight - 2 * gap - 1;
    geometry.lineLower = stripHeight - gap;
    geometry.lineOffs = gap > 2 ? gap / 2 : 1;
    int sum = 0;
    for (const TabInput& input : tabs) {
        TabPlace place;
        // Odd caption widths centre on a whole pixel inside the odd-width tab frame.
        place.textWidth = input.captionWidth % 2 == 0 ? input.captionWidth + 1 : input.captionWidth;
        place.textTop = geometry.lineBase - input.captionHeight;
        place.width = input.fixedWidth > 0 ? input.fixedWidth : place.textWidth + 4 * gap + 2;
        place.textPos = (place.width - place.textWidth) / 2;
        place.pos = sum;
        sum += place.width;
        geometry.tabs.push_back(place);
    }
    geometry.lineRight = stripLeft + 2 * gap + sum;
    return geometry;
}

// The ranges are half-open, so an x on the border between two tabs belongs to the right-hand one.
int TabIndexAt(const TabStripGeometry& geometry, int offset, int x) {
    for (size_t i = 0; i < geometry.tabs.size(); ++i) {
        const TabPlace& tab = geometry.tabs[i];
        if (x >= offset + tab.pos && x < offset + tab.pos + tab.width) return static_cast<int>(i);
    }
    return -1;
}

// Only the caption's own span counts; the padding either side of it inside the tab does not.
int TabCaptionAt(const TabStripGeometry& geometry, int offset, int x) {
    for (size_t i = 0; i < geometry.tabs.size(); ++i) {
        const TabPlace& tab = geometry.tabs[i];
        int left = offset + tab.pos + tab.textPos;
        if (x >= left && x < left + tab.textWidth) return static_cast<int>(i);
    }
    return -1;
}

// With no tabs the comment starts 10 pixels after the offset. With offset 0, a last tab ending at
// 150 and a strip 200 wide, the rectangle runs from 160 to 195 (35 wide), so it is kept.
UiRect TabCommentRect(const TabStripGeometry& geometry, int offset, UiSize strip) {
    int left = offset + 10;
    if (!geometry.tabs.empty()) left = offset + geometry.tabs.back().pos + geometry.tabs.back().width + 10;
    UiRect rect{left, 0, strip.width - 5, strip.height};
    if (rect.Width() <= 10) return {};
    return rect;
}
