// The Preview view of the details area: it shows the file the file list selected, follows
// the details area's visibility, and forgets the file when the report or folder changes.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <fstream>

#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "views/ViewFactory.h"
#include "views/preview/WinPreview.h"

TEST(WinPreview, ShowsTheSelectedFileWhileVisible) {
    SetLanguage("en_US");
    TempFolder folder;
    const std::string first = folder.File("first.txt");
    const std::string second = folder.File("second.txt");
    std::ofstream(first) << "first file";
    std::ofstream(second) << "second file";

    FakeViewHost host;
    QWidget parent;
    parent.resize(400, 300);
    std::unique_ptr<IWinView> view = CreateView(ViewKind::Preview, host, &parent);
    ASSERT_NE(view, nullptr);
    host.receiver = view.get();
    view->Widget()->resize(400, 300);
    parent.show();
    auto* text = view->Widget()->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    auto shows = [&](const QString& expected) {
        return QTest::qWaitFor([&] { return text->toPlainText() == expected; }, 5000);
    };

    host.SelectFile(first);
    EXPECT_TRUE(shows("first file"));

    // Hidden, the view reads nothing; shown again, it catches up with the selection.
    view->OnNotify(notify::kPreviewVisible, 0, 0);
    EXPECT_TRUE(shows(""));
    host.SelectFile(second);
    QTest::qWait(100);
    EXPECT_EQ(text->toPlainText(), "");
    view->OnNotify(notify::kPreviewVisible, 1, 0);
    EXPECT_TRUE(shows("second file"));

    // A new folder or report: the file is forgotten.
    for (int code : {notify::kFolderSelected, notify::kReportListChanged, notify::kReportClosing}) {
        host.SelectFile(first);
        EXPECT_TRUE(shows("first file"));
        view->OnNotify(code, 1, 0);
        EXPECT_TRUE(shows("")) << code;
    }

    // A new language: the pane is made again, showing the selection with its new labels.
    host.SelectFile(second);
    SetLanguage("ru_RU");
    view->UpdateLanguage();
    text = view->Widget()->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(shows("second file"));
    SetLanguage("en_US");
    host.receiver = nullptr;
}
