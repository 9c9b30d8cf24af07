// The transform, the ring geometry and hit testing, and the bar layout: plain rules checked
// without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/FakeMeasure.h"
#include "ui/charts/BarLayout.h"
#include "ui/charts/PieGeometry.h"
#include "ui/charts/UTrans.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(UTrans, ForwardTurnsScalesAndMovesAndInverseUndoesIt) {
    UTrans trans;
    trans.Set(10, -4, 2, 3, kPi / 2);
    double x = 1, y = 0;
    trans.Forward(x, y);
    // Turned by 90 degrees: (x cos a + y sin a, y cos a - x sin a) = (0, -1); scaled; moved.
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, -7, 1e-9);
    trans.Inverse(x, y);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);

    // Angles of any size are kept in [0, 2 pi), negative ones too.
    trans.SetAngle(-kPi / 2);
    EXPECT_NEAR(trans.Angle(), 1.5 * kPi, 1e-12);
    trans.SetAngle(7 * kPi);
    EXPECT_NEAR(trans.Angle(), kPi, 1e-9);

    // A vanishing scale factor divides to 0 instead of to infinity.
    UTrans flat;
    flat.SetScale(1e-9, 2);
    double a = 5, b = 5;
    flat.Inverse(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2.5);
}

TEST(UTrans, WrapPeriodIsAFloatingModulo) {
    EXPECT_DOUBLE_EQ(WrapPeriod(1.25, 1.0), 0.25);
    EXPECT_DOUBLE_EQ(WrapPeriod(-0.25, 1.0), 0.75);
    EXPECT_DOUBLE_EQ(WrapPeriod(-725, 360), 355);
    EXPECT_EQ(WrapPeriod(-1e-18, 1.0), 0.0);  // never the period itself
    EXPECT_EQ(WrapPeriod(NAN, 1.0), 0.0);
}

TEST(PieGeometry, TurnsRunClockwiseFromNineOClock) {
    const PieFrame frame = MakePieFrame(200, 100);
    EXPECT_EQ(frame.centerX, 100);
    EXPECT_EQ(frame.centerY, 50);
    EXPECT_EQ(frame.diameter, 100);
    struct Case {
        double turn;
        double x, y;
    } cases[] = {{0, 60, 50}, {0.25, 100, 10}, {0.5, 140, 50}, {0.75, 100, 90}, {1.25, 100, 10}, {-0.25, 100, 90}};
    for (const Case& c : cases) {
        const PiePoint p = PointAtTurn(frame, c.turn, 40);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.turn;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.turn;
        EXPECT_NEAR(TurnOfPoint(frame, p.x, p.y), WrapPeriod(c.turn, 1.0), 1e-9) << c.turn;
    }
    // Label degrees: 90 at the left, 0 at the top, 270 at the right, 180 at the bottom.
    EXPECT_NEAR(LabelDegrees(0), 90, 1e-9);
    EXPECT_NEAR(LabelDegrees(0.25), 0, 1e-9);
    EXPECT_NEAR(LabelDegrees(0.5), 270, 1e-9);
    EXPECT_NEAR(LabelDegrees(0.75), 180, 1e-9);
    EXPECT_NEAR(LabelDegrees(1.6), 234, 1e-9);  // beyond a whole turn: as 0.6
}

TEST(PieGeometry, SegmentsAndHitTesting) {
    const PieFrame frame = MakePieFrame(200, 200);  // centre (100, 100), R = 100

    // 0.25 to 0.5 turns, radius 0.5 to 1: the upper-right quarter ring.
    const RingSegment quarter = MakeRingSegment(frame, {0.25, 0.5, 0.5, 1.0});
    ASSERT_TRUE(quarter.drawn);
    EXPECT_FALSE(quarter.fullDisc);
    EXPECT_EQ(quarter.inner, 50);
    EXPECT_EQ(quarter.outer, 100);
    EXPECT_TRUE(SegmentContains(frame, quarter, 150, 50));     // upper right, inside the ring
    EXPECT_FALSE(SegmentContains(frame, quarter, 110, 90));    // in the hole
    EXPECT_FALSE(SegmentContains(frame, quarter, 50, 50));     // upper left
    EXPECT_FALSE(SegmentContains(frame, quarter, 150, 150));   // lower right
    EXPECT_FALSE(SegmentContains(frame, quarter, 199, 1));     // beyond the outer circle

    // A whole disc, and a whole ring with a hole.
    const RingSegment disc = MakeRingSegment(frame, {0, 1, 0, 0.3});
    EXPECT_TRUE(disc.fullDisc);
    EXPECT_TRUE(SegmentContains(frame, disc, 100, 100));
    EXPECT_TRUE(SegmentContains(frame, disc, 125, 110));
    const RingSegment ring = MakeRingSegment(frame, {0, 1, 0.5, 0.6});
    EXPECT_FALSE(ring.fullDisc);
    EXPECT_TRUE(ring.WholeRing());
    EXPECT_TRUE(SegmentContains(frame, ring, 100 + 55, 100));
    EXPECT_TRUE(SegmentContains(frame, ring, 100, 100 - 55));

    // No usable range or ring width: neither drawn nor hit.
    for (RingSpec empty : {RingSpec{0.3, 0.3 + 5e-8, 0.2, 0.4}, RingSpec{0.1, 0.2, 0.4, 0.4}}) {
        const RingSegment none = MakeRingSegment(frame, empty);
        EXPECT_FALSE(none.drawn);
        EXPECT_FALSE(SegmentContains(frame, none, 100, 100));
    }

    // A range crossing the 9 o'clock line (given past a whole turn) hits on both sides.
    const RingSegment across = MakeRingSegment(frame, {0.9, 1.1, 0.5, 1.0});
    EXPECT_TRUE(SegmentContains(frame, across, 30, 95));   // just above 9 o'clock
    EXPECT_TRUE(SegmentContains(frame, across, 30, 105));  // just below it
    EXPECT_FALSE(SegmentContains(frame, across, 170, 100));
}

TEST(BarLayout, RowsLinesAndTextLines) {
    BarChartSpec spec;
    spec.width = 300;
    spec.height = 61;
    spec.rows = 3;
    spec.hline = 20;
    spec.gap = 2;
    spec.headWidth = 50;
    const BarChartLayout layout = LayoutBars(spec, {0.5, 0, 1});
    EXPECT_EQ(layout.rowLines, (std::vector<int>{21, 41}));
    EXPECT_EQ(layout.headLineX, 50);
    EXPECT_EQ(layout.contentHeight, 61);
    ASSERT_EQ(layout.rows.size(), 3u);
    EXPECT_EQ(layout.rows[0].area, (UiRect{51, 1, 299, 21}));
    EXPECT_EQ(layout.rows[0].textBottom, 20);  // hline - gap + 2
    EXPECT_EQ(layout.rows[2].textBottom, 60);
    EXPECT_EQ(layout.rows[0].filled, (UiRect{51, 2, 51 + 124, 21}));  // round(0.5 * 248)
    EXPECT_TRUE(layout.rows[1].filled.IsEmpty());
    EXPECT_EQ(layout.rows[0].leftTextX, 54);
    EXPECT_EQ(layout.rows[0].rightTextEnd, 296);

    // A bar height centres the bar in its row.
    spec.barHeight = 10;
    EXPECT_EQ(LayoutBars(spec, {1}).rows[1].bar, (UiRect{51, 26, 299, 36}));

    // Headings: an empty name takes no line.
    EXPECT_EQ(HeadingBottoms({"Size", "", "Files"}, 15, 2),
              (std::vector<std::pair<int, int>>{{0, 15}, {2, 30}}));
}

TEST(BarLayout, ValuesStayInsideTheBarArea) {
    BarChartSpec spec;
    spec.width = 210;
    spec.rows = 4;
    spec.hline = 15;
    spec.headWidth = 9;
    for (int mode : {0, 1}) {
        spec.mode = mode;
        const BarChartLayout layout = LayoutBars(spec, {3.5, -2, NAN, 0.9});
        for (const BarRowLayout& row : layout.rows) {
            if (row.filled.IsEmpty()) continue;
            EXPECT_GE(row.filled.left, row.area.left) << mode;
            EXPECT_LE(row.filled.right, row.area.right) << mode;
        }
        EXPECT_EQ(layout.rows[0].filled.right, layout.rows[0].area.right) << "clipped to the bar, mode " << mode;
        EXPECT_TRUE(layout.rows[1].filled.IsEmpty()) << mode;
        EXPECT_TRUE(layout.rows[2].filled.IsEmpty()) << mode;
    }
}

TEST(BarLayout, StackedRowsContinueWhereTheRowsAboveEnded) {
    BarChartSpec spec;
    spec.width = 202;  // bar area 1..201: 200 pixels
    spec.rows = 3;
    spec.hline = 10;
    spec.mode = 1;
    const BarChartLayout layout = LayoutBars(spec, {0.5, 0.25, 0.25});
    EXPECT_EQ(layout.rows[0].filled.left, 1);
    EXPECT_EQ(layout.rows[0].filled.right, 101);
    EXPECT_TRUE(layout.rows[0].before.IsEmpty());
    EXPECT_EQ(layout.rows[1].before.left, 1);
    EXPECT_EQ(layout.rows[1].before.right, 101);
    EXPECT_EQ(layout.rows[1].filled.left, 101);
    EXPECT_EQ(layout.rows[1].filled.right, 151);
    EXPECT_EQ(layout.rows[2].filled.left, 151);
    EXPECT_EQ(layout.rows[2].filled.right, 201);  // the last row runs to the right edge

    // A tiny share still shows one pixel.
    EXPECT_EQ(LayoutBars(spec, {0.001, 0.5, 0.2}).rows[0].filled.Width(), 1);
}

TEST(BarLayout, CutTextsEndWithTheMark) {
    const FixedWidthMeasure measure(5);
    EXPECT_EQ(CutWithMark(measure, "short", 100), "short");
    EXPECT_EQ(CutWithMark(measure, "a longer name", 30), "a lon\xC2\xBB");
    EXPECT_EQ(CutWithMark(measure, "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", 15), "\xD0\x9F\xD0\xB0\xC2\xBB");
    EXPECT_EQ(CutWithMark(measure, "abc", 2), "");
}

}  // namespace
