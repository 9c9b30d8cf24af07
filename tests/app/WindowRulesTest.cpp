// The rules of the report list and the main window without windows: the recent folders,
// the folder options table, the remembered window place, the panes' geometry and the
// status panel's timing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FolderRecords.h"
#include "app/PaneLayout.h"
#include "app/RecentList.h"
#include "app/StatusSlots.h"
#include "app/WindowPlacement.h"

// Twenty-five distinct paths are added and only the newest twenty stay, newest at index 0, so /f24
// leads and /f5 closes the list while /f0 to /f4 are gone.
TEST(RecentList, NewestFirstAtMostTwentyWithoutDuplicates) {
    RecentList recent;
    for (int i = 0; i < 25; ++i) recent.Add("/f" + std::to_string(i));
    ASSERT_EQ(recent.Count(), 20);
    EXPECT_EQ(recent.At(0), "/f24");
    EXPECT_EQ(recent.At(19), "/f5");

    recent.Add("/f10");  // further down: moves to the top, once
    EXPECT_EQ(recent.At(0), "/f10");
    EXPECT_EQ(recent.Count(), 20);
    // Adding the entry that already leads changes nothing, and the empty path is not stored, so
    // /f24 stays second and the count stays at 20.
    recent.Add("/f10");
    recent.Add("");
    EXPECT_EQ(recent.At(1), "/f24");
    EXPECT_EQ(recent.Count(), 20);
    // Paths differ by case on this system.
    recent.Add("/F10");
    // The upper-case path is a separate entry from /f10, so both are kept and the new one leads.
    EXPECT_EQ(recent.At(0), "/F10");
    EXPECT_EQ(recent.At(1), "/f10");
}

TEST(RecentList, OpenFoldersAreNotOffered) {
    RecentList recent;
    // FromText splits the text on '|'; the entry made of one space is kept as its own entry,
    // giving four entries with /c at index 3.
    recent.FromText("/a|/b| |/c");
    recent.MarkOpen("/b");
    // Marking a path that is not in the list leaves every listed entry available.
    recent.MarkOpen("/not-an-entry");
    EXPECT_FALSE(recent.IsAvailable("/b"));
    EXPECT_TRUE(recent.IsAvailable("/a"));
    // AvailableIndexes gives list positions of the unmarked entries, and the blank entry at 2
    // counts among them.
    EXPECT_EQ(recent.AvailableIndexes(), (std::vector<int>{0, 2, 3}));
    // DropBlank removes the blank entry, so /c moves to index 2, while the open mark on /b
    // survives, leaving two available.
    recent.DropBlank();
    EXPECT_EQ(recent.ToText(), "/a|/b|/c");
    EXPECT_EQ(recent.AvailableCount(), 2);

    recent.MarkOpen("/a");
    recent.MarkOpen("/c");
    EXPECT_EQ(recent.AvailableCount(), 0);
    // Unmark lifts one mark only: /b at index 1 is offered again while /a and /c stay open.
    recent.Unmark("/b");
    EXPECT_EQ(recent.AvailableIndexes(), (std::vector<int>{1}));
    // ClearMarks lifts every mark, so all three entries are offered.
    recent.ClearMarks();
    EXPECT_EQ(recent.AvailableCount(), 3);

    // An empty text gives an empty list, not one blank entry.
    recent.FromText("");
    EXPECT_EQ(recent.Count(), 0);
}

TEST(FolderRecords, FirstStoredValuesStayAndMissingEntriesAreAdded) {
    PropsTable table;
    DProps first;
    first.Put("signature", "/srv/data");
    first.Put("files", "1000");
    first.Put("size", "5000");
    StoreFolder(table, "/srv/data", first, false);
    // The table is keyed by FolderKey of the path rather than the path itself.
    EXPECT_EQ(table.begin()->first, FolderKey("/srv/data"));

    DProps found;
    ASSERT_TRUE(LookupFolder(table, "/srv/data", found));
    EXPECT_EQ(found.GetString("files"), "1000");
    EXPECT_FALSE(LookupFolder(table, "/srv/other", found));
    // A failed lookup empties the target props as well as returning false.
    EXPECT_EQ(found.Count(), 0) << "the target is cleared";

    // A later build's record, with the remembered one copied over it as the program does.
    DProps later;
    later.Put("files", "1200");
    later.Put("drive.type", "3");
    DProps remembered;
    LookupFolder(table, "/srv/data", remembered);
    // CopyFrom lays the remembered values over the later record, so after storing, "files" reads
    // the first stored 1000 while "drive.type", known only to the later record, is added.
    later.CopyFrom(&remembered);
    StoreFolder(table, "/srv/data", later, false);
    LookupFolder(table, "/srv/data", found);
    EXPECT_EQ(found.GetString("files"), "1000");
    EXPECT_EQ(found.GetString("drive.type"), "3");

    DProps replacement;
    replacement.Put("files", "7");
    // With the last argument true the stored record is replaced whole: only the single "files"
    // entry of the replacement remains.
    StoreFolder(table, "/srv/data", replacement, true);
    LookupFolder(table, "/srv/data", found);
    EXPECT_EQ(found.Count(), 1);
}

// The text is left, top, right, bottom and state; width and height are right minus left and bottom
// minus top, so 100,50,1100,850 becomes a 1000 by 800 rectangle, and state 2 reads as kMaximised.
TEST(WindowPlacement, TextRoundTripsAndBadTextsAreRefused) {
    WindowPlacement placement;
    ASSERT_TRUE(ParsePlacement("100,50,1100,850,2", placement));
    EXPECT_EQ(placement.normal, QRect(100, 50, 1000, 800));
    EXPECT_EQ(placement.state, WindowPlacement::kMaximised);
    // FormatPlacement writes the same five fields back, reproducing the parsed text exactly.
    EXPECT_EQ(FormatPlacement(placement), "100,50,1100,850,2");
    // Spaces after the commas are accepted, and a negative left edge, as for a monitor left of the
    // primary one, is kept.
    ASSERT_TRUE(ParsePlacement("-1920, 0, -920, 700, 0", placement));
    EXPECT_EQ(placement.normal.left(), -1920);

    // Refused in turn: empty text, four and six fields, right before left, bottom equal to top,
    // state 3, letters, an empty last field and a number beyond the int range.
    for (const char* bad : {"", "1,2,3,4", "100,50,1100,850,2,7", "100,50,90,850,0", "100,50,1100,50,0",
                            "100,50,1100,850,3", "a,b,c,d,e", "100,50,1100,850,", "99999999999,0,1,1,0"})
        EXPECT_FALSE(ParsePlacement(bad, placement)) << bad;
}

TEST(WindowPlacement, OnlyRectanglesOnAnAvailableScreenAreUsed) {
    const std::vector<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    // The usable size is passed as a third argument; the 120 by 90 case below, smaller than 200 by
    // 150 in both directions, is refused.
    const QSize usable(200, 150);
    struct Case {
        QRect rect;
        bool fits;
    } cases[] = {
        {QRect(100, 100, 1000, 700), true},
        {QRect(2000, 100, 1000, 700), true},          // on the second monitor
        {QRect(1800, 10, 1000, 700), true},           // across both
        {QRect(-1500, 100, 1000, 700), false},        // a monitor that is gone
        {QRect(100, 1030, 1000, 700), false},         // only its bottom edge's strip would show
        {QRect(100, -500, 1000, 700), false},         // the title bar above every screen
        {QRect(100, 100, 120, 90), false},            // too small to be a real window
        {QRect(0, 0, 9000, 3000), false},             // larger than every screen together
    };
    // The rectangle's position is printed with a failure so the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(PlacementFitsScreens(c.rect, screens, usable), c.fits) << c.rect.x() << "," << c.rect.y();
    // With an empty screen list no rectangle fits.
    EXPECT_FALSE(PlacementFitsScreens(QRect(0, 0, 800, 600), {}, usable));
}

TEST(PaneLayout, WorkspaceSplitAndDraggedRatios) {
    // The left width is the rounded product minus one: 1000 × 0.38 = 380, giving 379.
    EXPECT_EQ(panelayout::LeftPaneWidth(1000, 0.38), 379);
    EXPECT_EQ(panelayout::LeftPaneWidth(1001, 0.5), 500);  // 500.5 rounds up, minus 1
    // The left pane takes the left width, a splitter 3 pixels wide follows at x 379, and the right
    // pane takes the rest from 382, 1000 − 382 = 618 wide.
    const panelayout::Split split = panelayout::SplitWorkspace(QRect(0, 0, 1000, 600), 0.38);
    EXPECT_EQ(split.first, QRect(0, 0, 379, 600));
    EXPECT_EQ(split.splitter, QRect(379, 0, 3, 600));
    EXPECT_EQ(split.second, QRect(382, 0, 618, 600));

    // DraggedRatio returns position over total when that share is accepted (100 of 1000 gives
    // 0.1), and otherwise the old ratio; 5 % and 90 % are refused, and a total of zero also keeps
    // the old ratio.
    EXPECT_DOUBLE_EQ(panelayout::DraggedRatio(50, 1000, 0.38), 0.38);  // 5 %: refused
    EXPECT_DOUBLE_EQ(panelayout::DraggedRatio(900, 1000, 0.38), 0.38);  // 90 %: refused
    EXPECT_DOUBLE_EQ(panelayout::DraggedRatio(100, 1000, 0.38), 0.1);
    EXPECT_DOUBLE_EQ(panelayout::DraggedRatio(500, 0, 0.38), 0.38);

    // With the second area hidden the first takes the whole rectangle and the second is empty.
    const panelayout::Split hidden = panelayout::SplitWorkArea(QRect(0, 0, 600, 400), 0.62, false);
    EXPECT_EQ(hidden.first, QRect(0, 0, 600, 400));
    EXPECT_TRUE(hidden.second.isEmpty());
    // Shown, the first width is 600 × 0.62 = 372 minus one, 371, and the second area ends on the
    // last column, 599.
    const panelayout::Split shown = panelayout::SplitWorkArea(QRect(0, 0, 600, 400), 0.62, true);
    EXPECT_EQ(shown.first.width(), 371);
    EXPECT_EQ(shown.second.right(), 599);
}

TEST(PaneLayout, HeaderControlsNeverOverlap) {
    const std::vector<int> buttons = {110, 40, 90, 90, 80, 80};
    struct Case {
        int width;
        int alignment;
    } cases[] = {{1280, 486}, {1280, 0}, {1280, 150}, {940, 360}, {940, 840}, {1280, 1150}, {700, 260}};
    for (const Case& c : cases) {
        // Across widths from 700 to 1280 and alignments from 0 to 1150, every layout must keep the
        // selector at least kMinSelectorWidth wide, end it before the first button, and leave the
        // buttons apart in their order.
        const panelayout::HeaderPlaces places = panelayout::LayoutHeader(c.width, 40, c.alignment, buttons, 30);
        const std::string where = std::to_string(c.width) + "/" + std::to_string(c.alignment);
        ASSERT_EQ(places.buttons.size(), buttons.size());
        EXPECT_GE(places.selector.width(), panelayout::kMinSelectorWidth) << where;
        EXPECT_LT(places.selector.right(), places.buttons.front().left()) << where;
        for (size_t i = 1; i < places.buttons.size(); ++i)
            EXPECT_LT(places.buttons[i - 1].right(), places.buttons[i].left()) << where;
    }
    // With room on the right, the buttons stand just after the alignment and the selector ends
    // just before it.
    const panelayout::HeaderPlaces aligned = panelayout::LayoutHeader(1280, 40, 486, buttons, 30);
    // With room to the right, the first button starts 4 pixels after alignment 486 and the
    // selector ends 5 pixels before it.
    EXPECT_EQ(aligned.buttons.front().left(), 490);
    EXPECT_EQ(aligned.selector.right(), 481);
    // Too little room: the buttons end inside the panel.
    const panelayout::HeaderPlaces squeezed = panelayout::LayoutHeader(1280, 40, 1150, buttons, 30);
    EXPECT_LE(squeezed.buttons.back().right(), 1280 - panelayout::kHeaderGap);
}

TEST(StatusSlots, TextsShowAfterTheirDelayAndGoAfterTheirDuration) {
    // Set takes slot, text, duration in seconds, delay in seconds and the current time in
    // milliseconds: "built" shows at once and is due to go at 1000 + 5000 = 6000.
    StatusSlots texts(2);
    texts.Set(0, "built", 5, 0, 1000);
    EXPECT_EQ(texts.Shown(0), "built");
    // A delay of 2 seconds holds "later" back until 1000 + 2000 = 3000.
    texts.Set(1, "later", 10, 2, 1000);
    EXPECT_EQ(texts.Shown(1), "");
    // Tick returns true only when a shown text changes: at 3000 "later" appears, at 5999 nothing
    // changes, at 6000 "built" goes.
    EXPECT_TRUE(texts.Tick(3000));
    EXPECT_EQ(texts.Shown(1), "later");
    EXPECT_FALSE(texts.Tick(5999));
    EXPECT_EQ(texts.Shown(0), "built");
    EXPECT_TRUE(texts.Tick(6000));
    EXPECT_EQ(texts.Shown(0), "");
    // "later" goes at 11000, which is its set time plus 10 seconds, so the duration counts from
    // the Set call, delay included.
    EXPECT_TRUE(texts.Tick(11000));
    EXPECT_EQ(texts.Shown(1), "");
    EXPECT_FALSE(texts.HasPending());

    texts.Set(0, "stays", 0, 0, 20000);  // below one second: never removed
    texts.Tick(99999999);
    EXPECT_EQ(texts.Shown(0), "stays");
    // Setting an empty text clears the slot at once, even one that is never removed by time.
    texts.Set(0, "", 0, 0, 20001);
    EXPECT_EQ(texts.Shown(0), "");
    // Slot 5 does not exist in a set of two: Set ignores it and Shown gives an empty text.
    texts.Set(5, "no such slot", 1, 0, 0);
    EXPECT_EQ(texts.Shown(5), "");
}
