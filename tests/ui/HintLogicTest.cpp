#include <gtest/gtest.h>

#include "ui/HintLogic.h"

TEST(HintText, LongTextsAreCut) {
    EXPECT_EQ(CutHintText(std::string(196, 'x')), std::string(196, 'x'));
    EXPECT_EQ(CutHintText(std::string(200, 'x')), std::string(193, 'x') + "...");
    // Characters, not bytes: 197 two-byte letters are cut after 193 letters.
    std::string cyrillic;
    for (int i = 0; i < 197; ++i) cyrillic += "\xD0\x96";
    std::string cut = CutHintText(cyrillic);
    EXPECT_EQ(cut.size(), 193u * 2 + 3);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

TEST(HintText, WindowSizeWrapsHeadAndText) {
    EXPECT_EQ(HintWindowSize({40, 14}, {100, 28}), (UiSize{108, 46}));
    EXPECT_EQ(HintWindowSize({0, 0}, {100, 14}), (UiSize{108, 18}));
}

TEST(HintPlacement, StaysInsideTheWorkArea) {
    const UiRect work{0, 0, 1920, 1040};
    const UiSize size{200, 40};
    struct Case {
        UiPoint pointer;
        UiPoint place;
    };
    const Case cases[] = {
        {{100, 100}, {115, 105}},     // room everywhere: right of and below the pointer
        {{100, 1020}, {115, 975}},    // near the bottom: above, its bottom 5 pixels over the pointer
        {{1850, 100}, {1715, 115}},   // near the right: ends 5 pixels inside, 15 below the pointer
        {{1900, 1030}, {1715, 985}},  // the corner: above and left of the pointer
        {{100, 20}, {115, 25}},
    };
    for (const Case& c : cases) {
        UiPoint place = PlaceHint(c.pointer, size, work);
        EXPECT_EQ(place, c.place) << c.pointer.x << "," << c.pointer.y;
        EXPECT_LE(place.x + size.width, work.right);
        EXPECT_LE(place.y + size.height, work.bottom);
    }
    // A hint taller than the room above the pointer keeps its top 5 pixels inside.
    EXPECT_EQ(PlaceHint({100, 30}, {200, 1040}, work).y, 5);
    // A work area that does not start at 0 (a second monitor, a top panel).
    EXPECT_EQ(PlaceHint({2000, 40}, {200, 1100}, UiRect{1920, 32, 3840, 1112}).y, 37);
    EXPECT_EQ(PlaceHint({1930, 40}, {2000, 40}, UiRect{1920, 32, 3840, 1112}).x, 1925);
}

TEST(HintSchedule, ShowsAfterTheDelayAndHidesAfterTheDuration) {
    HintSchedule schedule;
    schedule.SetTiming(700, 5000);
    int control = 0;
    HintSchedule::Hint hint{&control, "", "Create new report"};

    HintDecision d = schedule.Poll(1000, &hint);
    EXPECT_TRUE(d.changed);
    EXPECT_FALSE(d.visible);
    EXPECT_FALSE(schedule.Poll(1699, &hint).visible);
    d = schedule.Poll(1700, &hint);
    EXPECT_FALSE(d.changed);
    EXPECT_TRUE(d.visible);
    EXPECT_TRUE(schedule.Poll(6699, &hint).visible);
    EXPECT_FALSE(schedule.Poll(6700, &hint).visible);
    EXPECT_FALSE(schedule.Poll(9000, &hint).visible);  // the same hint does not come back

    // Moving off and on again starts over.
    EXPECT_FALSE(schedule.Poll(9010, nullptr).visible);
    EXPECT_TRUE(schedule.Poll(9020, &hint).changed);
    EXPECT_TRUE(schedule.Poll(9720, &hint).visible);

    // Another text of the same control is a new hint.
    HintSchedule::Hint other{&control, "", "Close current report"};
    d = schedule.Poll(9730, &other);
    EXPECT_TRUE(d.changed);
    EXPECT_FALSE(d.visible);
}

TEST(HintSchedule, ImmediateAndEndlessHints) {
    HintSchedule schedule;
    schedule.SetTiming(700, 0);
    schedule.SetImmediate(true);
    int control = 0;
    HintSchedule::Hint hint{&control, "Head", "Text"};
    EXPECT_TRUE(schedule.Poll(0, &hint).visible);
    EXPECT_TRUE(schedule.Poll(1000000, &hint).visible);
}
