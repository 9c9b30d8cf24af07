/*
 * Tests the pure layout helpers of controls: splitting captions, placing images and text on
 * buttons and static controls, dropping leading words until a text fits, and the geometry and hit
 * testing of a tab strip. Each call gets sizes in pixels and returns rectangles or positions, so
 * the expected values can be worked out by hand. FixedWidthMeasure gives every character the same
 * width.
 */
#include <gtest/gtest.h>

#include "FakeMeasure.h"
#include "ui/ControlLayout.h"

// Only the first two "#" split a caption into text, image and hint. Later ones stay in the hint,
// and missing parts are empty.
TEST(Caption, PartsAreSplitAtHashes) {
    struct Case {
        const char* caption;
        CaptionParts parts;
    };
    const Case cases[] = {
        {"Scan#IPLUS24#Create a report", {"Scan", "IPLUS24", "Create a report"}},
        {"Plain text", {"Plain text", "", ""}},
        {"#BMRU24#Recent", {"", "BMRU24", "Recent"}},
        {"Text#BHELP24", {"Text", "BHELP24", ""}},
        {"a#b#hint with # inside", {"a", "b", "hint with # inside"}},
    };
    for (const Case& c : cases) {
        CaptionParts parts = ParseCaption(c.caption);
        EXPECT_EQ(parts.text, c.parts.text) << c.caption;
        EXPECT_EQ(parts.image, c.parts.image) << c.caption;
        EXPECT_EQ(parts.hint, c.parts.hint) << c.caption;
    }
    EXPECT_TRUE(IsIconImageName("IPLUS24"));
    EXPECT_FALSE(IsIconImageName("BPLUS24"));
    EXPECT_FALSE(IsIconImageName(""));
}

TEST(ButtonLayout, IconWithoutTextIsCentred) {
    // Vertically the same way: 30/2 - 24/2 = 3, bottom 3 + 24 = 27.
    ImageTextPlaces places = LayoutButton({40, 30}, {24, 24}, {0, 16});
    EXPECT_EQ(places.image, (UiRect{9, 3, 33, 27}));  // 40/2 - 24/2 + 1
}

TEST(ButtonLayout, LongTextPushesTheImageLeftDownToTheClamp) {
    // Room enough: the image stays at the first margin of 2.
    ImageTextPlaces roomy = LayoutButton({100, 30}, {24, 24}, {50, 16});
    EXPECT_EQ(roomy.margin, 2);
    EXPECT_EQ(roomy.image.left, 2);
    EXPECT_EQ(roomy.text.left, 30);  // the image, then a 4-pixel gap
    EXPECT_GE(100 - roomy.text.right, 4);

    // 24 + 4 + 44 = 72 in 75: the margin must fall to -1 to leave 4 pixels, and the image
    // then comes back to 0 with its text.
    ImageTextPlaces tight = LayoutButton({75, 30}, {24, 24}, {44, 16});
    EXPECT_EQ(tight.margin, -1);
    EXPECT_EQ(tight.image.left, 0);
    // Text left is the image's 0, plus 24, plus the gap of 4.
    EXPECT_EQ(tight.text.left, 28);

    // Never beyond -3.
    ImageTextPlaces crowded = LayoutButton({60, 30}, {24, 24}, {80, 16});
    // 24 + 4 + 80 is already wider than 60, so the margin stops at its clamp.
    EXPECT_EQ(crowded.margin, -3);
    EXPECT_EQ(crowded.image.left, 0);
}

TEST(ButtonLayout, TextTopPrefersOddRows) {
    // 30/2 - 16/2 = 7, odd: kept. 32/2 - 16/2 = 8, even and above 6: one higher.
    EXPECT_EQ(LayoutButton({100, 30}, {16, 16}, {20, 16}).text.top, 7);
    EXPECT_EQ(LayoutButton({100, 32}, {16, 16}, {20, 16}).text.top, 7);
    // 20/2 - 16/2 = 2 is even but not above 6, so it is not moved.
    EXPECT_EQ(LayoutButton({100, 20}, {16, 16}, {20, 16}).text.top, 2);  // small values stay
}

TEST(StaticLayout, MarginRunsFromEightToFive) {
    // The margin falls from 8 until margin + 16 + 4 + text fits in 76 of the 80 pixels. For 50
    // that is 6; for 90 it stops at 5. With the last argument true it stays 8. Without an image
    // the text starts at 2 and fills the height.
    EXPECT_EQ(LayoutStatic({200, 32}, {16, 16}, {50, 16}, false).image.left, 8);
    EXPECT_EQ(LayoutStatic({80, 32}, {16, 16}, {48, 16}, false).image.left, 8);  // 8+16+4+48 = 76
    EXPECT_EQ(LayoutStatic({80, 32}, {16, 16}, {50, 16}, false).image.left, 6);
    EXPECT_EQ(LayoutStatic({80, 32}, {16, 16}, {90, 16}, false).image.left, 5);
    EXPECT_EQ(LayoutStatic({80, 32}, {16, 16}, {90, 16}, true).image.left, 8);
    ImageTextPlaces noImage = LayoutStatic({80, 32}, {}, {90, 16}, false);
    EXPECT_EQ(noImage.text, (UiRect{2, 0, 80, 32}));
}

TEST(FitLeadingWords, DropsWordsFromTheFrontUntilTheTextFits) {
    // At 10 pixels a character and 100 allowed, "Documents and texts" is 190 wide, while "and
    // texts" is 90. A true result means words were dropped.
    FixedWidthMeasure measure(10);
    std::string text = "Filter: Documents and texts";
    EXPECT_TRUE(FitLeadingWords(measure, 100, text));
    EXPECT_EQ(text, "and texts");

    text = "short";
    EXPECT_FALSE(FitLeadingWords(measure, 100, text));
    EXPECT_EQ(text, "short");

    text = "one unbreakablelongword";
    FitLeadingWords(measure, 50, text);
    EXPECT_EQ(text, "unbreakablelongword");  // the last word stays, however wide

    text = "word   ";
    // A single word, even with trailing blanks, has nothing to drop at width 0, so the result is
    // false.
    EXPECT_FALSE(FitLeadingWords(measure, 0, text));
}

// Each tab is its caption width plus 18, with the caption centred: (55 - 37) / 2 = 9. The 38-pixel
// caption becomes 39. Positions add up: 55 + 57 = 112, and all three tabs take 192. lineOffs is
// half the gap: 2 at a gap of 4, 1 at a gap of 2.
TEST(TabLayout, WidthsAndLines) {
    // Captions 37 and 38 pixels wide (with their blanks), gap 4, strip 30 high.
    TabStripGeometry g = LayoutTabStrip(4, 0, 30, {{37, 16, 0}, {38, 16, 0}, {20, 16, 80}});
    EXPECT_EQ(g.lineUpper, 4);
    EXPECT_EQ(g.lineBase, 21);
    EXPECT_EQ(g.lineLower, 26);
    EXPECT_EQ(g.lineOffs, 2);
    ASSERT_EQ(g.tabs.size(), 3u);
    EXPECT_EQ(g.tabs[0].textWidth, 37);
    EXPECT_EQ(g.tabs[0].width, 55);
    EXPECT_EQ(g.tabs[0].textPos, 9);
    EXPECT_EQ(g.tabs[1].textWidth, 39);
    EXPECT_EQ(g.tabs[1].width, 57);
    EXPECT_EQ(g.tabs[1].pos, 55);
    EXPECT_EQ(g.tabs[2].width, 80);  // its own width wins
    EXPECT_EQ(g.tabs[2].pos, 112);
    EXPECT_EQ(g.tabs[2].textPos, 29);
    EXPECT_EQ(g.tabs[0].textTop, 5);
    EXPECT_EQ(g.lineRight, 8 + 192);
    EXPECT_EQ(LayoutTabStrip(2, 0, 30, {}).lineOffs, 1);
}

// With the strip shifted by 6, tab 0 covers 6 to 60 and tab 1 covers 61 to 117. A caption starts 9
// pixels into its tab. The comment area begins 10 pixels after the last tab (6 + 112 + 10 = 128)
// and ends 5 short of the right edge. At a width of 143 it would be 10 pixels wide and comes back
// empty.
TEST(TabLayout, HitTestsAndCommentPlace) {
    TabStripGeometry g = LayoutTabStrip(4, 0, 30, {{37, 16, 0}, {38, 16, 0}});
    const int offset = 6;
    EXPECT_EQ(TabIndexAt(g, offset, 5), -1);
    EXPECT_EQ(TabIndexAt(g, offset, 6), 0);
    EXPECT_EQ(TabIndexAt(g, offset, 60), 0);
    EXPECT_EQ(TabIndexAt(g, offset, 61), 1);
    EXPECT_EQ(TabIndexAt(g, offset, 117), 1);
    EXPECT_EQ(TabIndexAt(g, offset, 118), -1);
    EXPECT_EQ(TabCaptionAt(g, offset, 6 + 8), -1);  // on the tab, left of its caption
    EXPECT_EQ(TabCaptionAt(g, offset, 6 + 9), 0);
    EXPECT_EQ(TabCaptionAt(g, offset, 6 + 55 + 9), 1);

    EXPECT_EQ(TabCommentRect(g, offset, {300, 30}), (UiRect{128, 0, 295, 30}));
    EXPECT_TRUE(TabCommentRect(g, offset, {143, 30}).IsEmpty());  // 10 pixels: too narrow
    EXPECT_FALSE(TabCommentRect(g, offset, {144, 30}).IsEmpty());
}
