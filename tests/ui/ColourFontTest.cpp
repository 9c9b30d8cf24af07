/*
 * Tests the colour table, the reading, mixing and writing of colour text, and the named font
 * designs with their face substitutes. SetColourSet changes state that LookupColour reads
 * afterwards. The colour table test therefore starts and ends with an empty DProps, which leaves
 * only the built-in colours.
 */
#include <gtest/gtest.h>

#include "ui/ColourTable.h"
#include "ui/FontTable.h"

// Lookups ignore case, as "MESSAGE.BORDER" shows, and unknown names give 0. An entry in the set
// replaces a built-in colour only when its text parses. The raw text stays readable through
// ColourSet.
TEST(Colours, TableColourSetAndUnknownNames) {
    SetColourSet(DProps());
    EXPECT_EQ(LookupColour("panel.back"), MakeColour(0xE8, 0xEC, 0xF6));
    EXPECT_EQ(LookupColour("MESSAGE.BORDER"), MakeColour(0xFF, 0xAE, 0x1A));
    EXPECT_EQ(LookupColour("no.such.colour"), 0u);

    DProps set;
    set.Put("panel.back", "#102030");
    set.Put("message.back", "not a colour");
    set.Put("own.colour", "0x0000FF");
    SetColourSet(set);
    EXPECT_EQ(LookupColour("panel.back"), MakeColour(0x10, 0x20, 0x30));
    EXPECT_EQ(LookupColour("message.back"), MakeColour(0xFF, 0xFF, 0xF0));  // unreadable: built-in
    EXPECT_EQ(LookupColour("own.colour"), MakeColour(0, 0, 0xFF));
    EXPECT_EQ(ColourSet().GetString("own.colour"), "0x0000FF");
    // Puts the built-in colours back so later tests do not see this set.
    SetColourSet(DProps());
}

TEST(Colours, TextForms) {
    struct Case {
        const char* text;
        bool ok;
        Colour colour;
    };
    // Hex forms with "#" or "0x" read as red, green and blue, with surrounding blanks ignored. A
    // decimal number is the packed value with red in the low byte, so 16711680 is blue, and
    // 16777216 needs more than 24 bits. Five or seven hex digits, names, empty text and negatives
    // all fail.
    const Case cases[] = {
        {"#0000FF", true, MakeColour(0, 0, 0xFF)},
        {" #a0b0c0 ", true, MakeColour(0xA0, 0xB0, 0xC0)},
        {"0xFF0000", true, MakeColour(0xFF, 0, 0)},
        {"255", true, MakeColour(0xFF, 0, 0)},  // the decimal value keeps red in the low byte
        {"16711680", true, MakeColour(0, 0, 0xFF)},
        {"16777216", false, 0},
        {"#12345", false, 0},
        {"#1234567", false, 0},
        {"red", false, 0},
        {"", false, 0},
        {"-1", false, 0},
    };
    for (const Case& c : cases) {
        // The output starts at a marker so the test can check that a failed parse leaves it
        // untouched.
        Colour colour = 0xABCDEF;
        EXPECT_EQ(ParseColourText(c.text, colour), c.ok) << c.text;
        EXPECT_EQ(colour, c.ok ? c.colour : 0xABCDEFu) << c.text;
    }
    // The HTML form is "#" followed by red, green and blue in upper-case hex.
    EXPECT_EQ(ColourToHtml(MakeColour(0x12, 0xAB, 0x0F)), "#12AB0F");
}

// Read as taking the first colour at weight w and the second at 1 - w. At 0.5, white and black
// give 127.5, rounded to 128. At 2.0, 200 becomes 400 and is clamped to 255. At -1.0, 200 and 100
// give -200 + 200 = 0.
TEST(Colours, MixRoundsHalfAwayAndClamps) {
    EXPECT_EQ(MixColour(MakeColour(255, 255, 255), MakeColour(0, 0, 0), 0.5), MakeColour(128, 128, 128));
    EXPECT_EQ(MixColour(MakeColour(10, 20, 30), MakeColour(0, 0, 0), 1.0), MakeColour(10, 20, 30));
    EXPECT_EQ(MixColour(MakeColour(200, 0, 0), MakeColour(0, 0, 0), 2.0), MakeColour(255, 0, 0));
    EXPECT_EQ(MixColour(MakeColour(200, 0, 0), MakeColour(100, 0, 0), -1.0), MakeColour(0, 0, 0));
}

// FontPixelSize turns a design's height into pixels. Names match regardless of case, and the table
// holds 48 designs.
TEST(Fonts, NamedFontsAndTheirStandIns) {
    FontDesign design;
    ASSERT_TRUE(FindFontDesign("normal", design));
    EXPECT_EQ(design.face, "Nina");
    EXPECT_EQ(FontPixelSize(design.height), 13);
    ASSERT_TRUE(FindFontDesign("EXTRA.2B", design));
    EXPECT_EQ(design.weight, 700);
    EXPECT_EQ(FontPixelSize(design.height), 50);
    ASSERT_TRUE(FindFontDesign("list.u", design));
    EXPECT_TRUE(design.underline);
    EXPECT_FALSE(FindFontDesign("no.such.font", design));
    EXPECT_EQ(NamedFontDesigns().size(), 48u);

    struct Case {
        const char* face;
        int weight;
        const char* family;
        int substituteWeight;
    };
    // Each known face maps to a substitute family and weight. A semibold face asked for at weight
    // 400 gets 600, and bold stays 700. An unknown face passes through unchanged.
    const Case cases[] = {
        {"Calibri", 400, "Carlito", 400},
        {"Cambria", 400, "Caladea", 400},
        {"Consolas", 700, "DejaVu Sans Mono", 700},
        {"Courier New", 400, "Liberation Mono", 400},
        {"Segoe UI", 400, "DejaVu Sans", 400},
        {"Segoe UI Semibold", 400, "DejaVu Sans", 600},
        {"Segoe UI Semibold", 700, "DejaVu Sans", 700},
        {"Nina", 400, "Carlito", 400},
        {"Candara", 700, "Carlito", 700},
        {"Corbel", 400, "Carlito", 400},
        {"Some Face", 400, "Some Face", 400},
    };
    for (const Case& c : cases) {
        FaceSubstitute substitute = SubstituteFace(c.face, c.weight);
        EXPECT_EQ(substitute.family, c.family) << c.face;
        EXPECT_EQ(substitute.weight, c.substituteWeight) << c.face;
        // The fallback list is never empty and always starts with the chosen family.
        ASSERT_FALSE(substitute.families.empty()) << c.face;
        EXPECT_EQ(substitute.families.front(), c.family) << c.face;
    }

    // A missing stand-in falls back to faces of its own kind, ending in the generic family;
    // the stand-in is never asked for twice.
    using Families = std::vector<std::string>;
    // Each list continues with similar faces and ends in the generic CSS family of its kind:
    // sans-serif, serif or monospace.
    EXPECT_EQ(SubstituteFace("Calibri", 400).families,
              (Families{"Carlito", "Liberation Sans", "DejaVu Sans", "Noto Sans", "sans-serif"}));
    EXPECT_EQ(SubstituteFace("Cambria", 400).families.back(), "serif");
    EXPECT_EQ(SubstituteFace("Consolas", 400).families,
              (Families{"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "monospace"}));
    EXPECT_EQ(SubstituteFace("Segoe UI", 400).families,
              (Families{"DejaVu Sans", "Liberation Sans", "Noto Sans", "sans-serif"}));
}
