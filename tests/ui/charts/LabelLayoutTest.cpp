// Label placement with fixed text metrics: the candidate order, the passes by priority, and
// that placed labels never overlap or leave the chart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ui/charts/LabelLayout.h"

namespace {

// Every character 7 pixels wide, every line 14 pixels high.
class FixedLabelMeasure : public ILabelMeasure {
public:
    LabelTextSize Measure(std::string_view, std::string_view text) const override {
        return {static_cast<int>(text.size()) * 7, 14, 7};
    }
};

IOPText& AddLabel(LabelLayout& layout, const std::string& text, UiPoint anchor, const std::string& order,
                  const std::string& angles, int priority = 1, double shift = 3) {
    auto label = std::make_unique<IOPText>("font", 0, shift, priority);
    label->SetText(text, FixedLabelMeasure());
    label->SetAnchor(anchor.x, anchor.y);
    label->Props().Put("anchor.order", order);
    label->Props().Put("anchor.angle", angles);
    return layout.Add(std::move(label));
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

TEST(LabelLayout, CandidatesTakeTheOwnCodesThenTheDefaults) {
    IOPText label("font", 0, 3, 1);
    label.Props().Put("anchor.order", "7,4,8,-1");
    label.Props().Put("anchor.angle", " 90, 90, 90,-1.");
    const std::vector<LabelLayout::Candidate> own = LabelLayout::Candidates(label);
    ASSERT_EQ(own.size(), 3u);  // the -1 keeps the defaults from being tried
    EXPECT_EQ(own[0].code, 7);
    EXPECT_EQ(own[1].code, 4);
    EXPECT_EQ(own[2].code, 8);
    EXPECT_EQ(own[2].degrees, 90);

    label.Props().Put("anchor.order", "9");
    label.Props().Put("anchor.angle", "");
    const std::vector<LabelLayout::Candidate> open = LabelLayout::Candidates(label);
    ASSERT_EQ(open.size(), 10u);  // its own, then the nine defaults
    EXPECT_EQ(open[0].code, 9);
    EXPECT_EQ(open[1].code, 2);
    // Without angles of its own the default angles start at the first candidate.
    EXPECT_EQ(open[0].degrees, 315);
}

TEST(LabelLayout, CandidateRectsPutTheCodePointOnTheShiftedAnchor) {
    const UiPoint anchor{100, 100};
    struct Case {
        int code;
        double degrees;
        UiRect rect;
    } cases[] = {
        {7, 90, {100 - 3 - 40, 100 - 5, 100 - 3, 100 + 5}},  // left of the anchor, centred
        {5, 270, {103, 95, 143, 105}},                        // right of it
        {8, 180, {80, 103, 120, 113}},                        // below it
        {6, 0, {80, 87, 120, 97}},                            // above it
        {9, 45, {80, 95, 120, 105}},                          // centred; the shift is ignored
        {1, 0, {100, 97, 140, 107}},                          // top-left corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelLayout::CandidateRect(40, 10, anchor, 3, {c.code, c.degrees}), c.rect) << c.code;
}

TEST(LabelLayout, LeftHalfLabelsTryLeftThenLowerLeftThenBelowThenHide) {
    const UiPoint anchor{150, 150};
    const UiRect left = LabelLayout::CandidateRect(42, 14, anchor, 3, {7, 90});
    const UiRect lowerLeft = LabelLayout::CandidateRect(42, 14, anchor, 3, {4, 90});
    const UiRect below = LabelLayout::CandidateRect(42, 14, anchor, 3, {8, 90});
    ASSERT_EQ(left, (UiRect{105, 143, 147, 157}));
    ASSERT_EQ(lowerLeft, (UiRect{105, 150, 147, 164}));
    ASSERT_EQ(below, (UiRect{126, 150, 168, 164}));
    // Blocking a corner that only one candidate covers sends the label to the next one.
    const std::vector<UiRect> places = {left, lowerLeft, below};
    const std::vector<UiRect> blocked = {{105, 143, 110, 145}, {105, 160, 110, 164}, {150, 150, 168, 164}};
    for (size_t taken = 0; taken <= blocked.size(); ++taken) {
        LabelLayout layout({0, 0, 400, 300});
        for (size_t i = 0; i < taken; ++i) layout.AddOccupied(blocked[i], 1);
        IOPText& label = AddLabel(layout, "label0", anchor, "7,4,8,-1", " 90, 90, 90,-1.");
        layout.Place();
        if (taken < blocked.size()) {
            EXPECT_FALSE(label.Hidden()) << taken;
            EXPECT_TRUE(label.HasDot()) << taken;
            EXPECT_EQ(label.PlacedRect(), places[taken]) << taken;
        } else {
            EXPECT_TRUE(label.Hidden());
        }
    }
}

TEST(LabelLayout, PriorityZeroIsAlwaysShownAndPlacedFirst) {
    LabelLayout layout({0, 0, 400, 300});
    IOPText& ordinary = AddLabel(layout, "ordinary", {200, 100}, "9,-1", "0,-1", 1);
    IOPText& centre = AddLabel(layout, "centre", {200, 100}, "9,-1", "0,-1", 0);
    layout.Place();
    EXPECT_EQ(layout.PlacementOrder().front(), &centre);
    EXPECT_FALSE(centre.Hidden());
    EXPECT_TRUE(ordinary.Hidden());  // only its place over the centre label was left

    // A label of priority 0 with no free place at all is drawn where it first wanted to go,
    // without a dot.
    LabelLayout crowded({0, 0, 400, 300});
    AddLabel(crowded, "first", {200, 100}, "9,-1", "0,-1", 0);
    IOPText& second = AddLabel(crowded, "second", {200, 100}, "9,-1", "0,-1", 0);
    crowded.Place();
    EXPECT_FALSE(second.Hidden());
    EXPECT_FALSE(second.HasDot());
    EXPECT_EQ(second.PlacedRect(), LabelLayout::CandidateRect(42, 14, {200, 100}, 3, {9, 0}));
}

TEST(LabelLayout, TopDownAndRightBeforeLeftOnOneLine) {
    LabelLayout layout({0, 0, 400, 300});
    IOPText& left = AddLabel(layout, "left", {100, 80}, "9,-1", "0,-1");
    IOPText& lower = AddLabel(layout, "lower", {100, 200}, "9,-1", "0,-1");
    IOPText& right = AddLabel(layout, "right", {300, 80}, "9,-1", "0,-1");
    layout.Place();
    EXPECT_EQ(layout.PlacementOrder(), (std::vector<IOPText*>{&right, &left, &lower}));
}

TEST(LabelLayout, LabelsFarOutsideOrCutByTheEdgeAreHidden) {
    LabelLayout layout({0, 0, 200, 200});
    IOPText& far = AddLabel(layout, "far", {215, 100}, "9,-1", "0,-1", 0);      // priority 0 too
    IOPText& edge = AddLabel(layout, "cut at the edge", {195, 100}, "5,-1", "270,-1");
    IOPText& near = AddLabel(layout, "near", {203, 100}, "7,-1", "90,-1");     // within 10 px
    layout.Place();
    EXPECT_TRUE(far.Hidden());
    EXPECT_TRUE(edge.Hidden());
    EXPECT_FALSE(near.Hidden());

    // A label of no size takes no room and is never in the way.
    LabelLayout empty({0, 0, 200, 200});
    IOPText& nothing = AddLabel(empty, "", {100, 100}, "9,-1", "0,-1");
    IOPText& something = AddLabel(empty, "text", {100, 100}, "9,-1", "0,-1");
    empty.Place();
    EXPECT_EQ(nothing.Score(), 0);
    EXPECT_FALSE(something.Hidden());
}

TEST(LabelLayout, ShownLabelsNeverOverlapAndStayInside) {
    // A crowd of labels around a circle, long and short, as the ring chart makes them.
    LabelLayout layout({0, 0, 320, 240});
    for (int i = 0; i < 180; ++i) {
        const double turn = i / 180.0;
        const int x = static_cast<int>(160 - 90 * std::cos(2 * 3.14159265 * turn));
        const int y = static_cast<int>(120 - 90 * std::sin(2 * 3.14159265 * turn));
        const bool left = x < 160;
        const std::string text = i % 7 == 0 ? std::string(60, 'w') : "folder " + std::to_string(i);
        AddLabel(layout, text, {x, y}, left ? "7,4,8,-1" : "5,2,6,-1", "", i % 11 == 0 ? 2 : 1);
    }
    layout.Place();
    std::vector<UiRect> shown;
    for (const IOPText* label : layout.PlacementOrder()) {
        if (label->Hidden()) continue;
        const UiRect rect = label->PlacedRect();
        EXPECT_GE(rect.left, 1);
        EXPECT_GE(rect.top, 1);
        EXPECT_LE(rect.right, 320);
        EXPECT_LE(rect.bottom, 240);
        for (const UiRect& other : shown) EXPECT_FALSE(Overlap(rect, other));
        shown.push_back(rect);
    }
    EXPECT_GT(shown.size(), 5u);
    EXPECT_LT(shown.size(), 180u);
}

}  // namespace
