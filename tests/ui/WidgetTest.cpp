/*
 * Drives the real widgets under one offscreen QApplication, using synthetic mouse and key events,
 * grabbed images and pixel checks. Two recorders stand in for the rest of the program:
 * RecordingReceiver logs every DPropsCommand call with a copy of its list and can edit the list or
 * choose the answer, and RecordingPanelOwner logs panel clicks and tab changes. The cases cover
 * buttons, tab strips, the markup view, icons, the notice pool, hint polling and measured text.
 * The pool cases supply their own clock, so aging is tested without waiting.
 */
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "ui/DCDrawText.h"
#include "ui/DCIcon.h"
#include "ui/DCPool.h"
#include "ui/DCText.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/ICPanel.h"
#include "ui/ICTab.h"
#include "ui/UiResources.h"

namespace {

// Registering during static initialisation makes sure QApplication exists before any test in this
// executable runs; gtest takes ownership of the environment.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

// Remembers every command it receives; answers `answer`, after letting `edit` change the list.
class RecordingReceiver : public DPropsCommand {
public:
    // The list is copied before edit runs, so lists records what the widget sent, not what the
    // edit wrote back; a null list is logged as an empty DProps.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        commands.push_back(std::string(command));
        lists.push_back(props ? *props : DProps());
        if (edit && props) edit(*props);
        return answer;
    }
    std::vector<std::string> commands;
    std::vector<DProps> lists;
    std::function<void(DProps&)> edit;
    std::intptr_t answer = 0;
};

class RecordingPanelOwner : public IPanelOwner {
public:
    // Logs (panel id, control id) pairs in arrival order.
    bool OnPanelCommand(int panelId, int controlId) override {
        clicks.push_back({panelId, controlId});
        return false;
    }
    void OnPanelTab(int panelId, const DProps& arguments) override {
        (void)panelId;
        tabs.push_back(arguments);
    }
    int PanelOffset(int panelId) override { return panelId * 10; }
    std::vector<std::pair<int, int>> clicks;
    std::vector<DProps> tabs;
};

// Averages HSL lightness over the area. QRect's bottom and right are inclusive, hence <=; an empty
// area gives 0.
double MeanLightness(const QImage& image, const QRect& area) {
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++count) sum += QColor(image.pixel(x, y)).lightnessF();
    return count ? sum / count : 0;
}

}  // namespace

TEST(Widgets, DisabledButtonIsVeiledAndTakesNoClicks) {
    ICPanel panel(nullptr, 3);
    RecordingPanelOwner owner;
    panel.SetOwner(&owner);
    panel.resize(300, 60);
    auto* button = new ICButton(&panel);
    button->setFont(NamedFont("buttNorm"));
    // The caption splits at "#" into the shown text, an image name and a hint.
    button->Attach(1005, 1, "Scan#BPLUS24#Create new report");
    button->setGeometry(10, 10, 120, 36);
    panel.RegisterControl(button);
    panel.show();

    EXPECT_EQ(button->Text(), "Scan");
    EXPECT_TRUE(button->HasImage());
    HintText hint;
    ASSERT_TRUE(button->QueryHint({5, 5}, hint));
    EXPECT_EQ(hint.text, "Create new report");

    QImage enabled = button->grab().toImage();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 18));
    ASSERT_EQ(owner.clicks.size(), 1u);
    // The click reaches the owner with the panel's id (3) and the button's id (1005).
    EXPECT_EQ(owner.clicks[0], std::make_pair(3, 1005));

    // EnableControls returns how many controls changed; the second call changes none because the
    // button is already disabled.
    EXPECT_EQ(panel.EnableControls(1, false), 1);
    EXPECT_EQ(panel.EnableControls(0, false), 0);  // already disabled
    QImage disabled = button->grab().toImage();
    const QRect inner(4, 4, 110, 26);
    // The disabled button must be clearly lighter over its inner area than the enabled one.
    EXPECT_GT(MeanLightness(disabled, inner), MeanLightness(enabled, inner) + 0.02);
    // The panel shows through the corners of both.
    EXPECT_EQ(QColor(disabled.pixel(0, 0)), NamedColour("panel.back"));

    // Neither a mouse click nor Return reaches the owner while the button is disabled.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 18));
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(owner.clicks.size(), 1u);

    panel.EnableControls(0, true);
    // Return is delivered to the focused widget, so focus is given back before the key test.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(owner.clicks.size(), 2u);

    // Captions without "#" have no image and no hint.
    button->SetText("Plain");
    EXPECT_FALSE(button->HasImage());
    EXPECT_FALSE(button->QueryHint({5, 5}, hint));
    EXPECT_EQ(panel.ShowControls(1, false), 1);
    EXPECT_FALSE(button->isVisible());
}

TEST(Widgets, ButtonCaptionThatDoesNotFitEndsInAnEllipsis) {
    for (const char* caption : {"Отменить задачу", "Cancel Task#BSTOP24"}) {
        ICButton button;
        button.setFont(NamedFont("buttNorm"));
        button.Attach(3, 0, caption);
        button.resize(400, 28);
        // The caption is compared with the text shown at a width where it surely fits.
        EXPECT_EQ(button.ShownText(), button.Text()) << caption;  // room enough: the whole caption

        // A button with an image gets more width, because the image takes part of its room.
        button.resize(button.HasImage() ? 70 : 50, 28);
        const QString shown = button.ShownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // Removing the ellipsis must leave a prefix of the full caption.
        EXPECT_TRUE(button.Text().startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(QFontMetrics(button.font()).horizontalAdvance(shown), button.TextRect().width());
        EXPECT_LE(button.TextRect().right(), button.width() - 1);
    }
}

TEST(Widgets, SelectedTabStandsRaisedAndClicksChangeTabs) {
    ICPanel panel(nullptr, 2);
    RecordingPanelOwner owner;
    panel.SetOwner(&owner);
    panel.resize(400, 40);
    auto* tabs = new ICTab(&panel);
    tabs->setGeometry(0, 4, 400, 30);
    for (const char* caption : {"Files", "Statistics", "Diagrams"}) {
        DProps tab;
        tab.Put("text", caption);
        tab.Put("hint", std::string("Hint of ") + caption);
        tabs->AddTab(tab);
    }
    // The font is set before Attach.
    tabs->Props().Put("font", "font.1");
    tabs->Attach(1200, 0, "");
    panel.RegisterControl(tabs);
    panel.show();
    // Select returns the new index, or -1 for an index past the last tab. Called with false, it
    // does not reach the owner: only the later click shows up in owner.tabs.
    EXPECT_EQ(tabs->Select(1, false), 1);
    EXPECT_EQ(tabs->Select(3, false), -1);
    EXPECT_EQ(tabs->Selected(), 1);

    const TabStripGeometry& g = tabs->Geometry();
    ASSERT_EQ(g.tabs.size(), 3u);
    QImage image = tabs->grab().toImage();
    // The selected tab rises three pixels above lineUpper. Its outline and white inside differ
    // from the unselected tab, which shows strip background there and a line at the bottom row.
    const int raisedRow = g.lineUpper - 3;
    const int middleOf0 = g.tabs[0].pos + g.tabs[0].width / 2;
    const int middleOf1 = g.tabs[1].pos + g.tabs[1].width / 2;
    EXPECT_EQ(QColor(image.pixel(middleOf1, raisedRow)), QColor(0x70, 0x70, 0x70));  // the selected tab's outline
    EXPECT_EQ(QColor(image.pixel(middleOf0, raisedRow)), QColor(0xFA, 0xFA, 0xFA));  // strip background
    EXPECT_EQ(QColor(image.pixel(middleOf1, raisedRow + 1)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(QColor(image.pixel(middleOf0, g.lineUpper)), QColor(0x70, 0x70, 0x70));
    EXPECT_EQ(QColor(image.pixel(middleOf1, 29)), QColor(0xFF, 0xFF, 0xFF));  // open to the area below
    EXPECT_EQ(QColor(image.pixel(middleOf0, 29)), QColor(0x70, 0x70, 0x70));

    // A click near the top of tab 2 selects it and sends the owner a list with the control id,
    // type "tab" and the tab index.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(g.tabs[2].pos + 3, 2));
    EXPECT_EQ(tabs->Selected(), 2);
    ASSERT_EQ(owner.tabs.size(), 1u);
    EXPECT_EQ(owner.tabs[0].GetString("msg"), "WM_COMMAND");
    EXPECT_EQ(owner.tabs[0].GetInt("id"), 1200);
    EXPECT_EQ(owner.tabs[0].GetString("type"), "tab");
    EXPECT_EQ(owner.tabs[0].GetInt("tab"), 2);

    HintText hint;
    // Tab hints answer only over the caption, which starts textPos pixels into the tab.
    ASSERT_TRUE(tabs->QueryHint({g.tabs[1].pos + g.tabs[1].textPos + 1, 10}, hint));
    EXPECT_EQ(hint.text, "Hint of Statistics");
    EXPECT_FALSE(tabs->QueryHint({g.tabs[1].pos + 1, 10}, hint));  // beside the caption
    tabs->SetComment("Created 03/14/2009", "Report creation time");
    // The comment's hint answers near the strip's right end.
    ASSERT_TRUE(tabs->QueryHint({395 - 2, 10}, hint));
    EXPECT_EQ(hint.text, "Report creation time");
}

TEST(Widgets, MarkupViewReportsLinkAndTextPresses) {
    RecordingReceiver owner;
    DProps props;
    props.Put("font.normal", "font.1");
    props.Put("font.bold", "font.1b");
    props.Put("name", "Heading");
    DCText view(nullptr, &owner, &props);
    view.resize(300, 60);
    ASSERT_TRUE(view.SetMarkup("Click <a href=\"1\">here</a>"));
    // After markup that lays out, "error" is 1; after broken markup it becomes -1.
    EXPECT_EQ(view.Props().GetInt("error"), 1);
    view.show();

    const MarkupItem* link = nullptr;
    const MarkupItem* plain = nullptr;
    for (const MarkupItem& item : view.Layout().items) {
        if (item.link) link = &item;
        else if (!item.text.empty()) plain = &item;
    }
    ASSERT_NE(link, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(link->line, plain->line);
    const QPoint onLink((link->rect.left + link->rect.right) / 2, (link->rect.top + link->rect.bottom) / 2);
    const QPoint onText((plain->rect.left + plain->rect.right) / 2, (plain->rect.top + plain->rect.bottom) / 2);

    // A shift-click on the link sends "command" with the href as name, the view's name as from,
    // and flags 1|4.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, onLink);
    QTest::mouseClick(&view, Qt::LeftButton, {}, onText);
    ASSERT_EQ(owner.commands.size(), 2u);
    EXPECT_EQ(owner.commands[0], "command");
    EXPECT_EQ(owner.lists[0].GetString("name"), "1");
    EXPECT_EQ(owner.lists[0].GetString("from"), "Heading");
    EXPECT_EQ(owner.lists[0].GetInt("flags"), 1 | 4);
    // A click on plain text names the owner's pointer, written as text, instead of an href.
    EXPECT_EQ(owner.lists[1].GetString("name"), PointerToText(&owner));

    // Broken markup keeps what is shown.
    EXPECT_FALSE(view.SetMarkup("<b>unclosed"));
    EXPECT_EQ(view.Props().GetInt("error"), -1);
    // The old layout stays in place, so the link is still hit.
    EXPECT_NE(view.ItemAt(onLink), nullptr);
    EXPECT_GT(view.TextHeight(), 0);
}

TEST(Widgets, IconStatesFollowPressesAndTheOwner) {
    RecordingReceiver owner;
    DProps props;
    props.Put("rsrc", "ISYNC24");
    props.PutLong("states", 2);
    props.PutLong("autostate", 2);
    props.Put("id", "10002");
    DCIcon icon(nullptr, props, &owner);
    icon.resize(28, 28);
    icon.show();
    // The icon records a horizontal size of 24 in its props.
    EXPECT_EQ(icon.Props().GetInt("horz"), 24);

    // With autostate 2 the icon shows state 1 while pressed and returns to 0 on release. Only the
    // release sends a list, holding the sender, the id and the new state.
    QTest::mousePress(&icon, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(icon.State(), 1);
    QTest::mouseRelease(&icon, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(icon.State(), 0);
    ASSERT_EQ(owner.lists.size(), 1u);
    EXPECT_EQ(owner.lists[0].GetString("from"), "DCIcon");
    EXPECT_EQ(owner.lists[0].GetString("id"), "10002");
    EXPECT_EQ(owner.lists[0].GetInt("state"), 0);

    icon.Props().PutLong("autostate", 1);
    // With autostate 1 each click toggles between the two states.
    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(icon.State(), 1);
    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(icon.State(), 0);

    // An owner that answers non-zero fixes the state it writes back.
    owner.answer = 1;
    owner.edit = [](DProps& list) { list.PutLong("state", 1); };
    // Two clicks would toggle back to 0, but the owner writes 1 and answers non-zero, so the state
    // stays 1.
    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(icon.State(), 1);

    // A release outside the icon is no click.
    const size_t clicks = owner.lists.size();
    // The press alone sends nothing, and a release outside the icon adds no list either.
    QTest::mousePress(&icon, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&icon, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(owner.lists.size(), clicks);
}

TEST(Widgets, IconAnimationStepsWithinItsRange) {
    DProps props;
    props.Put("rsrc", "IRUN24");
    props.PutLong("states", 8);
    props.Put("hint", "No current tasks");
    DCIcon icon(nullptr, props);
    // Animate takes a first and a last state: it rejects first > last, clamps last to states - 1,
    // steps through the range and wraps back to first.
    EXPECT_FALSE(icon.Animate(5, 3, 150, "busy", false));
    ASSERT_TRUE(icon.Animate(1, 20, 150, "Building report", false));  // last clamps to 7
    std::vector<int> states;
    for (int i = 0; i < 9; ++i) {
        icon.AnimationStep();
        states.push_back(icon.State());
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    HintText hint;
    // While animating, the hint is the animation's text; StopAnimation brings back the "hint"
    // prop.
    ASSERT_TRUE(icon.QueryHint({}, hint));
    EXPECT_EQ(hint.text, "Building report");
    // With random set, every step still stays within 2 to 4.
    ASSERT_TRUE(icon.Animate(2, 4, 150, "random", true));
    for (int i = 0; i < 50; ++i) {
        icon.AnimationStep();
        EXPECT_GE(icon.State(), 2);
        EXPECT_LE(icon.State(), 4);
    }
    icon.StopAnimation();
    ASSERT_TRUE(icon.QueryHint({}, hint));
    EXPECT_EQ(hint.text, "No current tasks");
}

TEST(Widgets, PoolStacksAgesAndRunsClicks) {
    RecordingReceiver processor;
    DProps creator;
    creator.Put("font.normal", "font.1");
    creator.Put("font.bold", "font.1b");
    creator.Put("color.back", "#FFFFF0");
    creator.Put("unrelated", "x");
    // Only keys the pool uses are copied to its notices: the fonts pass and "unrelated" does not.
    DCPool pool(creator, &processor);
    std::int64_t now = 1000;
    pool.SetClock([&now] { return now; });
    pool.SetAnchor(1200, 900);

    DProps command;
    command.Put("action", "proj.open");
    std::string first = pool.AddMessage("Report for <b>/a</b> is ready.", command, "guid-a");
    now += 1000;
    // Guids are made by the pool unless one is given, and the two made in the same millisecond
    // differ.
    std::string second = pool.AddMessage("Second", command);
    std::string third = pool.AddMessage("Third", command);  // same millisecond
    EXPECT_EQ(first, "guid-a");
    EXPECT_NE(second, third);
    ASSERT_EQ(pool.NoticeCount(), 3);
    EXPECT_EQ(pool.MessageCount(), 3);

    // Newest at the bottom, 52 pixels between the bottoms of neighbours.
    EXPECT_EQ(pool.Notice(0)->Guid(), third);
    EXPECT_EQ(pool.Notice(2)->Guid(), "guid-a");
    // With the anchor at (1200, 900), the newest notice takes the 448 by 48 rectangle 4 pixels
    // above and left of the anchor.
    EXPECT_EQ(pool.Notice(0)->geometry(), QRect(1200 - 4 - 448, 900 - 4 - 48, 448, 48));
    EXPECT_EQ(pool.Notice(1)->geometry().bottom() - pool.Notice(2)->geometry().bottom(), 52);
    EXPECT_EQ(pool.Notice(0)->geometry().bottom() - pool.Notice(1)->geometry().bottom(), 52);
    EXPECT_TRUE(pool.Notice(2)->isVisible());
    EXPECT_EQ(pool.Notice(2)->Props().GetString("font.normal"), "font.1");
    EXPECT_FALSE(pool.Notice(2)->Props().Has("unrelated"));

    // A click runs the notice's command through the processor.
    DCText* text = pool.Notice(2)->Text();
    // The click's list carries the notice's own command plus its guid, a spacing of 8 and the
    // pool's name.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, 8));
    ASSERT_EQ(processor.lists.size(), 1u);
    EXPECT_EQ(processor.lists[0].GetString("action"), "proj.open");
    EXPECT_EQ(processor.lists[0].GetString("guid"), "guid-a");
    EXPECT_EQ(processor.lists[0].GetInt("spacing"), 8);
    EXPECT_EQ(processor.lists[0].GetString("name"), "DCPool.1");

    // The first notice was added at 1000 and is now 7001 ms old, so it hides; the third, added at
    // 2000, is only 6001 ms old.
    now = 1000 + 7001;
    pool.Tick();
    EXPECT_FALSE(pool.Notice(2)->isVisible());  // the first hides after 7 s
    EXPECT_TRUE(pool.Notice(0)->isVisible());

    // Shown by the user, notices neither hide nor expire.
    pool.ShowAll(true);
    // 70000 ms is past both limits, yet ShowAll(true) keeps every notice visible and present.
    now = 1000 + 70000;
    pool.Tick();
    EXPECT_EQ(pool.NoticeCount(), 3);
    EXPECT_TRUE(pool.Notice(2)->isVisible());

    pool.ShowAll(false);
    // With ShowAll off, the first notice is past 60000 ms; the others were added at 2000 and are
    // 59001 ms old.
    now = 1000 + 60001;
    pool.Tick();
    ASSERT_EQ(pool.NoticeCount(), 2);  // the first is gone, the others are a second younger
    // The last two notices expire too, and their messages go with them.
    now = 2000 + 60001;
    pool.Tick();
    EXPECT_EQ(pool.NoticeCount(), 0);
    EXPECT_EQ(pool.MessageCount(), 0);
}

TEST(Widgets, PoolTakesMessagesFromWorkersAndHoldsThemWhenShowingIsOff) {
    RecordingReceiver processor;
    DCPool pool(DProps(), &processor);
    pool.SetAnchor(1000, 800);
    pool.AllowShow(false);
    std::string guid;
    // AddMessage returns a guid at once on the worker, but the notice is made on the interface
    // thread, and only after processEvents delivers the queued call.
    QThread* worker = QThread::create([&] { guid = pool.AddMessage("From a worker", DProps()); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(guid.empty());
    EXPECT_EQ(pool.NoticeCount(), 0);  // queued to the interface thread
    QCoreApplication::processEvents();
    ASSERT_EQ(pool.NoticeCount(), 1);
    EXPECT_EQ(pool.Notice(0)->Guid(), guid);
    // With AllowShow(false) the notice exists but stays hidden until ShowAll(true).
    EXPECT_FALSE(pool.Notice(0)->isVisible());
    pool.ShowAll(true);
    EXPECT_TRUE(pool.Notice(0)->isVisible());
    pool.RemoveMessages(guid);
    EXPECT_EQ(pool.NoticeCount(), 0);
}

TEST(Widgets, HintWindowAsksTheControlUnderThePointer) {
    QWidget window;
    window.resize(300, 200);
    window.move(100, 100);
    auto* button = new ICButton(&window);
    button->Attach(1, 0, "Help#BHELP24#Show help window");
    button->setGeometry(10, 10, 100, 30);
    auto* plain = new QWidget(&window);
    plain->setGeometry(10, 100, 100, 30);
    SetWindowHint(plain, "A plain widget");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ICHint hint(&window);
    // Hints wait 700 ms after the pointer settles and then show for 5000 ms; Poll takes the
    // pointer position and the current time in milliseconds.
    hint.SetTiming(700, 5000);
    const QPoint overButton = button->mapToGlobal(QPoint(50, 15));
    // The first poll already finds the hint text under the pointer but does not show it yet.
    hint.Poll(overButton, 0);
    EXPECT_EQ(hint.Current().text, "Show help window");
    EXPECT_FALSE(hint.IsShowing());
    hint.Poll(overButton, 700);
    EXPECT_TRUE(hint.IsShowing());
    EXPECT_GE(hint.x(), overButton.x());
    // 5700 is 700 + 5000, so the hint's time is up.
    hint.Poll(overButton, 5700);
    EXPECT_FALSE(hint.IsShowing());

    hint.Poll(plain->mapToGlobal(QPoint(5, 5)), 6000);
    EXPECT_EQ(hint.Current().text, "A plain widget");
    // A point over no widget with a hint gives empty text.
    hint.Poll(window.mapToGlobal(QPoint(200, 60)), 6100);
    EXPECT_TRUE(hint.Current().text.empty());

    // "$" and a widget's number hands the question on to that widget.
    SetWindowHint(plain, "$" + WidgetHintNumber(button));
    hint.Poll(plain->mapToGlobal(QPoint(5, 5)), 6200);
    EXPECT_EQ(hint.Current().text, "Show help window");
    SetWindowHint(plain, "");
    // Clearing the widget's hint leaves no text at that point.
    hint.Poll(plain->mapToGlobal(QPoint(5, 5)), 6300);
    EXPECT_TRUE(hint.Current().text.empty());
}

TEST(Widgets, DrawTextMeasuresAndFallsBackToItsMeasuredSize) {
    class ByteMeasure : public IMarkupMeasure {
    public:
        TextMetrics Measure(std::string_view font, std::string_view text) const override {
            // Each byte is 8 pixels wide in "font.1b" and 6 in any other font; every line is 15
            // high.
            return {static_cast<int>(text.size()) * (font == "font.1b" ? 8 : 6), 15, 3};
        }
    } measure;
    DCDrawText item;
    item.Props().Put("text", "Size");
    item.Props().Put("font", "font.1b");
    // "Size" is 4 bytes of 8 pixels, so it measures 32 by 15, and the width is also stored as
    // "size".
    EXPECT_EQ(item.Measure(measure), (UiSize{32, 15}));
    EXPECT_EQ(item.Props().GetInt("size"), 32);
    QRect rect;
    EXPECT_FALSE(item.GetRect(rect));  // no place yet

    item.Place(10, 4, 20, 18);
    item.Props().Put("text.calc", "Size on disk");
    item.Measure(measure);
    // "text.calc" is measured instead of the text: 12 bytes give 96 pixels, wider than the
    // 20-pixel place, so "text.over" is 1.
    EXPECT_EQ(item.Props().GetInt("text.horz"), 96);
    EXPECT_EQ(item.Props().GetInt("text.over"), 1);
    ASSERT_TRUE(item.GetRect(rect));
    EXPECT_EQ(rect, QRect(10, 4, 20, 18));
    // Passing -1 for width and height keeps the old size and moves only the corner.
    item.Place(12, 6, -1, -1);
    ASSERT_TRUE(item.GetRect(rect));
    EXPECT_EQ(rect, QRect(12, 6, 20, 18));

    QImage canvas(60, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    item.Props().Put("color.back", "#FF0000");
    QPainter painter(&canvas);
    item.Draw(painter);
    painter.end();
    // (13, 7) lies inside the place from (12, 6), 20 by 18 in size, while x = 40 lies outside it.
    EXPECT_EQ(QColor(canvas.pixel(13, 7)), QColor(0xFF, 0, 0));
    EXPECT_EQ(QColor(canvas.pixel(40, 7)), QColor(Qt::white));  // nothing outside its place
}
