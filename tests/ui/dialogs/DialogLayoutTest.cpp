// The message box and the progress display in a language with long captions, and the modal
// progress display that cannot be closed away from its running job (offscreen).
#include <QCloseEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "core/Language.h"
#include "ui/FakeMeasure.h"
#include "ui/ICButton.h"
#include "ui/QtTestApp.h"
#include "ui/dialogs/DlgMessage.h"
#include "ui/dialogs/DlgProgress.h"
#include "ui/dialogs/MessageSettings.h"

namespace {

// Registers the Qt test environment once for this binary.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

// Counts only "break" commands and answers 1 to every command.
class BreakCounter : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps*) override {
        if (command == "break") ++breaks;
        return 1;
    }
    int breaks = 0;
};

class RussianDialogs : public ::testing::Test {
protected:
    // The assert makes a missing language fail the test instead of quietly running in English, and
    // TearDown restores English for later tests.
    void SetUp() override { ASSERT_TRUE(SetLanguage("ru_RU")); }
    void TearDown() override { SetLanguage("en_US"); }
};

}  // namespace

TEST(MessageButtons, AGivenWidthTooNarrowForItsCaptionGrows) {
    FixedWidthMeasure measure(10);
    MessageButtonMetrics metrics;  // margin 6, minimum 68, grid 4, gap 8
    DProps settings;
    settings.Put("button0.text", "Cancel");                  // 60 px: fits in 100
    settings.PutLong("button0.size", 100);
    settings.Put("button1.text", "Дописать в конец файла");  // 220 px: 100 would cut it
    settings.PutLong("button1.size", 100);
    // A given width grows only when caption plus margins exceed it: 60 + 12 = 72 fits in 100, but
    // 220 + 12 = 232 does not.
    const std::vector<MessageButton> buttons = LayoutMessageButtons(settings, measure, metrics);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].width, 100);
    EXPECT_EQ(buttons[1].width, 232);  // 220 + 2 margins, on the grid
    // The total is both widths plus one gap between the two buttons: 100 + 8 + 232 = 340.
    EXPECT_EQ(settings.GetInt("buttons.size"), 100 + 8 + 232);
}

TEST_F(RussianDialogs, CaptionsAreShownWhole) {
    DlgProgress progress;
    progress.StartProgress(nullptr, nullptr);
    for (ICButton* button : {progress.BreakButton(), progress.HideButton()}) {
        EXPECT_FALSE(button->Text().isEmpty());
        // ShownText equal to Text means the caption was not shortened to fit.
        EXPECT_EQ(button->ShownText(), button->Text()) << button->Text().toStdString();
    }
    EXPECT_LE(progress.HideButton()->geometry().right(), progress.width() - 1);

    DProps request;
    request.Put("text", "Файл уже существует.");
    // The button captions come from the language file; the check below expects three buttons from
    // them.
    request.Put("buttons", LangText("messages", "menu.append", ""));
    DProps settings;
    ASSERT_TRUE(MessageDialogSettings(request, settings));
    DlgMessage message(nullptr, settings);
    message.show();
    ASSERT_EQ(message.Buttons().size(), 3u);
    for (ICButton* button : message.Buttons()) EXPECT_EQ(button->ShownText(), button->Text()) << button->Text().toStdString();
}

TEST(ProgressDisplay, ModalFormTurnsCloseAndEscapeIntoBreak) {
    ASSERT_TRUE(SetLanguage("en_US"));
    QWidget owner;
    owner.show();
    BreakCounter job;
    DlgProgress modal;
    // The modal flag is set before StartProgress, which is given both the owner window and the
    // job.
    modal.SetValue("modal", "1");
    modal.StartProgress(&owner, &job);
    ASSERT_TRUE(modal.isVisible());

    // Escape sends exactly one "break" to the job, while the dialog stays shown and keeps its
    // owner disabled.
    QTest::keyClick(&modal, Qt::Key_Escape);
    EXPECT_EQ(job.breaks, 1);
    EXPECT_TRUE(modal.IsStopping());
    EXPECT_TRUE(modal.isVisible());  // it stays until its job has stopped
    EXPECT_FALSE(owner.isEnabled());

    // A later close request sends no second "break" because the dialog already counts as stopping.
    QCloseEvent close;
    QApplication::sendEvent(&modal, &close);
    EXPECT_EQ(job.breaks, 1);  // the job is stopping already
    EXPECT_TRUE(modal.isVisible());

    // The modeless form still hides and lets its job go on.
    DlgProgress modeless;
    BreakCounter background;
    modeless.StartProgress(nullptr, &background);
    QTest::keyClick(&modeless, Qt::Key_Escape);
    EXPECT_FALSE(modeless.isVisible());
    EXPECT_EQ(background.breaks, 0);
}

TEST(ProgressDisplay, ALongStatusLineLosesItsMiddleNotItsEnd) {
    DlgProgress display;
    display.StartProgress(nullptr, nullptr);
    const std::string path = "/home/user/" + std::string(300, 'x') + "/the-folder-being-scanned";
    DProps record;
    record.Put("status2", path);
    record.Put("update", "1");
    // The record goes in through the command interface; Refresh is called before the label is
    // read.
    display.OnCommand("update", &record);
    display.Refresh();
    const QLabel* line = display.StatusLine(2);
    const QString shown = line->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/user/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/the-folder-being-scanned"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), display.width());
    // Only the label is shortened; Shown() keeps the whole path.
    EXPECT_EQ(display.Shown().status2, path);
}
