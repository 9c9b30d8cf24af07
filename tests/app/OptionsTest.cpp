// The options dialog of the running program: the settings its controls write, and the
// removal of history files, which acts on the chosen folder only and asks before
// permanent savings go.
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "AppFixture.h"
#include "app/CommandIds.h"
#include "app/DlgOptions.h"
#include "app/QELWindow.h"
#include "core/NotifyCodes.h"
#include "history/KVRHistory.h"
#include "report/KVRProject.h"
#include "ui/ICButton.h"
#include "ui/lists/DCList.h"

namespace {

// Keeps every notification code in arrival order and ignores both values.
class CodeRecorder : public INotifyReceiver {
public:
    void OnNotify(int code, std::int64_t, std::int64_t) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Linear search by folder; -1 when no row has it, which is also what the test expects once a
// folder's row is gone.
int RowOfFolder(const DlgOptions& dialog, const std::string& folder) {
    for (size_t i = 0; i < dialog.Rows().size(); ++i)
        if (dialog.Rows()[i].folder == folder) return static_cast<int>(i);
    return -1;
}

}  // namespace

class Options : public AppFixture {};

TEST_F(Options, ControlsWriteTheirSettings) {
    Start();
    // The test expects unchecked auto saving to give history.type 1 and the second load mode to
    // give exec.prior 2. A checked preview box stores its hide setting as 0, and only a box's last
    // state counts, so checking then unchecking the HTML preview leaves preview.hide.htm at 1.
    runner_->onDialog = [](QDialog& dialog) {
        auto& options = dynamic_cast<DlgOptions&>(dialog);
        EXPECT_TRUE(options.AutoSaving()->isChecked());
        options.AutoSaving()->setChecked(false);
        options.LoadMode()->setCurrentIndex(1);
        options.PreviewPdf()->setChecked(true);
        options.PreviewHtml()->setChecked(true);
        options.PreviewHtml()->setChecked(false);
        // The button must be at least as wide as its size hint, so its label is not cut.
        EXPECT_GE(options.RemoveAllButton()->width(), options.RemoveAllButton()->sizeHint().width());
        return static_cast<int>(QDialog::Accepted);
    };
    App().RunCommand(command::kOptions);
    ASSERT_EQ(runner_->dialogs, std::vector<std::string>{"DlgOptions"});
    EXPECT_EQ(App().Settings().GetInt("history.type"), 1);
    EXPECT_EQ(App().Settings().GetInt("exec.prior"), 2);
    EXPECT_EQ(App().Settings().GetInt("preview.hide.pdf"), 0);
    EXPECT_EQ(App().Settings().GetInt("preview.hide.htm"), 1);

    // The next start is back in the background mode.
    App().Exit(0, true);
    app_.reset();
    Start();
    EXPECT_EQ(App().Settings().GetInt("exec.prior"), 0);
    EXPECT_EQ(App().Settings().GetInt("history.type"), 1);
}

TEST_F(Options, HistoryRemovalActsOnTheChosenFolderAndAsksBeforePermanentSavings) {
    Start();
    // Alpha ends with two savings, one of them temporary; gamma ends with one temporary saving.
    const std::string alpha = MakeFolder("alpha", {{"a", 10}});
    const std::string beta = MakeFolder("beta", {{"b", 20}});
    const std::string gamma = MakeFolder("gamma", {{"c", 30}});
    ASSERT_TRUE(BuildReport(alpha));
    // The first saving of alpha becomes permanent; a second build adds a temporary one.
    KVRProject& first = *Reports().At(0);
    ASSERT_TRUE(first.History().SaveReport(SnapshotSource{first.Root(), &first.Props()}, 1,
                                           App().Settings().GetInt("history.level"), false));
    ASSERT_TRUE(BuildReport(alpha));
    ASSERT_TRUE(BuildReport(beta));
    ASSERT_TRUE(BuildReport(gamma));
    // Captured before the dialog opens so it can be deleted while the dialog still shows the old
    // list.
    const std::string betaHistory = Reports().At(2)->History().Folder();
    ASSERT_FALSE(betaHistory.empty());

    CodeRecorder recorder;
    App().MainWindow()->AddNotifyReceiver(&recorder);
    runner_->onDialog = [&](QDialog& dialog) -> int {
        auto& options = dynamic_cast<DlgOptions&>(dialog);
        EXPECT_EQ(options.Rows().size(), 3u);
        const int alphaRow = RowOfFolder(options, alpha);
        // Returning early keeps the indexes below from using -1.
        if (alphaRow < 0) {
            ADD_FAILURE() << "no row for " << alpha;
            return 0;
        }
        EXPECT_EQ(options.Rows()[static_cast<size_t>(alphaRow)].savings, 2);
        EXPECT_EQ(options.Rows()[static_cast<size_t>(alphaRow)].temporary, 1);
        // Column 2 shows all savings and the temporary ones: "2 / 1".
        EXPECT_EQ(options.HistoryList().CellText(alphaRow, 2), "2 / 1");
        EXPECT_FALSE(options.RemoveAllButton()->isEnabled()) << "nothing chosen yet";

        // Gamma is chosen; meanwhile beta's history goes (another program, say): the list
        // shifts, and the removal still finds gamma by its signature.
        options.Choose(RowOfFolder(options, gamma));
        std::filesystem::remove_all(betaHistory);
        QTest::mouseClick(options.RemoveTemporaryButton(), Qt::LeftButton);
        // After the removal the list is read again: gamma, whose only saving was temporary, and
        // beta, deleted from disk, are both gone, leaving alpha alone.
        EXPECT_EQ(RowOfFolder(options, gamma), -1) << "its only saving was temporary";
        EXPECT_EQ(options.Rows().size(), 1u);
        EXPECT_EQ(options.Rows()[0].folder, alpha);
        EXPECT_EQ(options.Rows()[0].savings, 2) << "alpha untouched";

        // Alpha: the temporary saving goes without a question, the permanent one asks.
        options.Choose(RowOfFolder(options, alpha));
        QTest::mouseClick(options.RemoveTemporaryButton(), Qt::LeftButton);
        EXPECT_TRUE(runner_->messages.empty());
        EXPECT_EQ(options.Rows()[0].savings, 1);
        EXPECT_EQ(options.Rows()[0].temporary, 0);
        // The choice is kept by key, not by row, across the rereading.
        EXPECT_EQ(options.Chosen(), options.Rows()[0].key) << "still chosen after the list was read again";
        EXPECT_FALSE(options.RemoveTemporaryButton()->isEnabled());

        // Answers are queued for the question the runner shows: 0 is Cancel, which keeps the
        // permanent saving; 1 is Remove.
        runner_->answers = {0};  // Cancel
        QTest::mouseClick(options.RemoveAllButton(), Qt::LeftButton);
        EXPECT_EQ(runner_->messages.size(), 1u);
        EXPECT_NE(runner_->messages.at(0).find("permanent"), std::string::npos);
        EXPECT_EQ(options.Rows().size(), 1u);
        runner_->answers = {1};  // Remove
        QTest::mouseClick(options.RemoveAllButton(), Qt::LeftButton);
        EXPECT_TRUE(options.Rows().empty());
        EXPECT_TRUE(options.Updated());
        return static_cast<int>(QDialog::Accepted);
    };
    App().RunCommand(command::kOptions);
    // The removal reaches the main window's receivers as kHistoryChanged, and the modal section
    // has ended.
    EXPECT_NE(std::find(recorder.codes.begin(), recorder.codes.end(), notify::kHistoryChanged), recorder.codes.end());
    EXPECT_FALSE(App().IsModal());
    // Taken off before the local recorder goes out of scope.
    App().MainWindow()->RemoveNotifyReceiver(&recorder);
}
