/*
 * Checks the treemap view against a report of a small temporary tree. The fixture builds the
 * report with statistics, gives it to a fake host, shows the view at 800 by 600, and forces a
 * layout so tiles exist before any input. Tests find a folder's tile in that layout and click or
 * double-click at its centre, then check the report's current folder, the zoom path and Back
 * button, the dimming under a folder filter, and the empty map once the report closes.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <memory>

#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "core/NotifyCodes.h"
#include "core/TempFolder.h"
#include "engine/TempTree.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "views/treemap/TreemapWidget.h"
#include "views/treemap/WinTreemap.h"

namespace {

// A report of a small tree: "docs" holds text documents, "pics" pictures in a subfolder.
class TreemapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree_.Folder("docs");
        // "docs" totals 4000000 bytes and "pics" 4500000, 4000000 of them in "trip", so every
        // folder gets a tile large enough to hit.
        tree_.File("docs/a.txt", 3000000);
        tree_.File("docs/b.doc", 1000000);
        tree_.Folder("pics");
        tree_.File("pics/cover.jpg", 500000);
        tree_.Folder("pics/trip");
        tree_.File("pics/trip/p1.jpg", 2000000);
        tree_.File("pics/trip/p2.png", 2000000);
        report_ = std::make_unique<KVRProject>(nullptr, history_.Path());
        report_->Props().PutString("path", tree_.Root());
        report_->Props().PutLong("stats", 1);
        report_->Props().PutLong("temp", 1);
        ASSERT_TRUE(report_->Build(false));
        host_.report = report_.get();
        view_ = std::make_unique<WinTreemap>(host_);
        view_->resize(800, 600);
        view_->show();
        // Rebuild feeds the report to the map, and LayoutNow computes the tiles at once. Without
        // it, Layout() could still be empty when CentreOf runs.
        view_->Rebuild();
        view_->Map()->LayoutNow();
    }

    // A linear scan of the direct children by name, giving nullptr when none matches.
    const DItem* Child(const DItem& folder, const std::string& name) {
        for (const DItem* child = folder.FirstChild(); child; child = child->Next()) {
            if (child->name == name) return child;
        }
        return nullptr;
    }

    // The centre of a folder's tile.
    QPoint CentreOf(const DItem* folder) {
        const TreemapLayout* layout = view_->Map()->Layout();
        for (const TreemapTile& tile : layout->Tiles()) {
            if (tile.kind == TreemapTileKind::Folder && tile.folder == folder) {
                // The centre of the tile's inner rectangle, truncated to whole pixels, which lies
                // inside the folder and not on its frame.
                return QPoint(static_cast<int>(tile.inner.x + tile.inner.w / 2),
                              static_cast<int>(tile.inner.y + tile.inner.h / 2));
            }
        }
        // ADD_FAILURE marks the test failed but lets it go on, so the point (0, 0) is returned.
        ADD_FAILURE() << "no tile";
        return {};
    }

    TempTree tree_;
    TempFolder history_;
    std::unique_ptr<KVRProject> report_;
    FakeViewHost host_;
    std::unique_ptr<WinTreemap> view_;
};

TEST_F(TreemapViewTest, AClickMakesTheFolderCurrentAndTheFolderTreeFollows) {
    const DItem* docs = Child(*report_->Root(), "docs");
    ASSERT_NE(docs, nullptr);
    // A single click selects without zooming: the report's current item becomes "docs" and the
    // host is asked to select it in the folder tree.
    QTest::mouseClick(view_->Map(), Qt::LeftButton, {}, CentreOf(docs));
    EXPECT_EQ(report_->CurrentItem(), docs);
    ASSERT_FALSE(host_.notifications.empty());
    EXPECT_EQ(host_.notifications.back().code, notify::kSelectInTree);
    EXPECT_EQ(host_.notifications.back().param1, reinterpret_cast<std::intptr_t>(docs));

    HintText hint;
    // The hint at the same point names the folder in its head and gives a percentage in its text.
    ASSERT_TRUE(view_->Map()->QueryHint(CentreOf(docs), hint));
    EXPECT_NE(hint.head.find("docs"), std::string::npos);
    EXPECT_NE(hint.text.find("%"), std::string::npos);
}

TEST_F(TreemapViewTest, DoubleClickZoomsInAndBackZoomsOut) {
    const DItem* pics = Child(*report_->Root(), "pics");
    ASSERT_NE(pics, nullptr);
    EXPECT_FALSE(view_->BackButton()->isEnabled());
    const DItem* trip = Child(*pics, "trip");
    ASSERT_NE(trip, nullptr);
    // A double-click zooms into the innermost folder under the pointer; the way back goes
    // through every folder between.
    QTest::mouseDClick(view_->Map(), Qt::LeftButton, {}, CentreOf(trip));
    EXPECT_EQ(view_->ZoomFolder(), trip);
    EXPECT_EQ(view_->Map()->Root(), trip);
    EXPECT_TRUE(view_->BackButton()->isEnabled());
    view_->BackButton()->click();
    EXPECT_EQ(view_->ZoomFolder(), pics);
    // Backspace has the same effect as the Back button.
    QTest::keyClick(view_->Map(), Qt::Key_Backspace);
    EXPECT_EQ(view_->ZoomFolder(), report_->Root());
    QTest::keyClick(view_->Map(), Qt::Key_Backspace);  // nothing above the report folder
    EXPECT_EQ(view_->ZoomFolder(), report_->Root());
}

TEST_F(TreemapViewTest, TheFolderFilterDimsWhatDoesNotMatch) {
    // Only pictures lie under "pics", so it stays bright under the images filter, while "docs"
    // holds no picture and is dimmed.
    DItem* images = report_->Statistics().FindCategory("images");
    ASSERT_NE(images, nullptr);
    host_.folderFilter = images;
    view_->OnNotify(notify::kFolderFilter, 0, 0);
    view_->Map()->LayoutNow();
    const TreemapLayout* layout = view_->Map()->Layout();
    const DItem* docs = Child(*report_->Root(), "docs");
    const DItem* pics = Child(*report_->Root(), "pics");
    int dimmedDocs = 0, brightPics = 0;
    for (std::size_t i = 0; i < layout->Tiles().size(); ++i) {
        const TreemapTile& tile = layout->Tiles()[i];
        if (tile.kind != TreemapTileKind::Folder) continue;
        // IsDimmed takes the tile's index in the layout. Counts of exactly 1 also prove each
        // folder has a single folder tile.
        if (tile.folder == docs) dimmedDocs += view_->Map()->IsDimmed(static_cast<int>(i)) ? 1 : 0;
        if (tile.folder == pics) brightPics += view_->Map()->IsDimmed(static_cast<int>(i)) ? 0 : 1;
    }
    EXPECT_EQ(dimmedDocs, 1);
    EXPECT_EQ(brightPics, 1);

    // Closing the report empties the map.
    view_->OnNotify(notify::kReportClosing, 0, 0);
    EXPECT_EQ(view_->Map()->Layout(), nullptr);
    EXPECT_EQ(view_->ZoomFolder(), nullptr);
}

}  // namespace
