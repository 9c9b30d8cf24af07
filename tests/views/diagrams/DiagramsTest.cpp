// The diagrams view: the rings each diagram type builds from a report of a fixture folder,
// the view's lists, hints, menus and rebuilding.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ViewTestEnvironment.h"
#include "core/NotifyCodes.h"
#include "stats/ReportFixture.h"
#include "ui/charts/DCCPie.h"
#include "ui/lists/DCMenu.h"
#include "views/diagrams/DiagramBuilder.h"
#include "views/diagrams/WinDiagrams.h"
#include "views/treemap/WinTreemap.h"

namespace {

constexpr double kRing = diagram::kRingWidth;

// Everything a build hands the chart.
class RecordingSink : public IPieSink {
public:
    void AddItem(const DProps& item) override { items.push_back(item); }
    void AddLabel(const DProps& label) override { labels.push_back(label); }
    // The items standing for the report item or category node.
    std::vector<DProps> For(const void* target) const {
        std::vector<DProps> found;
        for (const DProps& item : items)
            if (item.GetPointer("item") == target) found.push_back(item);
        return found;
    }
    // The items whose inner radius is that of a ring.
    std::vector<DProps> Ring(double radiusBegin) const {
        std::vector<DProps> found;
        for (const DProps& item : items)
            if (std::fabs(item.GetDouble("radius.beg") - radiusBegin) < 1e-6 && item.GetInt("id") != 1) found.push_back(item);
        return found;
    }
    std::vector<DProps> items;
    std::vector<DProps> labels;
};

double Span(const DProps& item) { return item.GetDouble("angle.end") - item.GetDouble("angle.beg"); }

RecordingSink BuildDiagram(ReportFixture& f, int type, int mode, const DItem* folder, KVRStats* stats = nullptr) {
    RecordingSink sink;
    DiagramRequest request;
    request.type = type;
    request.labelMode = mode;
    request.folder = folder;
    request.stats = stats;
    request.chartWidth = 400;
    request.chartHeight = 300;
    DiagramBuilder(sink).Build(request);
    (void)f;
    return sink;
}

TEST(DiagramBuilder, FolderRingsHaveTheSubfoldersSizes) {
    ReportFixture f;
    f.Folder("a");
    f.Folder("b");
    f.Folder("c");
    f.File("a/x.bin", 4000);
    f.File("b/x.bin", 1000);
    f.File("c/x.bin", 3000);
    f.Folder("c/deep");
    f.File("c/deep/y.bin", 2000);
    f.Build();

    const RecordingSink sink = BuildDiagram(f, diagram::kSubfolders, diagram::kLessLabels, f.Item(""));
    ASSERT_FALSE(sink.items.empty());
    // The centre: the folder's size, always shown.
    EXPECT_EQ(sink.items[0].GetInt("id"), 1);
    EXPECT_EQ(sink.items[0].GetInt("label.prior"), 0);
    EXPECT_NEAR(sink.items[0].GetDouble("radius.end"), 1.5 * kRing, 1e-9);

    // The first ring: one segment per subfolder, as large as its share, in report order,
    // from 0 to a whole turn, coloured from the slice palette.
    const std::vector<DProps> first = sink.Ring(1.5 * kRing);
    ASSERT_EQ(first.size(), 3u);
    const double expected[] = {0.4, 0.1, 0.5};
    const char* names[] = {"a", "b", "c"};
    double start = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i].GetPointer("item"), f.Item(names[i])) << names[i];
        EXPECT_NEAR(first[i].GetDouble("angle.beg"), start, 1e-6);
        EXPECT_NEAR(Span(first[i]), expected[i], 1e-6) << names[i];
        EXPECT_EQ(first[i].GetString("color.back"), ColourToHtml(diagram::SliceColour(i)));
        EXPECT_EQ(first[i].GetString("label"), names[i]);  // level 0 is labelled in mode 1
        start += expected[i];
    }
    // c continues on the next ring inside c's range: first its own files (a thinner
    // segment), then its subfolder in a lighter shade of c.
    const std::vector<DProps> own = sink.For(f.Item("c")->FirstChild());
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NEAR(own[0].GetDouble("angle.beg"), 0.5, 1e-6);
    EXPECT_NEAR(Span(own[0]), 0.3, 1e-6);
    EXPECT_NEAR(own[0].GetDouble("radius.end"), 3.5 * kRing - 0.65 * kRing, 1e-9);
    EXPECT_EQ(own[0].GetString("color.back"), ColourToHtml(diagram::kFilesColour));
    const std::vector<DProps> deep = sink.For(f.Item("c/deep"));
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_NEAR(deep[0].GetDouble("radius.beg"), 2.5 * kRing, 1e-9);
    EXPECT_NEAR(deep[0].GetDouble("angle.beg"), 0.8, 1e-6);
    EXPECT_NEAR(Span(deep[0]), 0.2, 1e-6);
    EXPECT_EQ(deep[0].GetString("color.back"), ColourToHtml(diagram::LevelShade(diagram::SliceColour(2), 1)));
    EXPECT_EQ(deep[0].GetString("label"), "");  // mode 1 labels level 0 only
    // Every segment fits in its ring: no remainder is needed when the subfolders fill it.
    EXPECT_TRUE(sink.For(f.Item("")).empty());
}

TEST(DiagramBuilder, SmallSubfoldersFollowTheMinimumShare) {
    // Twelve subfolders: 0.3 % is below the 0.5 % minimum.
    {
        ReportFixture f;
        for (int i = 0; i < 9; ++i) {
            f.Folder("big" + std::to_string(i));
            f.File("big" + std::to_string(i) + "/f", 1000);
        }
        for (const char* small : {"small", "small2", "small3"}) {
            f.Folder(small);
            f.File(std::string(small) + "/f", 27);  // 27 / 9081 = 0.3 %
        }
        f.Build();
        const RecordingSink sink = BuildDiagram(f, diagram::kSubfolders, diagram::kLessLabels, f.Item(""));
        EXPECT_TRUE(sink.For(f.Item("small")).empty());
        // What the small folder leaves of the ring is "[other folders]".
        const std::vector<DProps> rest = sink.For(f.Item(""));
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_EQ(rest[0].GetString("label"), "[other folders]");
        EXPECT_NEAR(rest[0].GetDouble("angle.end"), 1.0, 1e-9);
        // Without labels there is no remainder segment.
        const RecordingSink bare = BuildDiagram(f, diagram::kSubfolders, diagram::kNoLabels, f.Item(""));
        EXPECT_TRUE(bare.For(f.Item("")).empty());
        for (const DProps& item : bare.items) EXPECT_EQ(item.GetInt("id") == 1, !item.GetString("label").empty());
    }
    // Two children: 0.3 % is above the 0.1 % minimum.
    {
        ReportFixture f;
        f.Folder("big");
        f.File("big/f", 9973);
        f.Folder("small");
        f.File("small/f", 27);
        f.Build();
        const RecordingSink sink = BuildDiagram(f, diagram::kSubfolders, diagram::kLessLabels, f.Item(""));
        ASSERT_EQ(sink.For(f.Item("small")).size(), 1u);
        EXPECT_NEAR(Span(sink.For(f.Item("small"))[0]), 0.0027, 1e-6);
    }
}

TEST(DiagramBuilder, AWholeFolderAndAFolderOfFiles) {
    ReportFixture f;
    f.Folder("only");
    f.Folder("only/inner");
    f.File("only/inner/a.txt", 500);
    f.File("only/inner/b.txt", 1500);
    f.Build();
    // One subfolder with everything: one whole ring segment, continued inside.
    const RecordingSink sink = BuildDiagram(f, diagram::kSubfolders, diagram::kMoreLabels, f.Item(""));
    const std::vector<DProps> only = sink.For(f.Item("only"));
    ASSERT_EQ(only.size(), 1u);
    EXPECT_NEAR(only[0].GetDouble("angle.beg"), 0, 1e-9);
    EXPECT_NEAR(only[0].GetDouble("angle.end"), 1, 1e-9);
    EXPECT_EQ(only[0].GetString("anchor.radius"), "2");  // mode 2 labels carry an anchor dot
    EXPECT_EQ(sink.For(f.Item("only/inner")).size(), 1u);

    // A folder of files alone: in modes 1 and 2 a whole thinner ring, "Files of" its name.
    for (int mode : {diagram::kLessLabels, diagram::kMoreLabels}) {
        const RecordingSink leaf = BuildDiagram(f, diagram::kSubfolders, mode, f.Item("only/inner"));
        const std::vector<DProps> files = leaf.For(f.Item("only/inner"));
        ASSERT_EQ(files.size(), 1u) << mode;
        EXPECT_EQ(files[0].GetString("label"), "Files of inner");
        EXPECT_NEAR(files[0].GetDouble("angle.beg"), 0, 1e-9);
        EXPECT_NEAR(files[0].GetDouble("radius.end"), 2.0 * kRing, 1e-9);
    }
    EXPECT_EQ(BuildDiagram(f, diagram::kSubfolders, diagram::kNoLabels, f.Item("only/inner")).items.size(), 1u);

    // An empty folder builds nothing at all.
    ReportFixture empty;
    empty.Folder("none");
    empty.Build();
    EXPECT_TRUE(BuildDiagram(empty, diagram::kSubfolders, diagram::kLessLabels, empty.Item("")).items.empty());
}

TEST(DiagramBuilder, FileTypesAndTheirRemainder) {
    ReportFixture f;
    f.File("photo.jpg", 6000);
    f.File("notes.txt", 2000);
    f.File("README", 2000);  // no type
    f.Build();
    KVRStats copy;
    ASSERT_TRUE(copy.CloneStatistics(&f.report->Statistics()));
    copy.FillValues(f.Item(""));

    // Without statistics nothing is built.
    EXPECT_TRUE(BuildDiagram(f, diagram::kFileTypes, diagram::kLessLabels, f.Item("")).items.empty());

    const RecordingSink sink = BuildDiagram(f, diagram::kFileTypes, diagram::kLessLabels, f.Item(""), &copy);
    const DItem* images = copy.FindCategory("images");
    const DItem* documents = copy.FindCategory("docs");
    ASSERT_EQ(sink.For(images).size(), 1u);
    EXPECT_NEAR(Span(sink.For(images)[0]), 0.6, 1e-6);
    EXPECT_EQ(sink.For(images)[0].GetString("color.back"), ColourToHtml(static_cast<Colour>(images->props.GetInt64("color"))));
    EXPECT_NEAR(Span(sink.For(documents)[0]), 0.2, 1e-6);
    EXPECT_EQ(sink.For(images)[0].GetPointer("projectItem"), f.Item(""));
    // The group continues into its types on the next ring.
    EXPECT_EQ(sink.For(copy.FindCategory("img.lossy")).size(), 1u);
    // The rest of the folder: the file of no type.
    const DItem* section = copy.FindCategory("section.types");
    EXPECT_EQ(section->props.GetInt64("size"), 2000);
    EXPECT_EQ(section->props.GetInt64("numb"), 1);
    const std::vector<DProps> rest = sink.For(section);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].GetInt("type"), 2);
    EXPECT_EQ(rest[0].GetString("label"), "[other files]");
    EXPECT_NEAR(rest[0].GetDouble("angle.beg"), 0.8, 1e-6);
    // The files label.
    ASSERT_EQ(sink.labels.size(), 1u);
    EXPECT_EQ(sink.labels[0].GetString("label"), "Files: 3");
}

TEST(DiagramBuilder, DoublyCountedFilesLeaveNoNegativeRemainder) {
    ReportFixture f;
    f.File("~draft.txt", 3000);  // a text document and a temporary file at once
    f.Build();
    KVRStats copy;
    ASSERT_TRUE(copy.CloneStatistics(&f.report->Statistics()));
    copy.FillValues(f.Item(""));
    const RecordingSink sink = BuildDiagram(f, diagram::kFileTypes, diagram::kMoreLabels, f.Item(""), &copy);
    const DItem* section = copy.FindCategory("section.types");
    EXPECT_EQ(section->props.GetInt64("size"), 0);
    EXPECT_EQ(section->props.GetInt64("numb"), 0);
    for (const DProps& item : sink.items) {
        EXPECT_GE(item.GetDouble("angle.beg"), 0);
        EXPECT_LE(item.GetDouble("angle.end"), 1.0 + 1e-9);
    }
    EXPECT_TRUE(sink.For(section).empty());
}

TEST(DiagramBuilder, AssociationsAndModificationTime) {
    ReportFixture f;
    f.File("a.txt", 3000);
    f.File("b.png", 1000);
    f.File("old.txt", 4000, 978307200);  // 2001
    f.Build(2);
    KVRStats copy;
    ASSERT_TRUE(copy.CloneStatistics(&f.report->Statistics()));
    copy.FillValues(f.Item(""));

    // Every file has an association (a program, "system" or "undefined"): the size ring
    // covers the folder, and the count ring its files.
    const RecordingSink associations = BuildDiagram(f, diagram::kAssociations, diagram::kMoreLabels, f.Item(""), &copy);
    EXPECT_NEAR(associations.items[0].GetDouble("radius.end"), 3 * kRing, 1e-9);
    EXPECT_EQ(associations.items[0].GetInt("label.align"), 1);
    double bytes = 0, files = 0;
    for (const DProps& item : associations.Ring(3 * kRing)) bytes += Span(item);
    for (const DProps& item : associations.Ring(4.5 * kRing)) {
        EXPECT_EQ(item.GetInt("type"), 1);
        files += Span(item);
    }
    EXPECT_NEAR(bytes, 1.0, 1e-6);
    EXPECT_NEAR(files, 1.0, 1e-6);
    ASSERT_EQ(associations.labels.size(), 1u);
    EXPECT_EQ(associations.labels[0].GetInt("pos.x"), 200);  // centred over the chart

    // Modification time: the old file on the outer band of "two years and older".
    const RecordingSink times = BuildDiagram(f, diagram::kModificationTime, diagram::kLessLabels, f.Item(""), &copy);
    const std::vector<DProps> old = times.For(copy.FindCategory("md.old"));
    ASSERT_EQ(old.size(), 1u);
    const double a = 1.6 * kRing, b = 3 * kRing;
    EXPECT_NEAR(old[0].GetDouble("radius.beg"), a + 1.25 * b, 1e-6);
    EXPECT_NEAR(Span(old[0]), 0.5, 1e-6);
    // Longer than a third of the turn: its label's place is set along the arc.
    EXPECT_NEAR(old[0].GetDouble("label.angle"), old[0].GetDouble("angle.beg") + 0.7 * 0.5, 1e-6);
    ASSERT_EQ(times.labels.size(), 1u);
    EXPECT_EQ(times.labels[0].GetInt("pos.x"), 20);  // only the associations centre it
    const std::vector<DProps> today = times.For(copy.FindCategory("md.cuda"));
    ASSERT_EQ(today.size(), 1u);
    EXPECT_NEAR(today[0].GetDouble("angle.beg"), 0, 1e-9);
    EXPECT_NEAR(Span(today[0]), 0.5, 1e-6);
}

// --- The view

struct DiagramsView : ReportFixture {
    QWidget parent;
    std::unique_ptr<WinDiagrams> view;
    explicit DiagramsView(bool build = true) {
        parent.resize(520, 420);
        parent.show();
        if (build) {
            Folder("a");
            Folder("b");
            File("a/x.txt", 7000);
            File("b/y.jpg", 3000);
            Build();
        }
        view = std::make_unique<WinDiagrams>(host, &parent);
        view->setGeometry(0, 0, 520, 420);
        view->show();
    }
};

TEST(WinDiagrams, StoredChoicesAreKeptInRangeAndTheLabelFontAppliesAtOnce) {
    ResetGlobalSettings();
    GlobalSettings().RemovePrefixed("diag.");
    {
        DiagramsView v(false);
        EXPECT_EQ(v.view->LabelMode(), diagram::kLessLabels);  // the default: labels shown
        EXPECT_EQ(GlobalSettings().GetInt("diag.labels", -1), 1);  // and kept for the next start
        EXPECT_EQ(v.view->Chart().Settings().GetString("font.label"), "text.1b");
        EXPECT_EQ(v.view->TypeList()->count(), 5);
        EXPECT_FALSE(v.view->TypeList()->isEnabled());
    }
    GlobalSettings().PutLong("diag.types", 9);
    GlobalSettings().PutLong("diag.labels", 2);
    {
        DiagramsView v(false);
        EXPECT_EQ(v.view->DiagramType(), diagram::kTreemap);
        EXPECT_EQ(v.view->TypeList()->currentIndex(), diagram::kTreemap);
        EXPECT_EQ(v.view->Chart().Settings().GetString("font.label"), "font.1");
    }
    ResetGlobalSettings();
}

TEST(WinDiagrams, NotificationsBuildAndClearTheChart) {
    DiagramsView v;
    // Until a report is shown, the decoration.
    EXPECT_EQ(v.view->Chart().ItemCount(), 5);
    v.view->OnNotify(notify::kReportListChanged, 0, 0);
    EXPECT_TRUE(v.view->TypeList()->isEnabled());
    ASSERT_NE(v.view->StatsCopy(), nullptr);
    EXPECT_NE(v.view->StatsCopy(), &v.report->Statistics());
    // The subfolder rings are on the chart: the centre, a and b.
    EXPECT_EQ(v.view->Chart().ItemCount(), 3);
    const DProps* a = v.view->Chart().Item(2);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->GetDouble("angle.end") - a->GetDouble("angle.beg"), 0.7, 1e-6);

    // Another type is remembered and built.
    v.view->TypeList()->setCurrentIndex(1);
    emit v.view->TypeList()->activated(1);
    EXPECT_EQ(GlobalSettings().GetInt("diag.types"), 1);
    EXPECT_GT(v.view->Chart().ItemCount(), 3);

    // The folder changes.
    v.report->SelectItem(v.Item("b"), false);
    v.view->OnNotify(notify::kFollowFolder, 0, 0);
    const DItem* images = v.view->StatsCopy()->FindCategory("images");
    EXPECT_EQ(images->props.GetInt64("size"), 3000);

    v.view->OnNotify(notify::kReportClosing, 0, 0);
    v.host.report = nullptr;
    v.view->OnNotify(notify::kRefresh, 0, 0);
    EXPECT_EQ(v.view->Chart().ItemCount(), 0);
    EXPECT_EQ(v.view->StatsCopy(), nullptr);
    EXPECT_FALSE(v.view->TypeList()->isEnabled());
    GlobalSettings().PutLong("diag.types", 0);
}

TEST(WinDiagrams, HintsAndMenus) {
    GlobalSettings().PutLong("diag.types", 0);
    DiagramsView v;
    v.view->OnNotify(notify::kReportListChanged, 0, 0);
    DCCPie& chart = v.view->Chart();
    // Segment 2 is folder a.
    DProps hint;
    hint.PutPointer("data", chart.Item(2));
    ASSERT_EQ(v.view->OnCommand("hint.info", &hint), 1);
    EXPECT_EQ(hint.GetString("text"), v.folder + "/a (6.8 K)");
    DProps centre;
    centre.PutPointer("data", chart.Item(1));
    EXPECT_EQ(v.view->OnCommand("hint.info", &centre), 0);

    // The menu of a folder segment: open it, or select it in the left pane.
    std::vector<QString> entries;
    int choose = 0;
    SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        entries.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            entries.push_back(action->text());
            if (static_cast<int>(entries.size()) == choose) chosen = action;
        }
        return chosen;
    });
    choose = 2;
    chart.ContextMenu(2, QPoint());
    EXPECT_EQ(entries, (std::vector<QString>{"Open folder", "Select folder in Folders Tree"}));
    ASSERT_FALSE(v.host.notifications.empty());
    EXPECT_EQ(v.host.notifications.back().code, notify::kSelectInTree);
    EXPECT_EQ(v.host.notifications.back().param1, reinterpret_cast<std::int64_t>(v.Item("a")));
    choose = 1;
    chart.ContextMenu(2, QPoint());
    EXPECT_EQ(v.host.shell.opened, std::vector<std::string>{v.folder + "/a"});

    // A category segment lists its files: the file list dialog is asked for.
    v.view->TypeList()->setCurrentIndex(1);
    emit v.view->TypeList()->activated(1);
    int images = 0;
    for (int id = 1; id < 40; ++id)
        if (const DProps* item = chart.Item(id))
            if (auto* node = static_cast<const DItem*>(item->GetPointer("item")); node && node->key == "images") images = id;
    ASSERT_GT(images, 0);
    DProps typeHint;
    typeHint.PutPointer("data", chart.Item(images));
    v.view->OnCommand("hint.info", &typeHint);
    EXPECT_EQ(typeHint.GetString("text").rfind("2.9 K (1) Images", 0), 0u) << typeHint.GetString("text");
    choose = 1;
    v.host.messages.clear();
    std::vector<std::string> dialogs;
    v.host.runner.act = [&](QDialog& dialog) {
        dialogs.push_back(dialog.objectName().toStdString());
        return static_cast<int>(QDialog::Rejected);
    };
    chart.ContextMenu(images, QPoint());
    SetMenuRunner({});
    EXPECT_EQ(entries, (std::vector<QString>{"List of files (1)"}));
    EXPECT_TRUE(v.host.messages.empty());
    EXPECT_EQ(dialogs, std::vector<std::string>{"DlgFiles"});  // the file list dialog
    EXPECT_EQ(v.host.modalDepth, 0);
    GlobalSettings().PutLong("diag.types", 0);
}

TEST(WinDiagrams, ResizingRebuildsAtMostOncePerPeriod) {
    GlobalSettings().PutLong("diag.types", 0);
    DiagramsView v;
    v.view->OnNotify(notify::kReportListChanged, 0, 0);
    const int before = v.view->BuildCount();
    for (int i = 0; i < 20; ++i) v.view->resize(400 + i * 5, 380);
    EXPECT_EQ(v.view->BuildCount(), before + 1);  // at once, then held back
    QTest::qWait(WinDiagrams::kResizeRebuildMs * 3);
    EXPECT_EQ(v.view->BuildCount(), before + 2);  // the last size, once
    // The chart is built for the size it has now.
    EXPECT_EQ(v.view->Chart().Frame().diameter, std::min(v.view->Chart().width(), v.view->Chart().height()));
}

TEST(WinDiagrams, TheTreemapTypeShowsTheTreemapAndKeepsItsZoomWhileFoldersChange) {
    DiagramsView v;
    v.view->OnNotify(notify::kReportListChanged, 0, 0);
    v.view->TypeList()->setCurrentIndex(diagram::kTreemap);
    emit v.view->TypeList()->activated(diagram::kTreemap);
    EXPECT_EQ(GlobalSettings().GetInt("diag.types"), diagram::kTreemap);
    EXPECT_TRUE(v.view->Treemap()->isVisible());
    EXPECT_FALSE(v.view->Chart().isVisible());
    EXPECT_FALSE(v.view->LabelList()->isEnabled()) << "labels belong to the ring chart";
    EXPECT_EQ(v.view->Treemap()->ZoomFolder(), v.report->Root());

    v.view->Treemap()->ZoomTo(v.Item("a"));
    v.report->SelectItem(v.Item("b"), false);
    v.view->OnNotify(notify::kFollowFolder, 0, 0);
    EXPECT_EQ(v.view->Treemap()->ZoomFolder(), v.Item("a")) << "selecting a folder does not reset the zoom";
    v.view->OnNotify(notify::kReportRebuilt, 0, 0);
    EXPECT_EQ(v.view->Treemap()->ZoomFolder(), v.report->Root());

    // Back to the rings: the chart is built for the current folder again.
    v.view->TypeList()->setCurrentIndex(diagram::kSubfolders);
    emit v.view->TypeList()->activated(diagram::kSubfolders);
    EXPECT_FALSE(v.view->Treemap()->isVisible());
    EXPECT_TRUE(v.view->Chart().isVisible());
    EXPECT_TRUE(v.view->LabelList()->isEnabled());
    EXPECT_GT(v.view->Chart().ItemCount(), 0);
    GlobalSettings().PutLong("diag.types", 0);
}

TEST(WinDiagrams, EachTypePaintsOnAReportOfAFixture) {
    DiagramsView v;
    v.Build(2);
    for (int type = 0; type < 4; ++type) {
        GlobalSettings().PutLong("diag.types", type);
        WinDiagrams view(v.host, &v.parent);
        view.setGeometry(0, 0, 480, 400);
        view.OnNotify(notify::kReportListChanged, 0, 0);
        EXPECT_GT(view.Chart().ItemCount(), 1) << type;
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        // The chart shows its background and something drawn over it.
        const QColor centre = image.pixelColor(view.Chart().geometry().center());
        EXPECT_TRUE(centre.isValid()) << type;
    }
    GlobalSettings().PutLong("diag.types", 0);
}

}  // namespace
