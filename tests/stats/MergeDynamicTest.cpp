#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "stats/CategoryPalette.h"

using namespace statstest;

namespace {

std::string ChildTitles(const DItem* branch) {
    std::string titles;
    for (const DItem* child = branch->FirstChild(); child; child = child->Next())
        titles += (titles.empty() ? "" : ", ") + child->name;
    return titles;
}

// Two finished scan tasks whose categories a report takes over.
struct TwoTasks {
    FakeAssociations desktop;
    DProps colours;
    KVRStats report;
    KVRStats taskA;
    KVRStats taskB;
    std::unique_ptr<DItem> root{new DItem("/.")};
    DItem* folderA = DItem::Create(root.get(), "a");
    DItem* folderB = DItem::Create(root.get(), "b");

    TwoTasks() {
        desktop.applications = {{"txt", "Editor"}, {"md", "Editor"}, {"csv", "Editor"},
                                {"jpg", "Viewer"}, {"png", "Painter"}, {"z", "alpha"}};
        colours.PutInt64("assoc.Viewer", 0x123456);
        for (KVRStats* stats : {&report, &taskA, &taskB}) {
            Build(*stats, true, &desktop);
            stats->SetColourStore(&colours);
        }
        for (const char* name : {"a.txt", "b.md", "c.jpg", "README"}) taskA.ScanItem(folderA, File(name), "/a");
        for (const char* name : {"d.txt", "e.csv", "f.png", "g.z"}) taskB.ScanItem(folderB, File(name), "/b");
    }
};

TEST(MergeDynamicTest, ReportTakesOverExtensionsAndApplications) {
    TwoTasks t;
    t.report.MergeDynamicCategories(t.taskA);
    t.report.MergeDynamicCategories(t.taskB);

    EXPECT_EQ(ChildTitles(t.report.FindCategory("exten")), "csv, jpg, md, png, txt, z");
    EXPECT_EQ(ChildTitles(t.report.FindCategory("assoc")), "alpha, Editor, Painter, Undefined association, Viewer");

    // Moved nodes leave their task; an extension both tasks saw stays behind in the second.
    EXPECT_EQ(t.taskA.ExtensionCategory("txt"), nullptr);
    EXPECT_EQ(t.taskA.FindCategory("ext.txt"), nullptr);
    ASSERT_NE(t.taskB.ExtensionCategory("txt"), nullptr);
    EXPECT_EQ(t.report.ExtensionCategory("txt")->Parent(), t.report.FindCategory("exten"));

    // One application reached by both tasks lists each of its extensions once.
    const DItem* editor = t.report.AssociationCategory("Editor");
    EXPECT_EQ(editor->props.GetString("list"), "txt | md | csv");
    EXPECT_EQ(editor->props.GetString("desc"), "*.txt, *.md, *.csv");
    EXPECT_TRUE(t.report.FilterFile(editor->key, File("x.csv")));
    EXPECT_TRUE(t.report.MarkMatches(File("x.csv"), editor->key));

    // The tasks' counters add up under the report's categories.
    t.report.MergeSubfolders(t.root.get(), false);
    EXPECT_EQ(Counted(*t.root, "ext.txt").files, 2);
    EXPECT_EQ(Counted(*t.root, editor->key).files, 4);

    // Known extensions are counted without asking the desktop again.
    const int lookups = t.desktop.applicationLookups;
    DItem more("more");
    t.report.ScanItem(&more, File("h.csv"), "/");
    EXPECT_EQ(t.desktop.applicationLookups, lookups);
    EXPECT_EQ(Counted(more, editor->key).files, 1);
}

TEST(MergeDynamicTest, ApplicationsKeepTheirRememberedColours) {
    TwoTasks t;
    t.report.MergeDynamicCategories(t.taskA);
    t.report.MergeDynamicCategories(t.taskB);

    const auto colourOf = [&](const char* application) {
        return t.report.AssociationCategory(application)->props.GetInt64("color");
    };
    // Colours are handed out in the order applications arrive, remembered by name.
    EXPECT_EQ(colourOf("Viewer"), 0x123456);  // remembered from an earlier report
    EXPECT_EQ(colourOf("Editor"), AssociationColour(0));
    EXPECT_EQ(colourOf("Undefined association"), AssociationColour(1));
    EXPECT_EQ(colourOf("Painter"), AssociationColour(2));
    EXPECT_EQ(colourOf("alpha"), AssociationColour(3));
    EXPECT_EQ(t.colours.GetInt64("assoc"), 4);
    EXPECT_EQ(t.colours.GetInt64("assoc.Painter"), AssociationColour(2));

    // A later report gives the same application the same colour.
    TwoTasks later;
    later.colours.Assign(t.colours);
    later.report.MergeDynamicCategories(later.taskB);
    EXPECT_EQ(later.report.AssociationCategory("Painter")->props.GetInt64("color"), AssociationColour(2));
    EXPECT_EQ(later.colours.GetInt64("assoc"), 4);
}

TEST(MergeDynamicTest, NothingToTakeAtTheBasicLevel) {
    TwoTasks t;
    KVRStats basic;
    Build(basic, false);
    basic.MergeDynamicCategories(t.taskA);
    EXPECT_EQ(basic.FindCategory("ext.txt"), nullptr);
    EXPECT_NE(t.taskA.FindCategory("ext.txt"), nullptr);
    t.report.MergeDynamicCategories(t.report);  // merging with itself changes nothing
    EXPECT_EQ(t.report.FindCategory("exten")->FirstChild(), nullptr);
}

}  // namespace
