// The Qt menu and save dialog, acted on through their runners (offscreen, nothing waits).
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <gtest/gtest.h>

#include "core/TempFolder.h"  // tests/core
#include "ui/QtTestApp.h"
#include "ui/dialogs/QtExportChoices.h"

namespace {

// Registers the Qt test environment with googletest; storing the returned pointer at namespace
// scope makes the call run during static initialization, before any test starts.
const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

TEST(QtExportChoices, MenuAnswersTheEntryChosen) {
    QtExportChoices choices(nullptr);
    QPoint shownAt;
    int pick = 0;
    // The runner replaces running the menu. It records where the menu would open, checks that both
    // entries became actions, and returns the action at index pick, or nullptr to act as a
    // dismissed menu.
    choices.SetMenuRunner([&](QMenu& menu, const QPoint& at) -> QAction* {
        shownAt = at;
        EXPECT_EQ(menu.actions().size(), 2);
        EXPECT_EQ(menu.actions().at(1)->text(), QString::fromUtf8("Все файлы"));
        return pick < 0 ? nullptr : menu.actions().at(pick);
    });
    const std::vector<std::string> entries = {"Selected", "Все файлы"};
    // The answer is one-based. Action 0 answers 1, action 1 answers 2 and a dismissed menu answers
    // 0. The screen point reaches the runner unchanged as a QPoint.
    EXPECT_EQ(choices.ChooseRows(entries, ScreenPoint{30, 40}), 1);
    EXPECT_EQ(shownAt, QPoint(30, 40));
    pick = 1;
    EXPECT_EQ(choices.ChooseRows(entries, std::nullopt), 2);
    pick = -1;
    EXPECT_EQ(choices.ChooseRows(entries, std::nullopt), 0);
}

TEST(QtExportChoices, DialogStartsWithTheRememberedFilterAndAnswersTheChosenOne) {
    TempFolder folder;
    QtExportChoices choices(nullptr);
    ExportDialogRequest request;
    request.title = "Specify File name and File format";
    request.fileName = "_home_ann_files";
    request.format = ExportFormat::Text;

    // The runner first checks how ChooseFile prepared the dialog. It has the request's title and
    // both filters, the remembered Text filter is selected, it is in save mode, and it does not
    // confirm overwrites. The runner then acts as the user: it picks a folder, types a non-ASCII
    // name and switches to the HTML filter.
    choices.SetDialogRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(request.title.c_str()));
        EXPECT_EQ(dialog.nameFilters(), QStringList({QtExportChoices::kHtmlFilter, QtExportChoices::kTextFilter}));
        EXPECT_EQ(dialog.selectedNameFilter(), QtExportChoices::kTextFilter);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        dialog.setDirectory(QString::fromStdString(folder.Path()));
        dialog.selectFile(QString::fromUtf8("Отчёт"));
        dialog.selectNameFilter(QtExportChoices::kHtmlFilter);
        return int(QDialog::Accepted);
    });
    ExportDialogAnswer answer;
    ASSERT_TRUE(choices.ChooseFile(request, answer));
    // The path is the folder plus the typed name, with no extension added here. The format follows
    // the filter selected last, not the one the dialog opened with.
    EXPECT_EQ(answer.path, folder.Path() + "/Отчёт");
    EXPECT_EQ(answer.format, ExportFormat::Html);

    // A rejected dialog makes ChooseFile return false.
    choices.SetDialogRunner([](QFileDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(choices.ChooseFile(request, answer));
}

}  // namespace
