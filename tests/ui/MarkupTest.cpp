/*
 * Tests the markup pipeline from raw text to placed items. PrepareMarkup normalises the input into
 * a <text> element, TokenizeMarkupText splits text into breakable words, and LayoutMarkup places
 * items on numbered lines using FakeMarkupMeasure and the font names held in a DProps. The helpers
 * turn a layout into values the cases can compare: the visible items only, one box per line, and a
 * check that lines keep a gap of at least two pixels. Expected pixel numbers come from the fake
 * measure, where a character of the normal font is 7 pixels wide.
 */
#include <gtest/gtest.h>

#include <map>

#include "FakeMeasure.h"
#include "ui/Markup.h"

namespace {

// Gives the view a font name for each of the normal, bold and big keys, so <b> and font="big" have
// something to switch to.
DProps ViewFonts() {
    DProps props;
    props.Put("font.normal", "normal");
    props.Put("font.bold", "bold");
    props.Put("font.big", "big");
    return props;
}

// EXPECT_TRUE is non-fatal, so a rejected markup marks the test failed but the layout is still
// returned; the text is streamed into the message to name the failing case.
MarkupLayout Lay(std::string_view text, int width, const DProps& props = ViewFonts()) {
    MarkupLayout layout;
    EXPECT_TRUE(LayoutMarkup(PrepareMarkup(text, nullptr), width, props, FakeMarkupMeasure(), layout)) << text;
    return layout;
}

// Copies, so a layout may be a temporary.
std::vector<MarkupItem> TextItems(const MarkupLayout& layout) {
    std::vector<MarkupItem> items;
    // Items with empty text are left out, so the indices used by the cases count only visible
    // words.
    for (const MarkupItem& item : layout.items)
        if (!item.text.empty()) items.push_back(item);
    return items;
}

// Lines in order, each as the union of its items' drawn rectangles.
std::map<int, UiRect> LineBoxes(const MarkupLayout& layout) {
    // std::map keeps the lines sorted by index, which ExpectLinesApart relies on.
    std::map<int, UiRect> lines;
    for (const MarkupItem& item : layout.items) {
        UiRect r = item.DrawnRect();
        // The first item of a line seeds its box; later items only widen it. DrawnRect is used, so
        // sub and sup shifts count.
        auto [it, fresh] = lines.try_emplace(item.line, r);
        if (!fresh) {
            it->second.left = std::min(it->second.left, r.left);
            it->second.top = std::min(it->second.top, r.top);
            it->second.right = std::max(it->second.right, r.right);
            it->second.bottom = std::max(it->second.bottom, r.bottom);
        }
    }
    return lines;
}

// Walks the lines in ascending index order and requires each top to be at least two pixels below
// the previous bottom.
void ExpectLinesApart(const MarkupLayout& layout) {
    auto lines = LineBoxes(layout);
    const UiRect* previous = nullptr;
    for (auto& [index, box] : lines) {
        if (previous) {
            EXPECT_GE(box.top, previous->bottom + 2) << "line " << index;
        }
        // Pointing into the map is fine because map nodes do not move while the loop runs.
        previous = &box;
    }
}

}  // namespace

// A break character stays at the end of the word before it, a tab becomes a space, a line feed is
// a token of its own, and a leading comma forms its own token. Each case's text is streamed into
// the failure message.
TEST(MarkupTokens, WordsCarryTheBreakCharactersThatFollowThem) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"12.5 MB, done.", {"12.5 ", "MB, ", "done."}},
        {"C:\\Users\\x", {"C:\\", "Users\\", "x"}},
        {"/home/me/file-name.txt", {"/", "home/", "me/", "file-", "name.", "txt"}},
        {", lead", {", ", "lead"}},
        {"tab\there", {"tab ", "here"}},
        {"one\ntwo", {"one", "\n", "two"}},
        {"(a+b)=c! ok?", {"(a+b)", "=c! ", "ok?"}},
        {"\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xB2", {"\xD0\x9F\xD1\x80\xD0\xB8 ", "\xD0\xB2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TokenizeMarkupText(c.text), c.tokens) << c.text;
}

TEST(MarkupTokens, LongRunsAreCutAtCharacterBoundaries) {
    std::string ascii(600, 'a');
    auto tokens = TokenizeMarkupText(ascii);
    ASSERT_EQ(tokens.size(), 2u);
    // Tokens hold at most 511 characters, so 600 letters split as 511 and 89.
    EXPECT_EQ(tokens[0].size(), 511u);
    EXPECT_EQ(tokens[1].size(), 89u);

    // 510 letters and a two-byte letter make 511 characters; the next letter starts a token.
    std::string mixed = std::string(510, 'a') + "\xC3\xA9" + "b";
    // The cut counts characters, not bytes: the two-byte letter stays whole in the first token,
    // which is 512 bytes long.
    tokens = TokenizeMarkupText(mixed);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], std::string(510, 'a') + "\xC3\xA9");
    EXPECT_EQ(tokens[1], "b");
}

TEST(MarkupText, EscapedValuesShowAsThemselves) {
    const std::string value = "a<b> & \"c\" 'd' <br> </text>";
    EXPECT_EQ(MarkupEscape(value), "a&lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &lt;br&gt; &lt;/text&gt;");
    MarkupLayout layout = Lay("Path: <b>" + MarkupEscape(value) + "</b>", 10000);
    std::string shown;
    for (const MarkupItem& item : TextItems(layout)) {
        EXPECT_EQ(item.line, 0);
        shown += item.text;
    }
    EXPECT_EQ(shown, "Path: " + value);
}

TEST(MarkupText, PrepareWrapsTrimsAndClosesBreaks) {
    // Leading and trailing spaces, CR and LF are trimmed, <br> is rewritten as <br/>, and the
    // result is wrapped in <text>.
    EXPECT_EQ(PrepareMarkup("  a<br>b \r\n", nullptr), "<text>a<br/>b</text>");
    // Input that already is a <text> element is not wrapped a second time.
    EXPECT_EQ(PrepareMarkup("<text align=\"center\">x</text>", nullptr), "<text align=\"center\">x</text>");
    // A colour argument becomes a decimal color attribute with the red and blue bytes swapped
    // (0x0000FF becomes 0xFF0000); a colour that cannot be read adds no attribute.
    EXPECT_EQ(PrepareMarkup("x", "#0000FF"), "<text color=\"16711680\">x</text>");
    EXPECT_EQ(PrepareMarkup("x", "nonsense"), "<text>x</text>");
}

TEST(MarkupText, BrokenMarkupLeavesTheLayoutAlone) {
    MarkupLayout layout = Lay("kept", 100);
    // Both an unclosed element and a bare "<" make LayoutMarkup fail, and neither failure touches
    // the layout passed in.
    EXPECT_FALSE(LayoutMarkup(PrepareMarkup("<b>open", nullptr), 100, ViewFonts(), FakeMarkupMeasure(), layout));
    EXPECT_FALSE(LayoutMarkup(PrepareMarkup("a < b", nullptr), 100, ViewFonts(), FakeMarkupMeasure(), layout));
    ASSERT_EQ(TextItems(layout).size(), 1u);
    EXPECT_EQ(TextItems(layout)[0].text, "kept");
}

TEST(MarkupLayout, LinkOnOneLineAndItsHitArea) {
    MarkupLayout layout = Lay("Click <a href=\"1\">here</a>", 400);
    auto items = TextItems(layout);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Click ");
    EXPECT_FALSE(items[0].link);
    EXPECT_EQ(items[1].text, "here");
    EXPECT_TRUE(items[1].link);
    EXPECT_EQ(items[1].href, "1");
    EXPECT_EQ(items[1].colour, MakeColour(0, 0, 0xFF));
    EXPECT_EQ(items[1].line, 0);
    // "here" is 4 characters, so its right edge is 42 + 28 = 70.
    EXPECT_EQ(items[1].rect.left, 42);  // 6 characters of 7 pixels
    EXPECT_EQ(items[1].rect.right, 70);

    // y = 8 lies inside the first line, so the hit test is decided by x alone.
    const MarkupItem* hit = MarkupItemAt(layout, 50, 8);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->link);
    hit = MarkupItemAt(layout, 10, 8);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit->link);
    EXPECT_EQ(MarkupItemAt(layout, 70, 8), nullptr);   // right edges are outside
    EXPECT_EQ(MarkupItemAt(layout, 50, 40), nullptr);  // below the text
}

TEST(MarkupLayout, LinesBreakOnlyBetweenTokens) {
    // "12.5 " is 35 pixels, "MB, " 28 and "done." 35: 63 fits under 64, 98 does not.
    MarkupLayout layout = Lay("12.5 MB, done.", 64);
    auto items = TextItems(layout);
    ASSERT_EQ(items.size(), 2u);
    // Tokens on one line in the same style join into a single item.
    EXPECT_EQ(items[0].text, "12.5 MB, ");
    EXPECT_EQ(items[1].text, "done.");
    EXPECT_EQ(items[1].line, 1);
    EXPECT_EQ(items[1].rect.left, 0);
    // The second line starts at x = 0, two pixels below the first.
    EXPECT_EQ(items[1].rect.top, items[0].rect.bottom + 2);
    // A token joins only while the line stays strictly below the width.
    EXPECT_EQ(TextItems(Lay("12.5 MB, done.", 63)).size(), 3u);
}

TEST(MarkupLayout, TokensWiderThanTheLineAndZeroWidthStillEnd) {
    // Every width here is narrower than the 40-letter token (280 pixels), including zero; layout
    // must still finish with each line starting at x = 0.
    for (int width : {0, 1, 30, 50}) {
        MarkupLayout layout = Lay("short " + std::string(40, 'w') + " tail<br/>x", width);
        auto items = TextItems(layout);
        ASSERT_FALSE(items.empty()) << width;
        for (const MarkupItem& item : items) EXPECT_EQ(item.rect.left, 0) << width << " " << item.text;
        ExpectLinesApart(layout);
        bool longAlone = false;
        // The long token keeps its trailing space and sits on a line of its own.
        for (const MarkupItem& item : items) longAlone |= item.text == std::string(40, 'w') + " ";
        EXPECT_TRUE(longAlone) << width;
    }
}

TEST(MarkupLayout, WrappedLinkIsALinkInItsFirstPartOnly) {
    // "first second " is 13 characters (91 pixels) and fits under 100; adding "third" would reach
    // 126, so it wraps.
    MarkupLayout layout = Lay("<a href=\"go\">first second third</a>", 100);
    auto items = TextItems(layout);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].link);
    EXPECT_EQ(items[0].href, "go");
    EXPECT_FALSE(items[1].link);
    EXPECT_EQ(items[1].colour, MakeColour(0, 0, 0xFF));  // still drawn in the link's colour
}

TEST(MarkupLayout, LinkAndShiftEndWithTheirElement) {
    // The link and the sub are empty, yet their state ends with them: "after" is no link and
    // "more" is not shifted.
    auto items = TextItems(Lay("<a href=\"x\"></a>after<sub></sub>more", 400));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].link);
    EXPECT_EQ(items[1].shift, 0);
}

TEST(MarkupLayout, BreaksNeverLetLinesOverlap) {
    MarkupLayout small = Lay("a<br>b", 400);
    auto items = TextItems(small);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].line, 1);
    ExpectLinesApart(small);

    // A 30-pixel font on the first line pushes the second line below it.
    MarkupLayout tall = Lay("<div font=\"big\">Tall</div><br/>next<br/><br/>last", 400);
    // The big font's line height decides where the next line starts.
    ExpectLinesApart(tall);
    items = TextItems(tall);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_GE(items[1].rect.top, items[0].rect.bottom + 2);
    EXPECT_GT(items[2].rect.top, items[1].rect.bottom + 17);  // the empty line keeps its height

    // A line feed in a text node breaks the line as well.
    items = TextItems(Lay("one\ntwo", 400));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].line, 1);
}

TEST(MarkupLayout, MixedFontsShareOneBaseline) {
    // The big "B" is 10 pixels wide and 32 high, starting after the 7-pixel "a"; the whole layout
    // is 32 high.
    MarkupLayout layout = Lay("a<div font=\"big\">B</div><b>c</b>", 400);
    auto items = TextItems(layout);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].rect, (UiRect{7, 0, 17, 32}));  // the tallest item sets the line
    EXPECT_EQ(items[0].Baseline(), items[1].Baseline());
    EXPECT_EQ(items[2].Baseline(), items[1].Baseline());
    EXPECT_EQ(items[2].font, "bold");
    EXPECT_EQ(layout.height, 32);
}

TEST(MarkupLayout, SubAndSupShiftOnlyTheirText) {
    auto items = TextItems(Lay("H<sub>2</sub>O x<sup>3</sup>", 400));
    ASSERT_EQ(items.size(), 4u);
    // The line is 18 pixels high when the sub begins: a fifth of it, 3 pixels.
    EXPECT_EQ(items[1].shift, 3);
    // A sup shifts upward by the same amount.
    EXPECT_EQ(items[3].shift, -3);
    EXPECT_EQ(items[0].shift, 0);
    EXPECT_EQ(items[2].shift, 0);
    EXPECT_EQ(items[1].Baseline(), items[0].Baseline());
    // rect holds the unshifted box, while DrawnRect adds the shift.
    EXPECT_EQ(items[1].DrawnRect().top, items[0].rect.top + 3);
}

TEST(MarkupLayout, AlignmentMovesEachLineOnItsOwn) {
    // Each line is centred on its own within the width: its left edge is 50 minus half of its
    // width.
    MarkupLayout centre = Lay("<text align=\"center\">ab<br/>abcd</text>", 100);
    EXPECT_EQ(centre.align, "center");
    auto items = TextItems(centre);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].rect.left, 43);  // 50 - 14 / 2
    EXPECT_EQ(items[1].rect.left, 36);  // 50 - 28 / 2

    // Right alignment puts each line's right edge exactly at the width.
    items = TextItems(Lay("<text align=\"right\">ab<br/>abcd</text>", 100));
    EXPECT_EQ(items[0].rect.right, 100);
    EXPECT_EQ(items[1].rect.right, 100);
}

TEST(MarkupLayout, FontsAndColoursFollowTheElements) {
    DProps props = ViewFonts();
    // Colours are read as "#RRGGBB", "0x" hex or decimal; the nested <b> changes the font but
    // inherits the div's colour, and the decimal value is expected to give blue.
    auto items = TextItems(Lay("<text color=\"#FF0000\">r<div color=\"0x00FF00\">g<b>G</b></div>"
                               "<div color=\"16711680\" font=\"unknown\">b</div></text>",
                               400, props));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].colour, MakeColour(0xFF, 0, 0));
    EXPECT_EQ(items[1].colour, MakeColour(0, 0xFF, 0));
    EXPECT_EQ(items[2].colour, MakeColour(0, 0xFF, 0));
    EXPECT_EQ(items[2].font, "bold");
    EXPECT_EQ(items[3].colour, MakeColour(0, 0, 0xFF));
    EXPECT_EQ(items[3].font, "normal");  // a font the view does not have keeps the current one

    // Without "font.bold" a <b> keeps the current font.
    DProps plain;
    // Here the normal font is mapped to "big", and there is no bold entry to switch to.
    plain.Put("font.normal", "big");
    items = TextItems(Lay("x<b>y</b>", 400, plain));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].font, "big");
}
