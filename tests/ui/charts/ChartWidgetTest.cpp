// DCCPie and DCCBar on the offscreen platform: the keys the pie computes, hit testing, the
// owner protocol, the labels of awkward charts, and what the bars paint.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ui/QtTestApp.h"
#include "ui/UiResources.h"
#include "ui/charts/DCCBar.h"
#include "ui/charts/DCCPie.h"
#include "ui/lists/DCMenu.h"

namespace {

// Registers the Qt test environment with gtest, which takes ownership of it; the pointer is kept
// only so that the call runs during static initialisation, before any test starts.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

// Records every command the widget sends, in order, with its properties, and answers from handlers
// keyed by command name. A command with no handler, or sent without properties, gets 0.
class Owner : public DPropsCommand {
public:
    using Handler = std::function<std::intptr_t(DProps&)>;
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        const std::string name(command);
        // A null properties pointer is recorded as an empty DProps, so the call still shows up for
        // Last.
        calls.push_back({name, props ? *props : DProps()});
        auto found = handlers.find(name);
        // The handler gets the widget's own properties and may write into them; the hint test
        // depends on this by putting "text" there.
        return found == handlers.end() || !props ? 0 : found->second(*props);
    }
    // Searches from the newest call back, so a command sent more than once returns its latest
    // properties, or nullptr if it was never sent. The returned pointer points into calls and is
    // invalid once calls grows.
    const DProps* Last(const std::string& name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    std::map<std::string, Handler> handlers;
    std::vector<std::pair<std::string, DProps>> calls;
};

// Builds one item in the form the pie reads: angles as turns, radii as fractions of the chart
// radius. It leaves out "label" when the label is empty, so unlabelled items make no label.
DProps Segment(int id, double angleBegin, double angleEnd, double radiusBegin, double radiusEnd,
               const std::string& colour = "#3A9BFC", const std::string& label = {}) {
    DProps item;
    item.PutLong("id", id);
    item.PutDouble("angle.beg", angleBegin, "%.6f");
    item.PutDouble("angle.end", angleEnd, "%.6f");
    item.PutDouble("radius.beg", radiusBegin, "%.6f");
    item.PutDouble("radius.end", radiusEnd, "%.6f");
    item.Put("color.back", colour);
    item.Put("color.line", "#FFFFFF");
    if (!label.empty()) item.Put("label", label);
    return item;
}

// The parent is declared before the pie, so it exists when the constructor hosts the pie in it.
// "test.pie" is the name the owner later finds in "from" and "name".
struct PieFixture {
    QWidget parent;
    DCCPie pie;
    Owner owner;
    PieFixture(int width = 200, int height = 200) {
        parent.resize(width, height);
        pie.Settings().Put("color.back", "#FAFAFF");
        pie.Settings().Put("font.label", "text.0");
        pie.HostWindow(&parent, "test.pie", QRect(0, 0, width, height), &owner);
    }
    // Renders through Draw into an offscreen ARGB32 image the size of the widget, so tests can
    // read exact pixels without a screen.
    QImage Paint() {
        QImage image(pie.size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        pie.Draw(painter);
        return image;
    }
};

// Treats rectangles as half-open, so rectangles that only touch do not count. {0,0,10,10} and
// {10,0,20,10} give 10 < 10, which is false.
bool Overlap(const UiRect& a, const UiRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

TEST(DCCPie, ItemsGetTheirGeometryAndAreHitWhereTheyAre) {
    PieFixture f;
    f.pie.AddItem(Segment(1, 0, 1, 0, 0.3, "#FAFAFF", "centre"));
    f.pie.AddItem(Segment(2, 0.25, 0.5, 0.5, 1.0));
    f.pie.AddItem(Segment(3, 0.6, 0.6 + 5e-8, 0.5, 1.0, "#FF0000", "invisible"));

    const DProps* disc = f.pie.Item(1);
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->GetInt("root"), 1);
    // In a 200 by 200 window the diameter is 200. Disc rc1 is its 0.3 radius: 0.3 × 100 = 30
    // around (100, 100) gives 70 to 130.
    EXPECT_EQ(disc->GetString("scale"), "200.00000");
    EXPECT_EQ(disc->GetString("pt0"), "100 100");
    EXPECT_EQ(disc->GetString("rc1"), "70 70 130 130");
    const DProps* quarter = f.pie.Item(2);
    EXPECT_EQ(quarter->GetInt("root"), 0);
    EXPECT_EQ(quarter->GetString("pt2"), "100 0");  // 12 o'clock, on the chart circle
    EXPECT_EQ(quarter->GetString("pt1"), "200 100");  // 3 o'clock
    // rc2 of the quarter is the circle of radius 0.5 × 100 = 50 around the centre.
    EXPECT_EQ(quarter->GetString("rc2"), "50 50 150 150");

    // The narrow item is kept but has neither a segment nor a label.
    ASSERT_NE(f.pie.Item(3), nullptr);
    // Item 3 spans only 5e-8 turns, which is too narrow to draw, so its label is dropped as well.
    // Item 2 has no label, so only the disc's label is counted.
    EXPECT_FALSE(f.pie.Segment(3)->drawn);
    ASSERT_EQ(f.pie.Labels().Count(), 1);
    // The whole disc's label sits on the centre.
    EXPECT_EQ(f.pie.Labels().At(0).Anchor(), (UiPoint{100, 100}));
    // A shift of 0 keeps the label exactly on the anchor rather than pushed away from it.
    EXPECT_EQ(f.pie.Labels().At(0).Shift(), 0);

    // HitTest gives an item id, 0 inside the window where no item is, and -1 outside the window: x
    // = -1 is left of it and x = 205 is beyond its width of 200.
    EXPECT_EQ(f.pie.HitTest(QPoint(100, 100)), 1);
    EXPECT_EQ(f.pie.HitTest(QPoint(150, 40)), 2);
    EXPECT_EQ(f.pie.HitTest(QPoint(40, 150)), 0);
    EXPECT_EQ(f.pie.HitTest(QPoint(-1, 5)), -1);
    EXPECT_EQ(f.pie.HitTest(QPoint(205, 5)), -1);

    // The quarter is painted in its colour; the lower left stays background.
    const QImage image = f.Paint();
    // Exact colour matches need pixels well inside one shape. (40, 160) is about 85 from the
    // centre, outside the 30-pixel disc and outside the quarter's turns, so it shows the
    // background.
    EXPECT_EQ(image.pixelColor(150, 40), QColor(0x3A, 0x9B, 0xFC));
    EXPECT_EQ(image.pixelColor(40, 160), QColor(0xFA, 0xFA, 0xFF));

    // Clear forgets items and labels.
    f.pie.Clear();
    // After Clear the point still gives 0, not -1, because the pie is still hosted.
    EXPECT_EQ(f.pie.ItemCount(), 0);
    EXPECT_EQ(f.pie.Labels().Count(), 0);
    EXPECT_EQ(f.pie.HitTest(QPoint(150, 40)), 0);
}

TEST(DCCPie, LabelsOnTheLeftHangLeftAndTheRightHangRight) {
    PieFixture f(300, 300);
    f.pie.AddItem(Segment(1, 0.0, 0.1, 0.3, 0.6, "#3A9BFC", "left"));
    f.pie.AddItem(Segment(2, 0.45, 0.55, 0.3, 0.6, "#3A9BFC", "right"));
    DProps offset = Segment(3, 0.2, 0.3, 0.3, 0.6, "#3A9BFC", "turned");
    offset.PutDouble("label.offset", 1.0, "%.1f");  // a whole turn further: the same place
    f.pie.AddItem(offset);
    EXPECT_EQ(f.pie.Labels().At(0).Props().GetString("anchor.order"), "7,4,8,-1");
    EXPECT_EQ(f.pie.Labels().At(1).Props().GetString("anchor.order"), "5,2,6,-1");
    // The middle of item 3 is at 0.25 turns; the offset makes it 1.25, which wraps to 0.25, the
    // top, so every angle is 0.
    EXPECT_EQ(f.pie.Labels().At(2).Props().GetString("anchor.angle"), "0,0,0,-1.");
    EXPECT_EQ(f.pie.Labels().At(2).Anchor(), (UiPoint{150, 83}));  // 150 - 67.5, rounded half away
}

TEST(DCCPie, OwnerCommands) {
    PieFixture f;
    f.pie.AddItem(Segment(5, 0.25, 0.5, 0.5, 1.0));
    // The handler finds the hovered item's properties under "data" and answers through "text"; a
    // nonzero return makes QueryHint report a hint.
    f.owner.handlers["hint.info"] = [](DProps& props) {
        auto* item = static_cast<DProps*>(props.GetPointer("data"));
        props.Put("text", "segment " + (item ? item->GetString("id") : std::string("?")));
        return std::intptr_t{1};
    };
    HintText hint;
    ASSERT_TRUE(f.pie.QueryHint(QPoint(150, 40), hint));
    EXPECT_EQ(hint.text, "segment 5");
    EXPECT_EQ(f.owner.Last("hint.info")->GetString("from"), "test.pie");
    EXPECT_FALSE(f.pie.QueryHint(QPoint(40, 150), hint));  // no item there

    // lastID is expected to be 0 before anything has been chosen. The single command added becomes
    // menu entry 1.
    f.owner.handlers["context.menu.get"] = [](DProps& props) {
        EXPECT_EQ(props.GetInt("lastID"), 0);
        AddMenuCommand(props, "Open");
        return std::intptr_t{1};
    };
    // Replaces the popup with a function that picks the first action, so no menu blocks the test.
    // It is reset afterwards so later tests get the default again.
    SetMenuRunner([](QMenu& menu, const QPoint&) { return menu.actions().value(0); });
    f.pie.ContextMenu(5, QPoint());
    SetMenuRunner({});
    const DProps* process = f.owner.Last("context.menu.process");
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->GetInt("menuID"), 1);
    // data is the same pointer that Item(5) returns, so the owner can work on the clicked item
    // itself.
    EXPECT_EQ(process->GetPointer("data"), f.pie.Item(5));

    // A click on an item sends "command" named after the host name.
    QTest::mouseClick(&f.pie, Qt::LeftButton, {}, QPoint(150, 40));
    ASSERT_NE(f.owner.Last("command"), nullptr);
    EXPECT_EQ(f.owner.Last("command")->GetString("name"), "test.pie");

    // With no parent window, hosting fails, reports an "error" of type "window" to the owner, and
    // leaves the pie answering -1 even at (1, 1).
    DCCPie orphan;
    Owner told;
    EXPECT_FALSE(orphan.HostWindow(nullptr, "orphan", QRect(0, 0, 10, 10), &told));
    ASSERT_NE(told.Last("error"), nullptr);
    EXPECT_EQ(told.Last("error")->GetString("type"), "window");
    EXPECT_EQ(orphan.HitTest(QPoint(1, 1)), -1);
}

// Charts that are hard on the label placement: whatever is shown stays inside and apart.
TEST(DCCPie, AwkwardChartsNeverShowOverlappingLabels) {
    struct Case {
        const char* name;
        std::function<void(DCCPie&)> build;
        // A lower bound on the labels left visible; zero-size slices may show none.
        int minimumShown;
    };
    const Case cases[] = {
        {"one segment",
         [](DCCPie& pie) { pie.AddItem(Segment(1, 0, 1, 0.3, 0.5, "#FC6B3A", "everything")); }, 1},
        {"360 segments",
         [](DCCPie& pie) {
             // 360 one-degree segments, each labelled, far more than fit around the ring.
             for (int i = 0; i < 360; ++i)
                 pie.AddItem(Segment(i + 1, i / 360.0, (i + 1) / 360.0, 0.3, 0.6, "#FC9B3A", "folder " + std::to_string(i)));
         },
         5},
        {"zero-size slices",
         [](DCCPie& pie) {
             // Fifty items share one point with no angular range, and one more has no radial
             // width, so none of them has a segment to label.
             for (int i = 0; i < 50; ++i) pie.AddItem(Segment(i + 1, 0.5, 0.5, 0.3, 0.6, "#FCCC3A", "empty"));
             pie.AddItem(Segment(60, 0.1, 0.1, 0.3, 0.3, "#FCCC3A", "no width"));
         },
         0},
        {"very long labels",
         [](DCCPie& pie) {
             // Labels of 300 wide characters, far wider than the 420-pixel window. The centre
             // disc's label gives the case something that can be shown.
             for (int i = 0; i < 12; ++i)
                 pie.AddItem(Segment(i + 1, i / 12.0, (i + 1) / 12.0, 0.3, 0.6, "#6BFC3A", std::string(300, 'W')));
             pie.AddItem(Segment(20, 0, 1, 0, 0.2, "#FAFAFF", "centre"));
         },
         1},
    };
    for (const Case& c : cases) {
        PieFixture f(420, 300);
        c.build(f.pie);
        // The labels are checked only after a paint; the assertion below expects that paint to
        // have placed them.
        f.Paint();
        ASSERT_TRUE(f.pie.Labels().Placed()) << c.name;
        std::vector<UiRect> shown;
        for (const IOPText* label : f.pie.Labels().PlacementOrder()) {
            if (label->Hidden()) continue;
            const UiRect rect = label->PlacedRect();
            // Labels of priority 0 are left out of the bounds check because the layout may draw
            // them at their first choice even when no free place exists.
            if (label->Priority() != 0) {
                EXPECT_GE(rect.left, 1) << c.name;
                EXPECT_LE(rect.right, 420) << c.name;
                EXPECT_LE(rect.bottom, 300) << c.name;
            }
            // Each shown label is compared with every label shown before it in placement order.
            for (const UiRect& other : shown) EXPECT_FALSE(Overlap(rect, other)) << c.name << ": " << label->Text();
            shown.push_back(rect);
        }
        EXPECT_GE(static_cast<int>(shown.size()), c.minimumShown) << c.name;
    }
}

TEST(DCCPie, TheRingsImageFollowsTheWindowSize) {
    PieFixture f(120, 90);
    f.pie.AddItem(Segment(1, 0, 0.5, 0.2, 0.9));
    EXPECT_EQ(f.Paint().size(), QSize(120, 90));
    // The window is resized and the items rebuilt; the diameter becomes min(60, 40) = 40.
    f.pie.Resize(60, 40);
    f.pie.Clear();
    f.pie.AddItem(Segment(1, 0, 0.5, 0.2, 0.9));
    EXPECT_EQ(f.pie.Frame().diameter, 40);
    const QImage small = f.Paint();
    EXPECT_EQ(small.size(), QSize(60, 40));
    // The centre is (30, 20) and the radius is 20, so the ring spans 4 to 18. (18, 18) is about
    // 12.2 from the centre and above it, inside the half from 0 to 0.5 turns.
    EXPECT_EQ(small.pixelColor(18, 18), QColor(0x3A, 0x9B, 0xFC));  // left of the centre, in the ring
}

TEST(DCCBar, MeasureAndPaintKeepBarsInsideTheirArea) {
    QWidget parent;
    parent.resize(300, 100);
    DCCBar bar;
    bar.Settings().PutLong("data.rows", 3);
    bar.Settings().Put("data.rows.names", "Size, On disk, Files");
    bar.Settings().PutLong("draw.head.width", 60);
    bar.Settings().PutLong("draw.hline", 20);
    bar.Settings().Put("draw.color.bar", "#FF0000");
    Owner owner;
    ASSERT_TRUE(bar.HostWindow(&parent, "bars", QRect(0, 0, 300, 61), &owner));
    // With hline 20 the height is 3 × 20 + 1 = 61.
    EXPECT_EQ(bar.Measure(), 61);
    bar.Row(0).Put("value", "7.5");  // far beyond the bar
    bar.Row(0).Put("text.left", "left");
    bar.Row(1).Put("value", "0.5");
    bar.Row(1).Put("draw.color.bar", "#00FF00");
    bar.Row(2).Put("value", "0");

    QImage image(bar.size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    bar.Draw(painter);
    painter.end();
    const BarChartLayout layout = bar.CurrentLayout();
    // Row 0 spans y 1 to 21 and its value of 7.5 is clipped, so red fills the whole bar area from
    // x 61 to 299.
    EXPECT_EQ(image.pixelColor(150, 12), QColor(0xFF, 0, 0));
    EXPECT_EQ(image.pixelColor(298, 12), QColor(0xFF, 0, 0));  // up to the area's right edge
    EXPECT_NE(image.pixelColor(299, 12), QColor(0xFF, 0, 0));  // and never onto the frame
    EXPECT_NE(image.pixelColor(30, 12), QColor(0xFF, 0, 0));   // nor into the headings
    // Row 1's value of 0.5 over the 238-pixel area ends near 61 + 119 = 180, so x 100 is green and
    // x 250 is background.
    EXPECT_EQ(image.pixelColor(100, 32), QColor(0, 0xFF, 0));  // a row's own colour in mode 0
    EXPECT_EQ(image.pixelColor(250, 32), QColor(0xFA, 0xFA, 0xFF));
    // y 21 is the first row line, below row 0.
    EXPECT_EQ(image.pixelColor(10, 21), QColor(0xF0, 0xF0, 0xF0));  // the line under row 0
    EXPECT_EQ(layout.rows[0].filled.right, layout.rows[0].area.right);

    // Without a row height the text font decides it.
    DCCBar measured;
    // No draw.hline is set, so Measure derives the row height from the text font and writes that
    // height back into the settings.
    measured.Settings().PutLong("data.rows", 2);
    measured.Settings().Put("draw.font.text", "list.1");
    const int height = measured.Measure();
    EXPECT_EQ(height, 2 * measured.RowHeight() + 1);
    EXPECT_EQ(measured.Settings().GetInt("draw.hline"), QFontMetrics(NamedFont("list.1")).height() + 4);
}

}  // namespace
