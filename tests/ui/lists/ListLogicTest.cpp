// Rules of the list and tree controls that need no display: column widths, row layout,
// breadcrumb, selection, typed sort keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeMeasure.h"
#include "ui/lists/Breadcrumb.h"
#include "ui/lists/ColumnWidths.h"
#include "ui/lists/DCSortKeys.h"
#include "ui/lists/IntervalSet.h"
#include "ui/lists/ListSelection.h"
#include "ui/lists/RowLayout.h"

namespace {

struct WidthCase {
    const char* widthList;
    std::vector<int> current;
    int available;
    std::vector<int> expected;
};

}  // namespace

TEST(ColumnWidths, LayoutFollowsTheWidthList) {
    const std::vector<WidthCase> cases = {
        // fixed middle and last entries: the first takes the rest, the last whatever is left
        {"100,120px,90px", {10, 10, 10}, 500, {290, 120, 90}},
        // two weights share the free width 40:60
        {"40,60,80px,80px", {0, 0, 0, 0}, 660, {200, 300, 80, 80}},
        {"1,50px,60px,70px", {0, 0, 0, 0}, 400, {220, 50, 60, 70}},
        // weights round half away from zero; the last column absorbs the difference
        {"1,1,1", {0, 0, 0}, 100, {33, 33, 34}},
        {"1,2", {0, 0}, 5, {2, 3}},
        // only fixed entries: the last column gets the remainder, not its own entry
        {"100px,100px,100px", {0, 0, 0}, 250, {100, 100, 50}},
        // ... and never a negative width, however little is left
        {"100px,100px,100px", {0, 0, 0}, 150, {100, 100, 0}},
        {"40,60,300px,300px", {0, 0, 0, 0}, 400, {0, 0, 300, 100}},
        // no width list: every column keeps its width, the last one is stretched
        {"", {30, 40, 50}, 200, {30, 40, 130}},
        // a missing or zero entry keeps the column's current width
        {"0,60px", {45, 10, 10}, 200, {45, 60, 95}},
        {"1", {10, 20, 30}, 100, {50, 20, 30}},
        // blanks, signs and a decimal point are read as numbers
        {" -2 , 3 ", {0, 0}, 100, {40, 60}},
        {"1.5,1.5", {0, 0}, 60, {30, 30}},
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(LayoutColumnWidths(c.widthList, c.current, c.available), c.expected) << c.widthList << " in " << c.available;
    }
    EXPECT_EQ(AvailableHeaderWidth(420, 17), 403);
    EXPECT_EQ(AvailableHeaderWidth(420, 0), 420);
}

TEST(ColumnWidths, UserResizeKeepsFixedEntriesAndTurnsWeightsIntoPixels) {
    EXPECT_EQ(RewriteWidthList("40,60,80px,80px", {150, 210, 95, 80}), "150,210,95px,80px");
    EXPECT_EQ(RewriteWidthList("", {30, 70}), "30,70");
    EXPECT_EQ(RewriteWidthList("100,120PX", {10, 20}), "10,20px");
    // After the rewrite a wider window keeps the user's proportions for the weights.
    const std::string widthList = RewriteWidthList("1,1,50px", {100, 300, 50});
    EXPECT_EQ(LayoutColumnWidths(widthList, {100, 300, 50}, 850), (std::vector<int>{200, 600, 50}));

    EXPECT_EQ(StretchLastColumn({100, 50, 10}, 300), (std::vector<int>{100, 50, 150}));
    EXPECT_EQ(StretchLastColumn({200, 150, 10}, 300), (std::vector<int>{200, 150, 0}));
    EXPECT_EQ(ColumnEdges({10, 20, 30}, 5), (std::vector<int>{5, 15, 35, 65}));
    EXPECT_EQ(SplitCommaList("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitCommaList("").empty());
}

TEST(RowLayout, ListCellTextRectangles) {
    const UiRect cell{0, 20, 100, 40};
    EXPECT_EQ(ListCellTextRect(cell, 0, 0), (UiRect{6, 20, 97, 39}));  // column 0 starts at x = 6
    EXPECT_EQ(ListCellTextRect({50, 20, 120, 40}, 0, 0), (UiRect{52, 20, 117, 39}));
    EXPECT_EQ(ListCellTextRect(cell, 0, 16), (UiRect{18, 20, 97, 39}));  // after the check box
    EXPECT_EQ(ListCellTextRect({100, 20, 180, 40}, 2, 16), (UiRect{102, 20, 177, 39}));
}

TEST(RowLayout, ListColumnAlignment) {
    // Without "columns.alignment": names left, numbers in columns 1 and on right-aligned.
    EXPECT_EQ(ListColumnAlignment({}, 0), 0);
    EXPECT_EQ(ListColumnAlignment({}, 1), 2);
    EXPECT_EQ(ListColumnAlignment({}, 3), 2);
    // With it: each column's entry, missing ones left-aligned.
    const std::vector<int> alignments = {0, 1, 2};
    EXPECT_EQ(ListColumnAlignment(alignments, 1), 1);
    EXPECT_EQ(ListColumnAlignment(alignments, 2), 2);
    EXPECT_EQ(ListColumnAlignment(alignments, 3), 0);
    EXPECT_EQ(ListColumnAlignment({7}, 0), 2);
}

TEST(RowLayout, TreeCellSpans) {
    struct SpanCase {
        std::vector<std::pair<const char*, const char*>> answer;
        int columns;
        std::vector<CellSpan> expected;
    };
    const std::vector<SpanCase> cases = {
        {{}, 3, {{0, 0}, {1, 1}, {2, 2}}},
        // "1+" = 3 in five columns: column 1 spans 1..3, column 4 paints normally
        {{{"1+", "3"}}, 5, {{0, 0}, {1, 3}, {4, 4}}},
        // a span back to an earlier column, or past the end, runs to the last column
        {{{"2+", "1"}}, 5, {{0, 0}, {1, 1}, {2, 4}}},
        {{{"1+", "9"}}, 3, {{0, 0}, {1, 2}}},
        {{{"1+", "2"}}, 3, {{0, 0}, {1, 2}}},
        // a span key inside a spanned range is never read
        {{{"0+", "1"}, {"1+", "0"}}, 3, {{0, 1}, {2, 2}}},
        {{}, 1, {{0, 0}}},
    };
    for (const SpanCase& c : cases) {
        DProps answer;
        for (auto [key, value] : c.answer) answer.Put(key, value);
        EXPECT_EQ(TreeCellSpans(c.columns, answer), c.expected);
    }
}

TEST(RowLayout, SizeBarFill) {
    struct FillCase {
        double percent;
        double fraction;
        int width;
    };
    const std::vector<FillCase> cases = {
        {0, 0, 0},         // nothing stays nothing
        {0.1, 0.05, 2},    // raised to 5 %, 1.5 pixels round to 2
        {0.05, 0.05, 2},
        {4, 0.05, 2},      // 4 % becomes 5 %, 5 % of 30 rounds to 2
        {5, 0.05, 2},
        {5.01, 0.10, 3},
        {15, 0.15, 5},     // an exact step is not raised by rounding noise (0.15 * 20 > 3)
        {35, 0.35, 11},
        {55, 0.55, 17},
        {50, 0.5, 15},
        {99.5, 1.0, 30},
        {100, 1.0, 30},
        {250, 1.0, 30},    // clamped
        {-3, 0, 0},
    };
    for (const FillCase& c : cases) {
        EXPECT_DOUBLE_EQ(SizeBarFraction(c.percent), c.fraction) << c.percent;
        EXPECT_EQ(SizeBarFilledWidth(c.percent), c.width) << c.percent;
    }
    // Every whole percent that is a multiple of 5 stays where it is.
    for (int percent = 0; percent <= 100; percent += 5) EXPECT_DOUBLE_EQ(SizeBarFraction(percent) * 100, percent);
    EXPECT_DOUBLE_EQ(SizeBarMix(0.0), 0.2);
    EXPECT_DOUBLE_EQ(SizeBarMix(0.2), 0.6);
    EXPECT_DOUBLE_EQ(SizeBarMix(1.0), 1.0);
}

TEST(RowLayout, SizeBarPlacementAndColours) {
    SizeBarInput input;
    input.row = {0, 40, 400, 60};
    input.columnRight = 200;
    input.labelRight = 100;
    input.fill = "50";
    input.barColour = MakeColour(0x7A, 0x36, 0x7A);
    input.background = MakeColour(0xFF, 0xFF, 0xFF);
    SizeBar bar = LayoutSizeBar(input);
    ASSERT_TRUE(bar.visible);
    EXPECT_EQ(bar.frame, (UiRect{167, 45, 197, 57}));
    EXPECT_EQ(bar.filledWidth, 15);
    EXPECT_EQ(bar.trough, MakeColour(0xF8, 0xF8, 0xF8));
    EXPECT_EQ(bar.fillColour, input.barColour);

    input.selected = true;
    input.dark = "0.1";  // 0.3 of the bar over the background
    bar = LayoutSizeBar(input);
    EXPECT_EQ(bar.trough, MakeColour(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(bar.fillColour, MixColour(input.barColour, input.background, 0.3));

    SizeBarInput hidden = input;
    hidden.expanded = true;  // an expanded item shows no bar
    EXPECT_FALSE(LayoutSizeBar(hidden).visible);
    hidden = input;
    hidden.fill = "-1";
    EXPECT_FALSE(LayoutSizeBar(hidden).visible);
    hidden = input;
    hidden.fill = nullptr;
    EXPECT_FALSE(LayoutSizeBar(hidden).visible);
    hidden = input;
    hidden.labelRight = 170;  // the label ends only 30 pixels left of the column's edge
    EXPECT_FALSE(LayoutSizeBar(hidden).visible);
    hidden.labelRight = 169;
    EXPECT_TRUE(LayoutSizeBar(hidden).visible);
}

TEST(Breadcrumb, LaysOutSegmentsAndCapsDeepPaths) {
    FixedWidthMeasure measure(10);
    auto elements = LayoutBreadcrumb({"/.", "home", "me"}, measure, 4);
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[0].text, "/.");
    EXPECT_EQ(elements[0].left, 4);
    EXPECT_EQ(elements[1].text, kBreadcrumbSeparator);
    EXPECT_EQ(elements[1].segment, -1);
    EXPECT_EQ(elements[2].left, 4 + 20 + 30);
    EXPECT_EQ(elements[4].segment, 2);
    EXPECT_EQ(BreadcrumbSegmentAt(elements, 60), 1);
    EXPECT_EQ(BreadcrumbSegmentAt(elements, 30), -1);  // a separator
    EXPECT_EQ(BreadcrumbSegmentAt(elements, 2), -1);

    // 12 levels deep: the 10 segments nearest the selected item, with their separators.
    std::vector<std::string> deep;
    for (int i = 0; i < 12; ++i) deep.push_back("L" + std::to_string(i));
    elements = LayoutBreadcrumb(deep, measure, 0);
    ASSERT_EQ(static_cast<int>(elements.size()), kBreadcrumbMaxElements);
    int segments = 0;
    for (const auto& element : elements) segments += element.segment >= 0 ? 1 : 0;
    EXPECT_EQ(segments, 10);
    EXPECT_EQ(elements.front().segment, -1);
    EXPECT_EQ(elements[1].text, "L2");
    EXPECT_EQ(elements.back().text, "L11");
    EXPECT_EQ(elements.back().segment, 11);
    EXPECT_TRUE(LayoutBreadcrumb({}, measure, 4).empty());
}

TEST(IntervalSet, AddsRemovesAndMerges) {
    IntervalSet set;
    set.Add(5, 9);
    set.Add(10, 12);  // touches: one interval
    EXPECT_EQ(set.Ranges().size(), 1u);
    EXPECT_EQ(set.Count(), 8);
    set.Remove(7);
    EXPECT_EQ(set.Ranges().size(), 2u);
    EXPECT_FALSE(set.Contains(7));
    EXPECT_TRUE(set.Contains(6));
    EXPECT_TRUE(set.Contains(8));
    EXPECT_EQ(set.Count(), 7);
    set.Add(0, 100);
    EXPECT_EQ(set.Ranges().size(), 1u);
    EXPECT_EQ(set.Count(), 101);
    set.Remove(-5, 3);
    set.Remove(98, 200);
    EXPECT_EQ(set.First(), 4);
    EXPECT_EQ(set.Count(), 94);
    set.Clear();
    EXPECT_EQ(set.First(), -1);

    set.Add(0, 999999);
    EXPECT_EQ(set.Count(), 1000000);
    set.Remove(500000);
    EXPECT_EQ(set.Count(), 999999);

    IntervalSet shifted;
    shifted.Add(1, 3);
    shifted.Add(8);
    shifted.ShiftFrom(2, 1);  // a row inserted before 2
    EXPECT_EQ(shifted.Values(), (std::vector<int>{1, 3, 4, 9}));
    shifted.ShiftFrom(4, -1);  // row 3 removed
    EXPECT_EQ(shifted.Values(), (std::vector<int>{1, 3, 8}));
}

TEST(ListSelection, ClickCtrlShiftAndEmptySpace) {
    ListSelection selection;
    selection.Reset(10);

    SelectionOutcome outcome = selection.Click(3, false, false);
    EXPECT_TRUE(outcome.notify);
    EXPECT_EQ(outcome.notifyRow, 3);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{3}));

    // The same row again still notifies: the row regained the focus.
    EXPECT_TRUE(selection.Click(3, false, false).notify);

    selection.Click(6, true, false);  // Ctrl adds
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{3, 6}));
    selection.Click(3, true, false);  // ... and removes
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{6}));
    EXPECT_EQ(selection.Focus(), 3);

    selection.Click(6, false, false);
    selection.Click(8, false, true);  // Shift: range from the anchor
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{6, 7, 8}));
    selection.Click(4, false, true);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{4, 5, 6}));
    selection.Click(1, true, false);
    selection.Click(0, true, true);  // Ctrl+Shift adds a range
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{0, 1, 4, 5, 6}));

    // Empty space: selection cleared, "select" with no row, focus forgotten.
    outcome = selection.Click(-1, false, false);
    EXPECT_TRUE(outcome.notify);
    EXPECT_EQ(outcome.notifyRow, -1);
    EXPECT_EQ(selection.SelectedCount(), 0);
    EXPECT_EQ(selection.Focus(), -1);
    EXPECT_FALSE(selection.Click(-1, false, false).notify);  // nothing was focused
}

TEST(ListSelection, SingleSelectionKeepsTheLastRow) {
    ListSelection selection;
    selection.SetSingle(true);
    selection.Reset(5);
    selection.Click(2, false, false);
    selection.Click(4, true, false);  // Ctrl does not add in single style
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{4}));
    selection.Click(0, false, true);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{0}));
    SelectionOutcome outcome = selection.Click(-1, false, false);
    EXPECT_FALSE(outcome.notify);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{0}));
    EXPECT_EQ(selection.Focus(), 0);
    EXPECT_FALSE(selection.SelectAll().changed);
}

TEST(ListSelection, RightClickAndKeys) {
    ListSelection selection;
    selection.Reset(100);
    selection.Click(10, false, false);
    EXPECT_FALSE(selection.RightClick(10, false).changed);  // the current row: nothing changes
    selection.RightClick(12, true);                          // Ctrl: added before the menu opens
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{10, 12}));
    SelectionOutcome outcome = selection.RightClick(20, false);
    EXPECT_TRUE(outcome.notify);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{20}));

    selection.Key(ListKey::Down, false, false, 10);
    EXPECT_EQ(selection.Focus(), 21);
    selection.Key(ListKey::PageDown, false, true, 10);
    EXPECT_EQ(selection.Focus(), 31);
    EXPECT_EQ(selection.SelectedCount(), 11);  // 21..31 from the anchor
    selection.Key(ListKey::Up, true, false, 10);  // Ctrl moves only the focus
    EXPECT_EQ(selection.Focus(), 30);
    EXPECT_EQ(selection.SelectedCount(), 11);
    selection.Key(ListKey::Space, true, false, 10);  // Ctrl+Space toggles the focused row
    EXPECT_FALSE(selection.IsSelected(30));
    selection.Key(ListKey::End, false, false, 10);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{99}));
    EXPECT_FALSE(selection.Key(ListKey::Down, false, false, 10).notify);  // already at the end
    selection.Key(ListKey::Home, false, true, 10);
    EXPECT_EQ(selection.SelectedCount(), 100);
    EXPECT_EQ(selection.SelectAll().changed, true);

    ListSelection empty;
    empty.Reset(0);
    EXPECT_FALSE(empty.Key(ListKey::Down, false, false, 10).changed);
}

TEST(ListSelection, FollowsRowsThroughInsertRemoveAndReorder) {
    ListSelection selection;
    selection.Reset(5);
    selection.Click(1, false, false);
    selection.Click(3, true, false);
    selection.RowInserted(2);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{1, 4}));
    EXPECT_EQ(selection.Focus(), 4);
    selection.RowRemoved(1);
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(selection.RowCount(), 5);
    selection.Remap({4, 3, 2, 1, 0});
    EXPECT_EQ(selection.SelectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(selection.Focus(), 1);
    selection.Resize(1);
    EXPECT_EQ(selection.SelectedCount(), 0);
    EXPECT_EQ(selection.Focus(), -1);
}

TEST(SortKeys, OrdersStablyByNumberAndText) {
    auto order = [](DCSortOrder sortOrder, std::vector<DCSortKey> keys) {
        std::vector<std::uint32_t> positions;
        EXPECT_TRUE(OrderByKeys(sortOrder, keys, positions));
        return positions;
    };
    const std::vector<DCSortKey> keys = {{5, "b"}, {1, "z"}, {5, "a"}, {1, "z"}, {3, "\xC3\xA9"}};
    EXPECT_EQ(order({}, keys), (std::vector<std::uint32_t>{1, 3, 4, 2, 0}));  // equal keys keep their order
    EXPECT_EQ(order({false, true, false}, keys), (std::vector<std::uint32_t>{2, 0, 4, 1, 3}));
    EXPECT_EQ(order({true, false, false}, keys), (std::vector<std::uint32_t>{2, 0, 1, 3, 4}));  // bytes unsigned
    EXPECT_EQ(order({true, false, true}, keys), (std::vector<std::uint32_t>{4, 1, 3, 0, 2}));

    // Texts that agree in their first sixteen bytes, texts that end early, and zero bytes
    // order exactly as byte-wise string comparison does.
    const std::vector<DCSortKey> texts = {{0, "photos/2024/summer/b.jpg"}, {0, "photos/2024/summer/a.jpg"},
                                          {0, "photos/2024/summ"}, {0, std::string("ab\0", 3)}, {0, "ab"},
                                          {0, "photos/2024/summer"}, {0, std::string("ab\0c", 4)}};
    std::vector<std::uint32_t> expected(texts.size());
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) { return texts[a].text < texts[b].text; });
    EXPECT_EQ(order({true, false, false}, texts), expected);

    std::vector<DCSortKey> many(200000);
    for (size_t i = 0; i < many.size(); ++i) many[i].number = static_cast<std::int64_t>(many.size() - i);
    std::vector<std::uint32_t> positions;
    EXPECT_FALSE(OrderByKeys({}, many, positions, []() { return true; }));
}
