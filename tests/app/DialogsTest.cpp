// The message dialog and the progress display, on the offscreen platform.
#include <QCloseEvent>
#include <QProgressBar>
#include <QTest>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "ui/dialogs/DlgMessage.h"
#include "ui/dialogs/DlgProgress.h"
#include "app/QELApp.h"
#include "TestApplication.h"
#include "core/Language.h"
#include "ui/DCText.h"
#include "ui/ICButton.h"

namespace {

// Shows the dialog, acts on it like a user and answers the value it ended with.
class ScriptedRunner : public IDialogRunner {
public:
    explicit ScriptedRunner(std::function<void(DlgMessage&)> act) : act_(std::move(act)) {}
    // Run starts no event loop of its own: it shows the dialog, lets the scripted action click,
    // press or close, and returns result() as the dialog holds it afterwards. A dialog that is not
    // a DlgMessage is shown and counted, but the action is not run and no text is recorded.
    int Run(QDialog& dialog) override {
        dialog.show();
        auto* message = dynamic_cast<DlgMessage*>(&dialog);
        if (message) {
            // Both texts are read before the action runs, while the dialog is still open and laid
            // out.
            shownText = message->Settings().GetString("text");
            // Only the item texts are joined, so markup tags drop out: "Continue with
            // <b>this</b>?" gives "Continue with this?".
            for (const MarkupItem& item : message->TextView()->Layout().items) laidOutText += item.text;
            act_(*message);
        }
        // Counted for every dialog passed in, so a count of zero shows the application handed
        // nothing to the runner.
        ++runs;
        return dialog.result();
    }
    std::string shownText;
    std::string laidOutText;
    int runs = 0;

private:
    std::function<void(DlgMessage&)> act_;
};

// The index follows the order Buttons() returns. With "{ \"Cancel\", \"Continue\" }", index 0 is
// Cancel and index 1 is Continue, and the tests expect that index back as the answer.
std::function<void(DlgMessage&)> ClickButton(int index) {
    return [index](DlgMessage& dialog) { QTest::mouseClick(dialog.Buttons().at(index), Qt::LeftButton); };
}

// Escape goes where a user's key goes: to the focused button first.
void PressEscape(DlgMessage& dialog) {
    // With no focused widget the key goes to the dialog itself.
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
}
// close() delivers a close event, as the window's close button would.
void CloseWindow(DlgMessage& dialog) { dialog.close(); }

class MessageDialogs : public ::testing::Test {
protected:
    // The language is asserted so that every expected string in this fixture's tests is the
    // English one; a failed ASSERT in SetUp stops the test before its body runs.
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(SetLanguage("en_US"));
    }
    // A new runner is installed on each call, so its texts and count belong to that call only.
    // last_ stays a raw pointer after ownership moves into app_, and the tests read it right after
    // the Show that set it.
    int Show(const DProps& request, std::function<void(DlgMessage&)> act) {
        auto runner = std::make_unique<ScriptedRunner>(std::move(act));
        last_ = runner.get();
        app_.SetDialogRunner(std::move(runner));
        return app_.ShowMessage(nullptr, request);
    }
    QELApp app_{QELApp::Setup{}};
    ScriptedRunner* last_ = nullptr;
};

// Counts how often a widget is enabled and disabled.
class EnableCounter : public QObject {
public:
    // QEvent::EnabledChange arrives after the state has changed, so isEnabled() already gives the
    // new state and tells which counter to raise. Returning false lets the widget handle the event
    // as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            if (static_cast<QWidget*>(watched)->isEnabled()) ++enabled;
            else ++disabled;
        }
        return false;
    }
    int enabled = 0;
    int disabled = 0;
};

// Keeps the "from" value of the last "break" command and counts commands of any name; each call
// answers 1.
class BreakReceiver : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command == "break" && props) from = props->GetString("from");
        ++commands;
        return 1;
    }
    std::string from;
    int commands = 0;
};

// The record always carries "update" set to "1" besides the given keys. OnCommand is called
// directly, on whichever thread calls this, so the worker-thread test relies on the display moving
// the change to the interface thread by itself.
void SendUpdate(DlgProgress& display, std::initializer_list<std::pair<const char*, const char*>> keys) {
    DProps record;
    for (const auto& [name, value] : keys) record.Put(name, value);
    record.Put("update", "1");
    display.OnCommand("update", &record);
}

}  // namespace

TEST_F(MessageDialogs, CancelEscapeAndClosingGiveTheFirstButton) {
    DProps request;
    request.Put("text", "Continue with <b>this</b>?");
    request.Put("buttons", "{ \"Cancel\", \"Continue\" }");
    // Each call installs a new runner. Across the four calls, Cancel, Escape and closing the
    // window all answer 0, the index of the first button, while Continue answers 1.
    EXPECT_EQ(Show(request, ClickButton(0)), 0);
    EXPECT_EQ(Show(request, ClickButton(1)), 1);
    EXPECT_EQ(Show(request, PressEscape), 0);
    EXPECT_EQ(Show(request, CloseWindow), 0);
    // last_ is the runner of the closing case, the last Show.
    EXPECT_EQ(last_->laidOutText, "Continue with this?");
}

TEST_F(MessageDialogs, EmptyTextShowsNothing) {
    DProps request;
    request.Put("buttons", "{ \"Cancel\", \"Continue\" }");
    // The request has buttons but no "text": ShowMessage answers -1 without handing any dialog to
    // the runner.
    EXPECT_EQ(Show(request, ClickButton(1)), -1);
    EXPECT_EQ(last_->runs, 0);
}

TEST_F(MessageDialogs, FileExistsPromptShowsThePathAsTextAndMapsTheAnswers) {
    DProps request;
    // The path holds markup characters; the check below finds it unchanged in the laid-out text,
    // so it was set as plain text and not read as markup.
    request.Put("file", "/tmp/x <b>bold</b> & co.htm");
    // With "append" set to "1" the prompt has three buttons, answering 0, 1 and 2.
    request.Put("append", "1");
    struct Case {
        std::function<void(DlgMessage&)> act;
        int expected;
    };
    const Case cases[] = {{ClickButton(0), 0}, {ClickButton(1), 1}, {ClickButton(2), 2}, {PressEscape, 0},
                          {CloseWindow, 0}};
    for (const Case& c : cases) {
        // One runner per case, and seen points at it, so each check reads only the text of its own
        // run.
        auto runner = std::make_unique<ScriptedRunner>(c.act);
        ScriptedRunner* seen = runner.get();
        app_.SetDialogRunner(std::move(runner));
        EXPECT_EQ(app_.FileExistsPrompt(nullptr, request), c.expected);
        EXPECT_NE(seen->laidOutText.find("/tmp/x <b>bold</b> & co.htm"), std::string::npos) << seen->laidOutText;
    }
    // Without appending there is no third button.
    request.Put("append", "0");
    // The assertion inside the action runs while the dialog is open, before button 1 is clicked to
    // end it.
    auto runner = std::make_unique<ScriptedRunner>([](DlgMessage& dialog) {
        EXPECT_EQ(dialog.Buttons().size(), 2u);
        QTest::mouseClick(dialog.Buttons().at(1), Qt::LeftButton);
    });
    app_.SetDialogRunner(std::move(runner));
    EXPECT_EQ(app_.FileExistsPrompt(nullptr, request), 1);
}

TEST(ProgressDisplay, WorkerUpdatesMoveTheBarOnTheInterfaceThread) {
    TestApplication();
    DlgProgress display;
    BreakReceiver receiver;
    // Started with no owner; the bar has a maximum of 100 before any update.
    display.StartProgress(nullptr, &receiver);
    EXPECT_EQ(display.Bar()->maximum(), 100);

    // dpos is a fraction and range the bar's maximum: 0.5 of 1000 gives the value 500.
    std::thread worker([&display] { SendUpdate(display, {{"dpos", "0.50000"}, {"range", "1000"}, {"status1", "Scan"}}); });
    worker.join();
    // The worker has already finished, but QTRY_COMPARE keeps running the event loop until the
    // value matches or its timeout passes, so an update queued for the interface thread gets
    // handled.
    QTRY_COMPARE(display.Bar()->value(), 500);
    EXPECT_EQ(display.Bar()->maximum(), 1000);
    EXPECT_EQ(display.Shown().status1, "Scan");

    // The marquee runs without a position and leaves the one before it alone.
    SendUpdate(display, {{"marquee", "30"}, {"dpos", "0.9"}, {"range", "5000"}});
    // A minimum and maximum of 0 make a QProgressBar show its busy indicator.
    QTRY_COMPARE(display.Bar()->maximum(), 0);
    EXPECT_EQ(display.Bar()->minimum(), 0);
    SendUpdate(display, {{"marquee", "0"}});
    QTRY_COMPARE(display.Bar()->maximum(), 1000);
    EXPECT_EQ(display.Bar()->value(), 500);

    // "enabled" 0 disables Break.
    SendUpdate(display, {{"enabled", "0"}});
    QTRY_VERIFY(!display.BreakButton()->isEnabled());
}

TEST(ProgressDisplay, BreakTellsTheReceiverAndStopsTheAnimation) {
    TestApplication();
    DlgProgress display;
    BreakReceiver receiver;
    // Set before StartProgress, so the bar starts as a marquee with a maximum of 0.
    display.SetValue("marquee", "1");
    display.StartProgress(nullptr, &receiver);
    EXPECT_EQ(display.Bar()->maximum(), 0);
    // The click is expected to reach the receiver as a "break" command from "progress", to set the
    // stopping state and to end the marquee, so the maximum is above 0 again.
    QTest::mouseClick(display.BreakButton(), Qt::LeftButton);
    EXPECT_EQ(receiver.from, "progress");
    EXPECT_TRUE(display.IsStopping());
    EXPECT_GT(display.Bar()->maximum(), 0);

    // Without a receiver Break does nothing.
    DlgProgress lonely;
    lonely.StartProgress(nullptr, nullptr);
    QTest::mouseClick(lonely.BreakButton(), Qt::LeftButton);
    EXPECT_FALSE(lonely.IsStopping());
}

// Expected counts: starting disables the owner (1), each hide enables it (1, 2, 3), each
// ShowProgress(true) on a hidden display disables it (2, 3, 4), and destroying the shown display
// enables it a fourth time. A second HideProgress or ShowProgress in a row adds nothing.
TEST(ProgressDisplay, OwnerIsEnabledAgainExactlyOnceEachTime) {
    TestApplication();
    QWidget owner;
    owner.show();
    EnableCounter counter;
    // The filter watches only the owner, so the display's own enable changes are not counted.
    owner.installEventFilter(&counter);
    {
        DlgProgress display;
        display.StartProgress(&owner, nullptr);
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(display.isEnabled()) << "the display stays usable while its owner is disabled";
        // The second call finds the owner already enabled and raises no further EnabledChange.
        display.HideProgress();
        display.HideProgress();
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_EQ(counter.enabled, 1);

        display.ShowProgress(true);
        display.ShowProgress(true);
        EXPECT_EQ(counter.disabled, 2);
        QTest::keyClick(&display, Qt::Key_Escape);  // hides, the job goes on
        EXPECT_FALSE(display.isVisible());
        EXPECT_EQ(counter.enabled, 2);

        display.ShowProgress(true);
        // A close event sent straight to the display hides it the same way Escape did, raising the
        // enabled count from 2 to 3.
        QCloseEvent close;
        QApplication::sendEvent(&display, &close);
        EXPECT_EQ(counter.enabled, 3);

        display.ShowProgress(true);
        EXPECT_FALSE(owner.isEnabled());
    }
    // Destroyed while shown: the owner is not left disabled.
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(counter.enabled, 4);
    EXPECT_EQ(counter.disabled, 4);
}

TEST(ProgressDisplay, ModalFormHasNoHideButton) {
    TestApplication();
    ASSERT_TRUE(SetLanguage("en_US"));
    DlgProgress modal;
    modal.SetValue("modal", "1");
    modal.StartProgress(nullptr, nullptr);
    // isHidden reports the button's explicit hide, while isVisible for Break also needs the
    // started dialog to be shown.
    EXPECT_TRUE(modal.HideButton()->isHidden());
    EXPECT_TRUE(modal.BreakButton()->isVisible());
    // These strings are the en_US texts asserted above.
    EXPECT_EQ(modal.windowTitle(), "Current task");

    DlgProgress modeless;
    modeless.StartProgress(nullptr, nullptr);
    EXPECT_TRUE(modeless.HideButton()->isVisible());
    EXPECT_EQ(modeless.BreakButton()->Text(), "Cancel Task");
    EXPECT_EQ(modeless.HideButton()->Text(), "Hide Window");
    EXPECT_EQ(modeless.BreakButton()->Hint(), "Stop the running task");
}

// The "processor" pointer in the request receives a "command" whose "name" is the link's href when
// the link in the text is clicked.
TEST_F(MessageDialogs, LinksInTheTextGoToTheProcessor) {
    struct LinkReceiver : DPropsCommand {
        std::intptr_t OnCommand(std::string_view command, DProps* props) override {
            if (command == "command" && props) names.push_back(props->GetString("name"));
            return 1;
        }
        std::vector<std::string> names;
    } processor;
    DProps request;
    request.Put("text", "Report is ready. <a href=\"proj.open\">Open it</a>");
    request.PutPointer("processor", &processor);
    const int answer = Show(request, [&](DlgMessage& dialog) {
        DCText* text = dialog.TextView();
        // A press beside the link is not a link.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_TRUE(processor.names.empty());
        for (const MarkupItem& item : text->Layout().items) {
            if (!item.link) continue;
            // Clicks the centre of the first link item's drawn rectangle: a rectangle from 10 to
            // 50 across and 4 to 20 down is clicked at (30, 12). Only the first link is clicked,
            // so exactly one name is expected.
            const UiRect rect = item.DrawnRect();
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
            break;
        }
        // Cancel ends the dialog, so the answer is 0.
        QTest::mouseClick(dialog.Buttons().at(0), Qt::LeftButton);
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(processor.names, std::vector<std::string>{"proj.open"});
}
