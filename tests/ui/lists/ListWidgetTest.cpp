// DCList and DCTree on the offscreen platform: the owner protocol, selection and mouse
// rules, the header, the control bars and children on demand.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>

#include "QtTestApp.h"
#include "ui/DCIcon.h"
#include "ui/lists/DCImageList.h"
#include "ui/lists/DCList.h"
#include "ui/lists/DCListData.h"
#include "ui/lists/DCListBar.h"
#include "ui/lists/DCListView.h"
#include "ui/lists/DCMenu.h"
#include "ui/lists/DCTree.h"
#include "ui/lists/DCTreeBar.h"
#include "ui/lists/DCTreeView.h"
#include "ui/UiResources.h"

namespace {

// Registers the Qt test environment with gtest during static initialisation, so it exists before
// any test in this file runs; the pointer is kept only so the call happens at namespace scope.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

// Records every command; a handler per command name may answer and edit the list.
class Owner : public DPropsCommand {
public:
    using Handler = std::function<std::intptr_t(DProps&)>;
    // Every command is appended to calls before any handler runs, so Count and Last also see
    // commands that have no handler.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        std::string name(command);
        // A null props is still recorded, as an empty DProps, so it counts for Count and Last like
        // any other command.
        calls.push_back({name, props ? *props : DProps()});
        auto found = handlers.find(name);
        // Without a handler, or without props for the handler to edit, the owner answers 0.
        if (found == handlers.end() || !props) return 0;
        return found->second(*props);
    }
    // Counts recorded commands by exact name over the whole history; tests that need only later
    // calls save a count first or clear calls.
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& call : calls) count += call.first == name ? 1 : 0;
        return count;
    }
    // Scans from the newest call backwards and returns a pointer into calls; a later push_back or
    // calls.clear() can leave that pointer dangling, so tests read it right away.
    const DProps* Last(const std::string& name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    // Handlers are keyed by the full command name; a test can replace or erase one between steps
    // to change the owner's answers.
    std::map<std::string, Handler> handlers;
    std::vector<std::pair<std::string, DProps>> calls;
};

// Gives a row's vertical centre in viewport coordinates, less the scroll offset: with a row height
// of 20, no scrolling and row 3 it gives y = 60 + 10 - 0 = 70; x defaults to 30, inside the first
// column.
QPoint RowPoint(DCListView* view, int row, int x = 30) {
    return QPoint(x, row * view->RowHeight() + view->RowHeight() / 2 - view->verticalScrollBar()->value());
}

// Clicks inside the viewport, not the view, because the view's rows are drawn and hit-tested
// there.
void Click(DCListView* view, int row, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view->viewport(), button, modifiers, RowPoint(view, row));
}

// A right click as the window system delivers it: the press, then the context menu event.
void RightClick(DCListView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
    // The same point is used for the press and for the menu event, so the menu is opened for the
    // row that was just pressed.
    const QPoint point = RowPoint(view, row);
    QTest::mouseClick(view->viewport(), Qt::RightButton, modifiers, point);
    // QContextMenuEvent::Mouse marks the menu as opened by the mouse, and the modifiers are copied
    // so a Ctrl right click stays a Ctrl right click when the menu event arrives.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, point, view->viewport()->mapToGlobal(point), modifiers);
    QApplication::sendEvent(view->viewport(), &menu);
}

// Presses the left button on a header divider, drags it by dx and lets go.
void DragDivider(QHeaderView* header, int section, int dx) {
    QWidget* target = header->viewport();
    // The press lands on the last pixel of the section, which is where the header detects its
    // divider; a section at 0 with width 100 is grabbed at x = 99, mid-height.
    const QPoint start(header->sectionViewportPosition(section) + header->sectionSize(section) - 1, header->height() / 2);
    const QPoint end = start + QPoint(dx, 0);
    // The events are built and sent by hand, so the move carries LeftButton in its buttons state
    // and the header sees a drag in progress.
    QMouseEvent press(QEvent::MouseButtonPress, start, target->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent move(QEvent::MouseMove, end, target->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, target->mapToGlobal(end), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Pixels of the sort arrows' colour inside a header section.
int ArrowPixels(QHeaderView* header, int section) {
    // Grabs only the header's viewport, so section positions from sectionViewportPosition map
    // straight onto image pixels.
    QImage image = header->viewport()->grab().toImage();
    const int left = header->sectionViewportPosition(section);
    const int right = left + header->sectionSize(section);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
            QColor colour(image.pixel(x, y));
            // A pixel counts as arrow colour when each channel lies within 24 of the expected
            // value, which allows for anti-aliased edges.
            if (std::abs(colour.red() - 0x4A) < 24 && std::abs(colour.green() - 0x6F) < 24 && std::abs(colour.blue() - 0xA5) < 24)
                ++count;
        }
    return count;
}

// Each test gets a fresh 500 by 400 window, a recording Owner and a DCList; the list is hosted
// inside the window by Host or by the test itself.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(500, 400);
        window.show();
    }
    // Hands SetMenuRunner an empty runner, so a later test never reaches a lambda that captured
    // this test's locals.
    void TearDown() override { SetMenuRunner({}); }

    // An ordinary list of rows "r0".."r<n-1>" whose data values are 1-based row numbers.
    void Host(int style, int rows, const char* columns = "Name,Size", const char* widths = "1,80px") {
        // Settings must be in place before HostWindow, which reads them when it builds the view,
        // header and bars.
        list.Settings().PutLong("style", style);
        list.Settings().Put("columns", columns);
        list.Settings().Put("columns.width", widths);
        list.Settings().Put("columns.hints", "The name,The size");
        // ASSERT_TRUE inside a void helper returns only from Host; the calling test goes on unless
        // it checks for failure itself.
        ASSERT_TRUE(list.HostWindow(&window, "test.list", QRect(0, 0, 420, 300), &owner));
        for (int i = 0; i < rows; ++i) {
            DProps row;
            // Row i carries data i + 1, stored as a pointer-sized integer; row 2 therefore reports
            // data 3, which the selection test expects, and the sort handlers compare these
            // numbers.
            row.PutPointer("data", reinterpret_cast<void*>(static_cast<std::uintptr_t>(i + 1)));
            list.AddRow(i, 0, "r" + std::to_string(i), &row);
            // Column 1 holds (i * 37) % 11: rows 0, 1 and 2 get 0, 4 and 8, the values the export
            // test expects.
            list.AddRow(i, 1, std::to_string((i * 37) % 11), nullptr);
        }
    }

    QWidget window;
    Owner owner;
    // Declared after window and owner, so the list is destroyed before the owner it sends commands
    // to and before the window it is hosted in.
    DCList list;
};

}  // namespace

TEST_F(ListFixture, ClicksCtrlAndShiftSelectAndNotify) {
    Host(liststyle::kHeader, 8);
    DCListView* view = list.View();
    Click(view, 2);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{2}));
    ASSERT_NE(owner.Last("select"), nullptr);
    // The "select" notice carries the row index, the name given to HostWindow and the row's data
    // pointer.
    EXPECT_EQ(owner.Last("select")->GetInt("index"), 2);
    EXPECT_EQ(owner.Last("select")->GetString("from"), "test.list");
    EXPECT_EQ(owner.Last("select")->GetPointer("data"), reinterpret_cast<void*>(3));

    Click(view, 5, Qt::ControlModifier);
    // Ctrl adds row 5 and makes it the anchor; Shift then selects from 5 to 7 and replaces the
    // Ctrl selection, leaving the focus on 7.
    Click(view, 7, Qt::ShiftModifier);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(list.FocusedRow(), 7);

    // Right of "horz.size" is no row: the click empties the selection. (The columns fill the
    // width; a "horz.size" short of it stands for columns that end early.)
    list.Settings().PutLong("horz.size", view->width() - 40);
    const int selects = owner.Count("select");
    // The click lands 36 pixels past "horz.size" (width - 40 against width - 4), so it hits no
    // column and counts as empty space.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowPoint(view, 1, view->width() - 4));
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_EQ(owner.Count("select"), selects + 1);
    // A "select" sent for an empty selection has no "index" key at all; a missing key is the
    // owner's cue that nothing is selected.
    EXPECT_FALSE(owner.Last("select")->Has("index"));
    EXPECT_EQ(list.FocusedRow(), -1);

    // Below the last row is empty space as well.
    Click(view, 3);
    // Row 12 lies below the eighth and last row, so this point is also empty space.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowPoint(view, 12));
    EXPECT_EQ(list.SelectedCount(), 0);

    // A double click on a row reaches the owner as "action" with that row's index.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, RowPoint(view, 4));
    ASSERT_NE(owner.Last("action"), nullptr);
    EXPECT_EQ(owner.Last("action")->GetInt("index"), 4);
}

TEST_F(ListFixture, SingleSelectionKeepsTheRowOnEmptySpace) {
    Host(liststyle::kHeader | liststyle::kSingleSelection, 4);
    DCListView* view = list.View();
    Click(view, 1);
    // With single selection, Ctrl+click replaces the selection instead of adding to it, so only
    // row 3 is left.
    Click(view, 3, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{3}));
    const int selects = owner.Count("select");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowPoint(view, 10));
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{3}));
    // The select count is unchanged: in this mode a click on empty space neither clears the row
    // nor notifies the owner.
    EXPECT_EQ(owner.Count("select"), selects);
}

TEST_F(ListFixture, KeyboardMovesAndExtendsTheSelection) {
    Host(liststyle::kHeader, 50);
    DCListView* view = list.View();
    Click(view, 0);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{2}));
    EXPECT_EQ(owner.Last("select")->GetInt("index"), 2);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    // Shift+End extends from the anchor at row 2 to row 49, which is 48 rows.
    EXPECT_EQ(list.SelectedCount(), 48);
    // The focused row was scrolled into view.
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    auto [first, last] = view->VisibleRows();
    EXPECT_LE(first, 49);
    EXPECT_GE(last, 49);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0}));
    // Ctrl+A selects all 50 rows; Return then acts on the focused row 0, the one Home left, not on
    // the whole selection.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedCount(), 50);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(owner.Last("action")->GetInt("index"), 0);
}

TEST_F(ListFixture, RightClickWithCtrlAddsTheRowBeforeTheMenuOpens) {
    Host(liststyle::kHeader, 6);
    DCListView* view = list.View();
    std::vector<int> selectedWhenShown;
    int ownerCommand = 0;
    // The list reports lastID 0 and hands over a menu; AddMenuCommand returns the number the owner
    // later receives as "menuID".
    owner.handlers["context.menu.get"] = [&](DProps& props) {
        EXPECT_EQ(props.GetInt("lastID"), 0);
        EXPECT_NE(ContextMenuOf(props), nullptr);
        ownerCommand = AddMenuCommand(props, "Open");
        // A nonzero answer tells the list that the owner handled "context.menu.get".
        return std::intptr_t{1};
    };
    // The runner stands in for the menu's event loop: it records the selection as it is while the
    // menu is up and picks the first entry, so the test never blocks.
    SetMenuRunner([&](QMenu& menu, const QPoint&) {
        selectedWhenShown = list.SelectedRows();
        return menu.actions().value(0);
    });
    Click(view, 1);
    RightClick(view, 4, Qt::ControlModifier);
    // The Ctrl right click added row 4 to row 1 before the menu ran, so both are selected while it
    // is shown.
    EXPECT_EQ(selectedWhenShown, (std::vector<int>{1, 4}));
    ASSERT_NE(owner.Last("context.menu.process"), nullptr);
    EXPECT_EQ(owner.Last("context.menu.process")->GetInt("menuID"), ownerCommand);
    EXPECT_EQ(owner.Last("context.menu.process")->GetInt("index"), 4);
    // The "context.menu.process" notice carries the chosen command and the row, but no "hmenu"
    // key.
    EXPECT_FALSE(owner.Last("context.menu.process")->Has("hmenu"));

    // Without Ctrl a right click on another row selects only that row.
    RightClick(view, 2);
    EXPECT_EQ(selectedWhenShown, (std::vector<int>{2}));

    // An owner that adds nothing gets no menu.
    owner.handlers.erase("context.menu.get");
    selectedWhenShown.clear();
    const int processed = owner.Count("context.menu.process");
    RightClick(view, 3);
    EXPECT_TRUE(selectedWhenShown.empty());
    EXPECT_EQ(owner.Count("context.menu.process"), processed);
}

TEST_F(ListFixture, OwnerDataListAsksOnlyForTheRowsOnScreen) {
    // Owner data means the list keeps no cell texts and asks the owner for each row as it paints;
    // the control bar shows the row count and the current row's text.
    list.Settings().PutLong("style", liststyle::kHeader | liststyle::kOwnerData | liststyle::kControlBar);
    list.Settings().Put("columns", "Name,Size");
    list.Settings().Put("columns.width", "1,80px");
    ASSERT_TRUE(list.HostWindow(&window, "big.list", QRect(0, 0, 420, 300), &owner));
    // Cells come back as props keyed by column number in text, "0" and "1", filled in for the
    // requested "index".
    owner.handlers["item.data"] = [](DProps& props) {
        props.Put("0", "row " + std::to_string(props.GetInt("index")));
        props.Put("1", "1 KB");
        return std::intptr_t{1};
    };
    owner.handlers["ctrl.item.data"] = [](DProps& props) {
        props.Put("text", "/data/row " + std::to_string(props.GetInt("index")));
        return std::intptr_t{1};
    };
    // A million rows must cost nothing up front, since only the rows being painted are asked for.
    list.SetRowCount(1000000);
    EXPECT_EQ(list.Bar()->CountText(), "1000000");

    DCListView* view = list.View();
    // Clearing calls before the grab leaves only the commands that painting caused.
    owner.calls.clear();
    view->viewport()->grab();
    // A page of rows plus two, since a row cut off at the top and another at the bottom can both
    // be painted.
    const int visible = view->viewport()->height() / view->RowHeight() + 2;
    EXPECT_GT(owner.Count("item.data"), 0);
    EXPECT_LE(owner.Count("item.data"), visible);
    // Each painted row is asked for its data and its state, so the two counts match.
    EXPECT_EQ(owner.Count("item.data"), owner.Count("item.state"));

    // The last page, after selecting every row.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedCount(), 1000000);
    // Moving the focus to the last row sends "select" for it and asks "ctrl.item.data" for the
    // bar's current text.
    list.SelectRow(999999, true, true);
    EXPECT_EQ(owner.Last("select")->GetInt("index"), 999999);
    EXPECT_EQ(list.Bar()->CurrentText(), "/data/row 999999");
    owner.calls.clear();
    view->viewport()->grab();
    EXPECT_LE(owner.Count("item.data"), visible);
    // After scrolling to the end, the last row asked for is 999999, and "item.state" reports it
    // selected because Ctrl+A selected every row.
    EXPECT_EQ(owner.Last("item.data")->GetInt("index"), 999999);
    EXPECT_EQ(owner.Last("item.state")->GetInt("selected"), 1);

    // Deleting every row resets the bar to "-" and an empty current text, clears the focus and
    // disables saving, since there is nothing left to save.
    list.DeleteAllRows();
    EXPECT_EQ(list.Bar()->CountText(), "-");
    EXPECT_EQ(list.Bar()->CurrentText(), "");
    EXPECT_EQ(list.FocusedRow(), -1);
    EXPECT_FALSE(list.Bar()->SaveButton()->isEnabled());
}

TEST_F(ListFixture, HeaderArrowFollowsSortByAndAClickResorts) {
    // The owner keeps the sort state as a 1-based column with a sign for direction: 2 is the
    // second column ascending, -1 would be the first descending.
    int state = 2;  // the size column, ascending
    owner.handlers["sort.by"] = [&](DProps& props) {
        if (props.Has("column")) {
            const int column = props.GetInt("column");
            // A click on the sorted column flips the sign and a click on another column sorts it
            // ascending: from 2, a click on column 1 gives 1, and a second click gives -1.
            state = column == std::abs(state) ? -state : column;
        }
        // The same handler answers the list's plain query, without "column", with the current
        // state; the header draws its arrow from that answer.
        return static_cast<std::intptr_t>(state);
    };
    owner.handlers["sort"] = [&](DProps& props) {
        // The controls' convention: negative when data1 sorts first.
        const auto a = reinterpret_cast<std::intptr_t>(props.GetPointer("data1"));
        const auto b = reinterpret_cast<std::intptr_t>(props.GetPointer("data2"));
        // Compares the rows' data numbers, 1 to 5, and inverts the result when the state is
        // negative.
        const std::intptr_t result = a < b ? -1 : (a > b ? 1 : 0);
        return state < 0 ? -result : result;
    };
    Host(liststyle::kHeader | liststyle::kHeaderSorts, 5, "Name,Size", "1,120px");
    DCHeader* header = list.Header();
    ASSERT_NE(header, nullptr);
    // Only the sorted column, the second, shows an arrow at first; more than 4 arrow pixels are
    // taken as a drawn arrow.
    EXPECT_EQ(ArrowPixels(header, 0), 0);
    const int ascending = ArrowPixels(header, 1);
    EXPECT_GT(ascending, 4);

    Click(list.View(), 1);  // row "r1" is selected and follows the sort
    // x = 20 falls in the first section, which is wide because only the second column has a fixed
    // width of 120px.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(20, header->height() / 2));
    ASSERT_NE(owner.Last("sort.by"), nullptr);
    // The first click moved the sort to column 1, so the handler must have received "column" 1.
    EXPECT_EQ(state, 1);
    EXPECT_GT(ArrowPixels(header, 0), 4);
    EXPECT_EQ(ArrowPixels(header, 1), 0);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(20, header->height() / 2));
    EXPECT_EQ(state, -1);
    // A descending sort on data values 1 to 5 puts r4 at index 0 and r0 at index 4.
    EXPECT_EQ(list.CellText(0, 0), "r4");
    EXPECT_EQ(list.CellText(4, 0), "r0");
    // Row r1, data 2, keeps its selection and focus as it moves to index 3 in the order 5, 4, 3,
    // 2, 1.
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{3}));
    EXPECT_EQ(list.FocusedRow(), 3);

    HintText hint;
    // Five pixels into the second section the header hints with the second entry of
    // "columns.hints".
    ASSERT_TRUE(header->QueryHint(QPoint(header->sectionViewportPosition(1) + 5, 5), hint));
    EXPECT_EQ(hint.text, "The size");
}

TEST_F(ListFixture, UserResizeKeepsFixedWidthsAndTheUsersProportions) {
    list.Settings().PutLong("style", liststyle::kHeader);
    list.Settings().Put("columns", "Name,Location,Size,Files");
    // Plain numbers are proportional weights, "px" values are fixed widths: 420 - 80 - 70 leaves
    // 270 pixels, shared 40 to 60 as 108 and 162.
    list.Settings().Put("columns.width", "40,60,80px,70px");
    ASSERT_TRUE(list.HostWindow(&window, "dirs", QRect(0, 0, 420, 300), &owner));
    DCHeader* header = list.Header();
    const int available = 420;  // no rows, no scroll bar: the columns take the whole width
    std::vector<int> widths = header->Widths();
    EXPECT_EQ(widths[2], 80);
    // Within one pixel, allowing for rounding when the widths are laid out.
    EXPECT_NEAR(widths[3], 70, 1);
    EXPECT_NEAR(widths[0] * 1.5, widths[1], 1.5);
    EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], available);
    EXPECT_EQ(list.HorzSize(), available);

    const int firstBefore = widths[0];
    const int lastBefore = widths[3];
    // Drags the divider after the first column 30 pixels to the right.
    DragDivider(header, 0, 30);
    widths = header->Widths();
    EXPECT_EQ(widths[0], firstBefore + 30);
    // The total stays at the host width, so the 30 pixels come out of the last column: 70 becomes
    // 40.
    EXPECT_EQ(widths[3], lastBefore - 30);  // the last column gave way
    const std::string widthList = list.Settings().GetString("columns.width");
    // The saved list keeps proportional columns as bare numbers and fixed ones with "px", so the
    // last column is saved as a fixed width once it has been dragged.
    EXPECT_EQ(widthList, std::to_string(widths[0]) + "," + std::to_string(widths[1]) + ",80px," + std::to_string(widths[3]) + "px");

    // A wider host keeps the fixed widths and the proportions the user chose.
    const double ratio = static_cast<double>(widths[0]) / widths[1];
    // The extra width goes to the proportional columns in the ratio the drag left, while both
    // fixed columns keep their widths.
    list.Host()->resize(820, 300);
    std::vector<int> wider = header->Widths();
    EXPECT_EQ(wider[2], 80);
    EXPECT_NEAR(wider[3], widths[3], 1);
    EXPECT_NEAR(static_cast<double>(wider[0]) / wider[1], ratio, 0.02);
    EXPECT_EQ(wider[0] + wider[1] + wider[2] + wider[3], 820);

    // Narrower than the fixed columns: widths stay at 0, never below.
    list.Host()->resize(100, 300);
    // At 100 pixels the two fixed columns alone need more room than there is; the widths shrink
    // but none turns negative.
    for (int width : header->Widths()) EXPECT_GE(width, 0);
}

TEST_F(ListFixture, ControlBarCountsRowsAndSaves) {
    // The texts must be set before Host, which builds the control bar.
    list.SetTexts([] {
        DProps texts;
        texts.Put("list.ctrl.items", "Files:");
        return texts;
    }());
    Host(liststyle::kHeader | liststyle::kControlBar, 0);
    DCListBar* bar = list.Bar();
    ASSERT_NE(bar, nullptr);
    // With no rows the count shows "-" and the save button is disabled.
    EXPECT_EQ(bar->CountText(), "-");
    EXPECT_FALSE(bar->SaveButton()->isEnabled());
    DProps row;
    list.AddRow(0, 0, "only", &row);
    EXPECT_EQ(bar->CountText(), "1");
    EXPECT_TRUE(bar->SaveButton()->isEnabled());
    Click(list.View(), 0);
    // Without a "ctrl.item.data" handler the bar falls back to the focused row's first cell.
    EXPECT_EQ(bar->CurrentText(), "only");  // no "ctrl.item.data" answer: the first cell

    // Clicking save sends "ctrl.save" with the cursor position as "cursor.x" and "cursor.y".
    QTest::mouseClick(bar->SaveButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(owner.Last("ctrl.save"), nullptr);
    EXPECT_TRUE(owner.Last("ctrl.save")->Has("cursor.x"));
    EXPECT_TRUE(owner.Last("ctrl.save")->Has("cursor.y"));
}

TEST_F(ListFixture, ControlBarFitsATranslatedLabelAndASevenDigitCount) {
    list.SetTexts([] {
        DProps texts;
        texts.Put("list.ctrl.items", "Элементов:");
        return texts;
    }());
    Host(liststyle::kHeader | liststyle::kOwnerData | liststyle::kControlBar, 0);
    list.SetRowCount(1234567);
    DCListBar* bar = list.Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->CountText(), "1234567");

    // Each text has its whole width, and the slots follow each other without overlapping.
    const QFontMetrics metrics(NamedFont("normal"));
    const QRect label = bar->SlotRect(0, false);
    const QRect count = bar->SlotRect(0, true);
    const QRect current = bar->SlotRect(1, true);
    EXPECT_GE(label.width(), metrics.horizontalAdvance(QString::fromUtf8("Элементов:")));
    EXPECT_GE(count.width(), metrics.horizontalAdvance(QStringLiteral("1234567")));
    // Strictly less: the label ends before the count begins, and the count before the current
    // text.
    EXPECT_LT(label.right(), count.left());
    EXPECT_LT(count.right(), current.left());
    EXPECT_GT(current.width(), 0);

    // Up to six digits the count's slot keeps one width, so the current text stays put.
    list.SetRowCount(7);
    const int currentLeft = bar->SlotRect(1, true).left();
    // Counts of 7 and 123456 keep the current text at the same left edge; only a seventh digit
    // pushes it to the right, which is why currentLeft is at most current.left().
    list.SetRowCount(123456);
    EXPECT_EQ(bar->SlotRect(1, true).left(), currentLeft);
    EXPECT_LE(currentLeft, current.left());
}

TEST_F(ListFixture, ColumnsAndHeaderFillTheWidthWithAndWithoutAScrollBar) {
    Host(liststyle::kHeader, 3, "Name,Size", "1,80px");
    DCListView* view = list.View();
    DCHeader* header = list.Header();
    const auto sum = [](const std::vector<int>& widths) { return std::accumulate(widths.begin(), widths.end(), 0); };
    // Pixel just inside the right edge of a selected row: its fill, never a blank strip.
    const auto rightEdgeOfRow = [&](int row) {
        // Reads a pixel two in from the viewport's right edge at the row's centre line, where a
        // column that ends short would leave unfilled space.
        const QImage image = view->viewport()->grab().toImage();
        return QColor(image.pixel(image.width() - 2, RowPoint(view, row).y()));
    };
    const QColor selected(0xC2, 0xDC, 0xFC);
    // Processes pending events so the layout and column widths settle before they are measured.
    QApplication::processEvents();
    EXPECT_EQ(list.HorzSize(), 420);
    EXPECT_EQ(sum(header->Widths()), 420);
    EXPECT_EQ(view->viewport()->width(), 420);
    list.SelectRow(0, false, false);
    EXPECT_EQ(rightEdgeOfRow(0), selected);

    // Enough rows to overflow 300 pixels, so the vertical scroll bar appears once events are
    // processed.
    for (int i = 3; i < 200; ++i) list.AddRow(i, 0, "more");
    QApplication::processEvents();  // the scroll bar comes
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->viewport()->width(), 420 - view->verticalScrollBar()->width());
    EXPECT_EQ(list.HorzSize(), view->viewport()->width());  // the columns end where the rows do
    EXPECT_EQ(sum(header->Widths()), 420);                  // and the header reaches over the bar
    // The header's last section also covers the scroll bar, so it is the bar's width wider, while
    // the list's own column width stays 80.
    EXPECT_EQ(header->Widths()[1], 80 + view->verticalScrollBar()->width());
    EXPECT_EQ(list.ColumnWidths()[1], 80);
    // The last title stays above its column, right-aligned with the numbers under it.
    const QRect lastSection(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height());
    // The title's right edge lies inside the columns and within 8 pixels of their end, so it lines
    // up with the cells under it and not with the scroll bar.
    EXPECT_LT(header->TitleRect(lastSection, 1).right(), list.HorzSize());
    EXPECT_GT(header->TitleRect(lastSection, 1).right(), list.HorzSize() - 8);
    // A maximum of 0 means the columns fit the viewport and no horizontal scrolling is possible.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(rightEdgeOfRow(0), selected);

    // With the rows gone the scroll bar disappears and the columns take the full 420 again.
    list.DeleteAllRows();
    QApplication::processEvents();  // and goes again
    EXPECT_EQ(list.HorzSize(), 420);
    EXPECT_EQ(sum(header->Widths()), 420);
}

TEST_F(ListFixture, TitlesOfRightAlignedColumnsAreRightAlignedAndClearOfTheArrow) {
    // Sorting on the second column from the start, so its section draws an arrow next to the
    // title.
    owner.handlers["sort.by"] = [](DProps&) { return std::intptr_t{2}; };
    Host(liststyle::kHeader | liststyle::kHeaderSorts, 3, "Name,Size", "1,120px");
    DCHeader* header = list.Header();
    EXPECT_EQ(header->Alignment(0), 0);
    // Alignment 0 is left and 2 is right; the second column is right-aligned, and its title with
    // it.
    EXPECT_EQ(header->Alignment(1), 2);  // numbers are right-aligned, and so is their title

    // The title's letters sit in the right half of the section, all of them left of the arrow.
    const QImage image = header->viewport()->grab().toImage();
    const int left = header->sectionViewportPosition(1);
    const int right = left + header->sectionSize(1);
    int textRight = -1;
    int arrowLeft = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x) {
            const QColor colour(image.pixel(x, y));
            const bool arrow = std::abs(colour.red() - 0x4A) < 24 && std::abs(colour.green() - 0x6F) < 24 && std::abs(colour.blue() - 0xA5) < 24;
            // Dark pixels that are not arrow colour are taken as letters; rows near the top and
            // bottom edges are skipped so the section's border is not taken for text.
            const bool letter = !arrow && colour.lightness() < 110;
            if (arrow) arrowLeft = std::min(arrowLeft, x);
            if (letter && y > 2 && y < image.height() - 3) textRight = std::max(textRight, x);
        }
    ASSERT_GT(textRight, 0);
    ASSERT_LT(arrowLeft, right);
    // The title's rightmost letter is past the section's middle, and it also lies left of the
    // arrow's leftmost pixel.
    EXPECT_GT(textRight, left + header->sectionSize(1) / 2);
    EXPECT_LT(textRight, arrowLeft);

    // "columns.alignment" sets the titles as it sets the cells.
    DCList aligned;
    aligned.Settings().PutLong("style", liststyle::kHeader);
    aligned.Settings().Put("columns", "A,B,C");
    // Two entries for three columns: the first is right-aligned (2), the second uses 1, and the
    // third has none.
    aligned.Settings().Put("columns.alignment", "2,1");
    ASSERT_TRUE(aligned.HostWindow(&window, "aligned", QRect(0, 0, 300, 100), &owner));
    EXPECT_EQ(aligned.Header()->Alignment(0), 2);
    EXPECT_EQ(aligned.Header()->Alignment(1), 1);
    EXPECT_EQ(aligned.Header()->Alignment(2), 0);  // a missing entry is left-aligned
}

TEST(HiddenPage, RowSelectedBeforeTheFirstShowLandsWhereAShownViewPutsIt) {
    // A view on a tab that is not shown yet: its row or item is selected before it has a size.
    struct Views {
        QWidget window;
        DCList list;
        DCTree tree;
        std::vector<DCTreeItem> items;
        // Both views are hosted and filled in the constructor, but the window is shown by the
        // caller, either before or after Select.
        Views() {
            window.resize(900, 400);
            list.Settings().PutLong("style", liststyle::kHeader);
            list.Settings().Put("columns", "Name,Size");
            // A null owner: these views never send commands anywhere, they only lay themselves
            // out.
            list.HostWindow(&window, "list", QRect(0, 0, 420, 300), nullptr);
            for (int i = 0; i < 500; ++i) list.AddRow(i, 0, "row " + std::to_string(i));
            tree.Settings().PutLong("style", treestyle::kHeader);
            tree.Settings().Put("columns", "Folders,Size");
            tree.HostWindow(&window, "tree", QRect(440, 0, 420, 300), nullptr);
            for (int i = 0; i < 500; ++i) items.push_back(tree.InsertItem(nullptr, "item " + std::to_string(i), nullptr));
        }
        void Select() {
            list.SelectRow(300, true, false);
            tree.SelectItem(items[300], true, false);
        }
    };
    // The reference: shown and laid out first, then selected, so each view scrolls with its real
    // size.
    Views shown;
    shown.window.show();
    QApplication::processEvents();
    shown.Select();
    QApplication::processEvents();

    // Selected before the window is shown, so the views have no size yet when the row is chosen;
    // the scroll positions must still come out as in the reference.
    Views hidden;
    hidden.Select();
    hidden.window.show();
    QApplication::processEvents();

    EXPECT_EQ(hidden.list.View()->verticalScrollBar()->value(), shown.list.View()->verticalScrollBar()->value());
    EXPECT_TRUE(hidden.list.View()->viewport()->rect().contains(hidden.list.View()->RowRect(300)));
    EXPECT_EQ(hidden.tree.View()->verticalScrollBar()->value(), shown.tree.View()->verticalScrollBar()->value());
    // Once shown, the tree's columns end where its viewport does, at the scroll bar that 500 items
    // bring.
    EXPECT_EQ(hidden.tree.HorzSize(), hidden.tree.View()->viewport()->width());  // the tree's columns end at its bar
    const QRect itemRect = hidden.tree.View()->visualRect(hidden.tree.Model()->IndexOf(hidden.items[300]));
    EXPECT_TRUE(hidden.tree.View()->viewport()->rect().contains(itemRect));
}

TEST_F(ListFixture, CheckBoxOfASelectedRowChecksEverySelectedRow) {
    Host(liststyle::kHeader | liststyle::kCheckBoxes, 5);
    DCListView* view = list.View();
    Click(view, 1);
    Click(view, 3, Qt::ControlModifier);
    // x = 4 is the check box at the left edge of row 3; as row 3 is selected, every selected row
    // is checked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowPoint(view, 3, 4));
    EXPECT_TRUE(list.IsRowChecked(1));
    EXPECT_TRUE(list.IsRowChecked(3));
    EXPECT_FALSE(list.IsRowChecked(2));
    // Row 0 is not selected, so its check box changes only row 0, and row 1 stays checked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, RowPoint(view, 0, 4));
    EXPECT_TRUE(list.IsRowChecked(0));
    EXPECT_TRUE(list.IsRowChecked(1));  // row 0 was not selected: only it changed
}

TEST_F(ListFixture, RowHintsComeFromTheOwner) {
    Host(liststyle::kHeader, 3);
    owner.handlers["hint.info"] = [](DProps& props) {
        // The owner reads "index" and "column" as strings, so row 1 in the last column gives
        // "/home/r1 col 1".
        props.Put("text", "/home/r" + props.GetString("index") + " col " + props.GetString("column"));
        return std::intptr_t{1};
    };
    DCListView* view = list.View();
    HintText hint;
    // RowPoint gives viewport coordinates and QueryHint takes the view's own, so the point is
    // mapped; HorzSize() - 5 falls in the last column.
    const QPoint inView = view->viewport()->mapTo(view, RowPoint(view, 1, list.HorzSize() - 5));
    ASSERT_TRUE(view->QueryHint(inView, hint));
    EXPECT_EQ(hint.text, "/home/r1 col 1");
    // Row 7 does not exist in a three-row list, so there is no hint.
    EXPECT_FALSE(view->QueryHint(view->viewport()->mapTo(view, RowPoint(view, 7)), hint));  // no row there
    owner.handlers.erase("hint.info");
    EXPECT_FALSE(view->QueryHint(inView, hint));  // no answer, no hint
}

namespace {

// The row record kept by DCListData; the one value is what the store sorts on.
struct Entry : DCItemData {
    explicit Entry(int value) : value(value) {}
    int value;
};

// A dialog's list: rows in a DCListData sorted on the store's thread; "wait" shows the wait
// cursor and, when the order is in place, the rows.
class StoreView : public Owner {
public:
    explicit StoreView(DCList& list) : list_(list) {
        // "wait" with mode 1 starts the wait and any other mode ends it; the cursor is checked
        // while the wait is on, since it is gone by the time the test checks again.
        handlers["wait"] = [this](DProps& props) {
            const bool on = props.GetInt("mode") == 1;
            list_.ShowWait(on);
            if (on) cursorShown = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            else list_.SetRowCount(store.RowCount());
            return std::intptr_t{1};
        };
        handlers["item.data"] = [this](DProps& props) {
            // Rows are read through RowAt with 1 as the second argument, the same argument the
            // test uses to check the ascending order, and a missing entry shows as "?".
            auto* entry = static_cast<Entry*>(store.RowAt(props.GetInt("index"), 1));
            props.Put("0", entry ? std::to_string(entry->value) : "?");
            return std::intptr_t{1};
        };
    }
    // "sort" comes from the store's thread: answered here, never recorded.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        // Every other command goes through Owner, so it is recorded and its handler runs.
        if (command != "sort") return Owner::OnCommand(command, props);
        auto* a = static_cast<Entry*>(props->GetPointer("data1"));
        auto* b = static_cast<Entry*>(props->GetPointer("data2"));
        // Skips Owner::OnCommand, so the calls vector that the test reads is written only on the
        // interface thread.
        return a->value < b->value;
    }
    // Built with this StoreView as its command owner; handlers are filled in by the constructor
    // before any sort starts.
    DCListData store{this, 1, "dialog.data"};
    bool cursorShown = false;

private:
    DCList& list_;
};

}  // namespace

TEST_F(ListFixture, RowStoreSortsOffTheInterfaceThreadAndHandsTheOrderBack) {
    list.Settings().PutLong("style", liststyle::kHeader | liststyle::kOwnerData);
    list.Settings().Put("columns", "Value");
    StoreView view(list);
    ASSERT_TRUE(list.HostWindow(&window, "dialog.list", QRect(0, 0, 300, 200), &view));
    // Without a poster the store would have no way to hand its "wait" notices back to the list's
    // thread.
    view.store.SetInterfacePoster(InterfaceThreadPoster(&list));
    // 7919 shares no factor with 20000, so the values are a shuffle of 0 to 19999: i = 0 gives 0,
    // i = 1 gives 7919.
    for (int i = 0; i < 20000; ++i) view.store.AddRow(std::make_unique<Entry>((i * 7919) % 20000));
    view.store.SetSortState(1);
    ASSERT_TRUE(view.store.SortInBackground());
    // Polls for at most 2000 rounds of 5 ms, about ten seconds, until both "wait" notices have
    // arrived and the store's thread is done.
    for (int i = 0; i < 2000 && (view.Count("wait") < 2 || view.store.IsRunning()); ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
    // Exactly two notices: the one that turned the wait on and the one that turned it off.
    ASSERT_EQ(view.Count("wait"), 2);
    EXPECT_TRUE(view.cursorShown);
    // The wait cursor was shown during the sort and removed after it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(list.RowCount(), 20000);
    // An owner-data list stores no texts, so CellText is empty even though the row is painted.
    EXPECT_EQ(list.CellText(0, 0), "");  // owner-data texts come from the owner's cells
    view.calls.clear();
    list.View()->viewport()->grab();
    ASSERT_NE(view.Last("item.data"), nullptr);
    EXPECT_EQ(static_cast<Entry*>(view.store.RowAt(0, 1))->value, 0);
    // Ascending and descending reads of row 0 give the smallest and largest values, 0 and 19999.
    EXPECT_EQ(static_cast<Entry*>(view.store.RowAt(0, -1))->value, 19999);
}

TEST(ImageList, ImagesTakeTheFirstSize) {
    DCImageList images;
    // An empty pixmap is refused with -1, so it does not fix the image size.
    EXPECT_EQ(images.Add(QPixmap()), -1);
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QPixmap big(32, 20);
    big.fill(Qt::blue);
    EXPECT_EQ(images.Add(small), 0);
    EXPECT_EQ(images.Add(big), 1);
    // The first image added fixes the size at 16 by 16, and later images follow it.
    EXPECT_EQ(images.ImageSize(), QSize(16, 16));
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        // The 32 by 20 image is drawn at 16 by 16: (15, 15) is blue and (17, 17) still white.
        images.Draw(painter, 1, QPoint(0, 0));
        // Indexes 2 and -1 are outside the two images, so nothing is drawn at (20, 20) and (25,
        // 25) stays white.
        images.Draw(painter, 2, QPoint(20, 20));   // out of range: nothing
        images.Draw(painter, -1, QPoint(20, 20));
    }
    EXPECT_EQ(QColor(canvas.pixel(15, 15)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.pixel(17, 17)), QColor(Qt::white));
    EXPECT_EQ(QColor(canvas.pixel(25, 25)), QColor(Qt::white));
    images.Clear();
    EXPECT_EQ(images.Count(), 0);
}

TEST_F(ListFixture, ExportsRowsAsShown) {
    Host(liststyle::kHeader, 3);
    DProps settings;
    settings.Put("title", "T");
    // Lines end in CRLF, "#" opens the title and the header line, and cells are joined by "|",
    // e.g. row 1 gives "r1|4".
    EXPECT_EQ(list.GetText(&settings), "#T\r\n#Name|Size\r\nr0|0\r\nr1|4\r\nr2|8\r\n");
    // After Reset the list has no window, and the export is empty.
    list.Reset();
    EXPECT_EQ(list.GetText(&settings), "");  // no window, nothing to write
}

namespace {

struct Folder {
    std::string name;
    std::vector<Folder> children;
};

// A tree owner over Folder records: labels, children on demand, sorting by name.
class TreeOwner : public Owner {
public:
    // The handlers capture this, so the TreeOwner must outlive every tree command that reaches
    // them.
    TreeOwner(DCTree& tree, const Folder& root) : tree_(tree), root_(root) {
        handlers["item.expand"] = [this](DProps& props) {
            auto* folder = static_cast<const Folder*>(props.GetPointer("data"));
            // The item pointer from the props is used as the DCTreeItem handle itself, so new
            // children go under the item being expanded.
            auto* item = static_cast<DCTreeItem>(props.GetPointer("item"));
            for (const Folder& child : folder->children)
                tree_.InsertItem(item, child.name, const_cast<Folder*>(&child), -1, !child.children.empty());
            return std::intptr_t{1};
        };
        handlers["sort"] = [](DProps& props) {
            auto* a = static_cast<const Folder*>(props.GetPointer("data1"));
            auto* b = static_cast<const Folder*>(props.GetPointer("data2"));
            // string::compare gives negative, zero or positive, the same convention as the list's
            // "sort" handler.
            return static_cast<std::intptr_t>(a->name.compare(b->name));
        };
    }
    // The tree keeps a non-const data pointer, so the const record is cast here and cast back to
    // const in the handlers.
    DCTreeItem InsertRoot() { return tree_.InsertItem(nullptr, root_.name, const_cast<Folder*>(&root_), -1, true); }
    // Inserts the whole subtree at once (trees without children on demand).
    void InsertAll(DCTreeItem parent, const Folder& folder) {
        // Depth first: each child is inserted and then filled at once, in the folders' own order,
        // with no sorting.
        for (const Folder& child : folder.children)
            InsertAll(tree_.InsertItem(parent, child.name, const_cast<Folder*>(&child)), child);
    }

private:
    DCTree& tree_;
    const Folder& root_;
};

Folder SampleTree() {
    // Three levels below "/.": zeta holds z2 then z1, alpha holds a1 with "deep" under it, and mid
    // is a leaf; the unsorted order is zeta, alpha, mid.
    return {"/.", {{"zeta", {{"z2", {}}, {"z1", {}}}}, {"alpha", {{"a1", {{"deep", {}}}}}}, {"mid", {}}}};
}

std::vector<std::string> Labels(const DCTree& tree, DCTreeItem parent) {
    std::vector<std::string> labels;
    // Lists only the direct children of parent, in the tree's current order.
    for (DCTreeItem item : tree.ChildItems(parent)) labels.push_back(tree.ItemLabel(item));
    return labels;
}

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(500, 400);
        window.show();
    }
    void TearDown() override { SetMenuRunner({}); }
    void Host(int style) {
        tree.Settings().PutLong("style", style);
        tree.Settings().Put("columns", "Folders,Size,Time");
        tree.Settings().Put("columns.width", "100,80px,90px");
        ASSERT_TRUE(tree.HostWindow(&window, "folders.tree", QRect(0, 0, 420, 300), &owner));
    }

    QWidget window;
    // Declared before tree and owner, so it exists when owner takes its reference; the tree holds
    // pointers into its children, so it must stay unchanged.
    Folder root = SampleTree();
    DCTree tree;
    // Declared after tree and root, so both references are valid when it is built.
    TreeOwner owner{tree, root};
};

}  // namespace

TEST_F(TreeFixture, ChildrenOnDemandAreAskedForAgainAfterACollapse) {
    Host(treestyle::kHeader | treestyle::kChildrenOnDemand | treestyle::kControlBar);
    DCTreeItem top = owner.InsertRoot();
    // With children on demand, nothing is inserted under the root until it is expanded.
    EXPECT_TRUE(tree.ChildItems(top).empty());

    tree.ExpandItem(top, DCExpand::Expand);
    EXPECT_EQ(owner.Count("item.expand"), 1);
    EXPECT_EQ(owner.Last("item.expand")->GetPointer("item"), top);
    // The children are inserted as zeta, alpha, mid and come back sorted by name.
    EXPECT_EQ(Labels(tree, top), (std::vector<std::string>{"alpha", "mid", "zeta"}));  // sorted once expanded
    EXPECT_TRUE(tree.IsExpanded(top));

    // The tree's own expand (a click on the button, the keyboard) asks the same way.
    DCTreeItem zeta = tree.FindChild(top, &root.children[0]);
    ASSERT_NE(zeta, nullptr);
    // Expanding through the view, not through ExpandItem, still sends "item.expand".
    tree.View()->expand(tree.Model()->IndexOf(zeta));
    EXPECT_EQ(owner.Count("item.expand"), 2);
    EXPECT_EQ(Labels(tree, zeta), (std::vector<std::string>{"z1", "z2"}));

    // After the sort z1 comes before z2, so index 0 is z1.
    DCTreeItem z1 = tree.ChildItems(zeta)[0];
    tree.SelectItem(z1, true, false);
    tree.ExpandItem(zeta, DCExpand::Collapse);
    // Under children on demand, collapsing deletes the children, so they are asked for again on
    // the next expand.
    EXPECT_TRUE(tree.ChildItems(zeta).empty());
    EXPECT_FALSE(tree.IsItem(z1));           // its handle is recognised as gone
    EXPECT_EQ(tree.SelectedItem(), zeta);    // the selection moved up to the collapsed item
    // Inserting under a deleted handle returns null.
    EXPECT_EQ(tree.InsertItem(z1, "x", nullptr), nullptr);

    tree.ExpandItem(zeta, DCExpand::Toggle);
    // Toggle expands the collapsed zeta, so the owner is asked a third time and the same children
    // come back.
    EXPECT_EQ(owner.Count("item.expand"), 3);
    EXPECT_EQ(Labels(tree, zeta), (std::vector<std::string>{"z1", "z2"}));

    // No built-in menu entries under children on demand.
    std::vector<QString> entries;
    owner.handlers["context.menu.get"] = [&](DProps& props) {
        // The tree reports lastID 100, so the owner's first entry is numbered 101.
        EXPECT_EQ(props.GetInt("lastID"), 100);
        for (QAction* action : ContextMenuOf(props)->actions()) entries.push_back(action->text());
        return std::intptr_t{1};
    };
    tree.ShowContextMenu(zeta, QPoint(0, 0));
    EXPECT_TRUE(entries.empty());
}

TEST_F(TreeFixture, BuiltInMenuExpandsAndCollapsesAndOwnerCommandsComeBack) {
    Host(treestyle::kHeader);
    DCTreeItem top = owner.InsertRoot();
    owner.InsertAll(top, root);
    tree.SortTree(nullptr, true);
    EXPECT_EQ(Labels(tree, top), (std::vector<std::string>{"alpha", "mid", "zeta"}));
    DCTreeItem alpha = tree.ChildItems(top)[0];
    DCTreeItem a1 = tree.ChildItems(alpha)[0];

    int ownerCommand = 0;
    owner.handlers["context.menu.get"] = [&](DProps& props) {
        ownerCommand = AddMenuCommand(props, "Open");
        return std::intptr_t{1};
    };
    // Built-in menu entries are numbered by DCExpand values, so the runner finds them the same way
    // it finds the owner's entries.
    int choose = static_cast<int>(DCExpand::ExpandAll);
    SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        std::vector<QAction*> all;
        // Entries inside submenus are gathered one level deep, next to the top-level ones.
        for (QAction* action : menu.actions()) {
            if (action->menu())
                for (QAction* inner : action->menu()->actions()) all.push_back(inner);
            else
                all.push_back(action);
        }
        for (QAction* action : all)
            if (MenuCommandOf(action) == choose) return action;
        // Returning null means the menu closed with no choice.
        return nullptr;
    });

    tree.ShowContextMenu(top, QPoint(0, 0));
    // The owner's "Open" got 101, one above lastID.
    EXPECT_EQ(ownerCommand, 101);
    EXPECT_TRUE(tree.IsExpanded(top));
    EXPECT_TRUE(tree.IsExpanded(alpha));
    EXPECT_TRUE(tree.IsExpanded(a1));
    // The menu leaves the item it was opened on selected.
    EXPECT_EQ(tree.SelectedItem(), top);

    tree.SelectItem(a1, true, false);
    tree.ExpandItem(alpha, DCExpand::Collapse);
    EXPECT_EQ(tree.SelectedItem(), alpha);  // the selection left the closed branch
    // Without children on demand, collapsing keeps the children; only the selection moves up to
    // alpha.
    EXPECT_EQ(tree.ChildItems(alpha).size(), 1u);  // without children on demand they stay
    tree.ExpandItem(nullptr, DCExpand::ExpandAll);

    choose = static_cast<int>(DCExpand::CollapseChildren);
    tree.ShowContextMenu(top, QPoint(0, 0));
    // CollapseChildren leaves the item itself open and closes everything beneath it.
    EXPECT_TRUE(tree.IsExpanded(top));
    EXPECT_FALSE(tree.IsExpanded(alpha));
    EXPECT_FALSE(tree.IsExpanded(a1));

    choose = 101;
    tree.ShowContextMenu(alpha, QPoint(0, 0));
    ASSERT_NE(owner.Last("context.menu.process"), nullptr);
    EXPECT_EQ(owner.Last("context.menu.process")->GetInt("menuID"), 101);
    // Choosing the owner's entry sends "context.menu.process" with its number and the item the
    // menu was opened on.
    EXPECT_EQ(owner.Last("context.menu.process")->GetPointer("item"), alpha);

    // A leaf gets only the owner's entries.
    choose = 0;
    std::vector<QAction*> leafEntries;
    SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions()) leafEntries.push_back(action);
        return nullptr;
    });
    // Index 1 under the sorted root is "mid", which has no children, so the menu has no expand or
    // collapse entries.
    tree.ShowContextMenu(tree.ChildItems(top)[1], QPoint(0, 0));
    ASSERT_EQ(leafEntries.size(), 1u);
    EXPECT_EQ(MenuCommandOf(leafEntries[0]), 101);
}

TEST_F(TreeFixture, SelectionNotifiesAndTheBreadcrumbLeadsBack) {
    Host(treestyle::kHeader | treestyle::kControlBar);
    DCTreeItem top = owner.InsertRoot();
    owner.InsertAll(top, root);
    // No sort here, so insertion order holds: zeta first, and z2 first under it.
    DCTreeItem zeta = tree.ChildItems(top)[0];
    DCTreeItem z2 = tree.ChildItems(zeta)[0];
    ASSERT_TRUE(tree.SelectItem(z2, true, false));
    ASSERT_NE(owner.Last("select"), nullptr);
    EXPECT_EQ(owner.Last("select")->GetPointer("item"), z2);
    EXPECT_EQ(owner.Last("select")->GetPointer("data"), &root.children[0].children[0]);
    // Selecting a hidden item opens its parents so that it can be seen.
    EXPECT_TRUE(tree.IsExpanded(zeta));

    DCTreeBar* bar = tree.Bar();
    ASSERT_NE(bar, nullptr);
    const auto& elements = bar->Elements();
    // The path "/.", "zeta", "z2" fills the even positions among the five elements.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[0].text, "/.");
    EXPECT_EQ(elements[2].text, "zeta");
    EXPECT_EQ(elements[4].text, "z2");
    EXPECT_TRUE(bar->SaveButton()->isEnabled());

    // Clicks two pixels into the breadcrumb element for zeta, which selects that item.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(elements[2].left + 2, bar->height() / 2));
    EXPECT_EQ(tree.SelectedItem(), zeta);
    EXPECT_EQ(owner.Last("select")->GetPointer("item"), zeta);

    // A click right of "horz.size" selects nothing; within the columns, right of the label, it
    // does. (The columns fill the width; a "horz.size" short of it stands for columns that end
    // early.)
    DCTreeView* view = tree.View();
    // As in the list test, "horz.size" stops 40 pixels short of the viewport's width, so the
    // rightmost pixels lie outside the columns.
    tree.Settings().PutLong("horz.size", view->viewport()->width() - 40);
    const QRect topRow = view->visualRect(tree.Model()->IndexOf(top));
    // Unlike the list, the tree keeps its selection after a click outside the columns: zeta stays
    // selected.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(view->viewport()->width() - 3, topRow.center().y()));
    EXPECT_EQ(tree.SelectedItem(), zeta);
    // Twenty pixels inside "horz.size" lies right of the label but within the columns, so the root
    // is selected.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(tree.HorzSize() - 20, topRow.center().y()));
    EXPECT_EQ(tree.SelectedItem(), top);

    // Double-click toggles.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(tree.HorzSize() - 20, topRow.center().y()));
    EXPECT_FALSE(tree.IsExpanded(top));

    // Deleting everything empties the breadcrumb and disables saving.
    tree.DeleteAll();
    EXPECT_FALSE(bar->SaveButton()->isEnabled());
    EXPECT_TRUE(bar->Elements().empty());
}

namespace {

// Counts exact colour matches in area, clipped to the image, so an area that runs past the edge is
// safe to pass.
int CountColour(const QImage& image, const QRect& area, QColor colour) {
    int count = 0;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(TreeFixture, RowsShowSizeBarsSectionsAndOwnerLabels) {
    // Colours are set before Host so the tree paints with them, and the test can then look for
    // these exact colours in the screenshot.
    tree.Settings().Put("color.rbar", "#102030");
    tree.Settings().Put("color.section", "#A0B0C0");
    tree.Settings().Put("font.tree", "normal");
    Host(treestyle::kHeader | treestyle::kSizeBars | treestyle::kRowTypes | treestyle::kGridLines);
    DCTreeItem top = owner.InsertRoot();
    owner.InsertAll(top, root);
    owner.handlers["item.display"] = [](DProps& props) {
        auto* folder = static_cast<const Folder*>(props.GetPointer("data"));
        if (folder->name != "mid") return std::intptr_t{0};
        props.Put("text", "middle");
        return std::intptr_t{1};
    };
    owner.handlers["item.data"] = [](DProps& props) {
        // Every item reports a half-full size bar, "50".
        props.Put("rbar.fill", "50");
        return std::intptr_t{1};
    };
    owner.handlers["item.type"] = [](DProps& props) {
        auto* folder = static_cast<const Folder*>(props.GetPointer("data"));
        // alpha is typed 2, which the test expects to be painted as a section row in
        // "color.section"; 0 leaves the others as ordinary rows.
        return static_cast<std::intptr_t>(folder->name == "alpha" ? 2 : 0);
    };
    tree.ExpandItem(top, DCExpand::Expand);
    DCTreeView* view = tree.View();
    // One screenshot after the expand; every row check below reads this same image.
    const QImage shot = view->viewport()->grab().toImage();
    auto rowOf = [&](DCTreeItem item) {
        QRect rect = view->visualRect(tree.Model()->IndexOf(item));
        // A whole row across the viewport, not just the item's cell, so size bars in later columns
        // are counted too.
        return QRect(0, rect.top(), view->viewport()->width(), rect.height());
    };
    DCTreeItem zeta = tree.ChildItems(top)[0];
    DCTreeItem alpha = tree.ChildItems(top)[1];
    DCTreeItem mid = tree.ChildItems(top)[2];
    const QColor bar(0x10, 0x20, 0x30);
    // A collapsed row: a bar half filled, 15 of 30 pixels, whose first pixel the raised
    // edge around the bar covers.
    const QRect zetaRow = rowOf(zeta);
    // A single line through the row centre: half of a 30-pixel bar is 15, and the raised edge
    // covers one, leaving 14.
    EXPECT_EQ(CountColour(shot, QRect(0, zetaRow.center().y(), zetaRow.width(), 1), bar), 14);
    EXPECT_EQ(CountColour(shot, rowOf(top), bar), 0);  // an expanded item shows no bar
    EXPECT_EQ(CountColour(shot, rowOf(alpha), bar), 0);  // nor does a section row
    EXPECT_GT(CountColour(shot, rowOf(alpha), QColor(0xA0, 0xB0, 0xC0)), 100);
    // Returning 1 from "item.display" with a "text" replaces the label; returning 0 for other
    // folders keeps theirs.
    EXPECT_EQ(tree.ItemLabel(mid), "middle");  // the owner's label replaced the inserted one
    EXPECT_EQ(tree.ItemLabel(zeta), "zeta");
}

TEST_F(TreeFixture, ExportWalksOnlyExpandedBranches) {
    Host(treestyle::kHeader);
    DCTreeItem top = owner.InsertRoot();
    owner.InsertAll(top, root);
    tree.ExpandItem(top, DCExpand::Expand);
    DProps settings;
    // Only the root is expanded, so zeta's and alpha's children are left out; empty Size and Time
    // cells give "||", and a blank line follows.
    EXPECT_EQ(tree.GetText(&settings), "#Folders|Size|Time\r\n/.||\r\nzeta||\r\nalpha||\r\nmid||\r\n\r\n");
    const std::string html = tree.GetHtml(&settings, false);
    // The HTML marks an expanded item "[-]" and a collapsed one with children "[+]".
    EXPECT_NE(html.find("[-] /."), std::string::npos);
    EXPECT_NE(html.find("\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0[+] zeta"), std::string::npos);
}
