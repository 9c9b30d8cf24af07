// Snapshot objects on real files: saving into the container, loading for comparison,
// reading for viewing, and every failure the log is told about.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unzip.h>

#include <memory>
#include <string>
#include <vector>

#include "HistoryFixtures.h"
#include "engine/ReportScan.h"
#include "history/HistoryFiles.h"
#include "history/KVRSnapshot.h"
#include "history/SnapshotName.h"

using namespace histtest;

namespace {

// Each test gets a fresh temporary tree with a HISTORY folder. Paths are built inside that folder,
// and the tests compare FilesInFolder against exact lists, so any stray file left by a save or a
// failure makes them fail.
class SnapshotTest : public ::testing::Test {
protected:
    // The default is the data file name used by tests that save once. The container sits beside it
    // under the same path plus ".bin", as every test here builds it.
    std::string DataPath(const std::string& name = "20200101-101010123.size900.type0.level0.dat") const {
        return JoinPath(folder_, name);
    }
    std::vector<std::string> FilesInFolder() const { return ListFiles(folder_, ""); }

    // A snapshot object described from its container, loaded for comparison.
    std::unique_ptr<KVRSnapshot> Loaded(const std::string& container) const {
        // Describe is called with the container path before loading. The load result is only
        // checked with EXPECT, so a failed load still hands back the object and later checks
        // report what is wrong.
        auto snapshot = std::make_unique<KVRSnapshot>();
        snapshot->Describe(container);
        EXPECT_TRUE(snapshot->LoadForComparison(container));
        return snapshot;
    }

    // tree_ must stay declared before folder_, because members initialize in declaration order and
    // folder_ is computed from tree_.
    TempTree tree_;
    std::string folder_ = tree_.Folder("HISTORY");
};

// The names and compression methods of a ZIP file's entries.
std::vector<std::pair<std::string, int>> ZipEntries(const std::string& path) {
    std::vector<std::pair<std::string, int>> entries;
    unzFile zip = unzOpen64(path.c_str());
    // A file that cannot be opened as ZIP gives an empty list, which never equals a non-empty
    // expectation.
    if (!zip) return entries;
    // The loop ends at the first result other than UNZ_OK, which includes running past the last
    // entry.
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        // The result of the call is not checked; on failure the zeroed info and empty name are
        // recorded as they are.
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        entries.emplace_back(name, static_cast<int>(info.compression_method));
    }
    unzClose(zip);
    return entries;
}

// Searches only direct children, by exact name. A null item yields null, so the inner call of a
// chained Child(Child(...)) passes null through instead of dereferencing it.
const DItem* Child(const DItem* item, const std::string& name) {
    for (const DItem* c = item ? item->FirstChild() : nullptr; c; c = c->Next())
        if (c->name == name) return c;
    return nullptr;
}

TEST_F(SnapshotTest, EachLevelRoundTripsThroughTheContainer) {
    HandReport report;
    BuildSample(report);
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        // The time comes from the sample report and the size and type are fixed. Only the level
        // changes, so each pass writes a differently named data file.
        const std::string dat = DataPath(SnapshotDataFileName(report.Props().GetInt64("time"), 900, 0, level));
        const std::string bin = dat + ".bin";
        KVRSnapshot saver;
        // The last argument set to true is what leaves only the ".bin" container. The plain-data
        // test passes false and keeps only the data file.
        ASSERT_TRUE(saver.SaveSnapshot(dat, report.Source(), level, true));
        EXPECT_TRUE(saver.IsReady());
        EXPECT_EQ(saver.Props().GetString("file.bin"), bin);
        EXPECT_EQ(saver.Props().GetInt("level"), level);
        EXPECT_EQ(saver.Props().GetInt64("file.size"), FileSizeOf(bin));

        // Only the container is left, holding the data file as one deflated entry.
        EXPECT_FALSE(FileExists(dat));
        EXPECT_EQ(ZipEntries(bin), (std::vector<std::pair<std::string, int>>{{std::string(FileNameOf(dat)), 8}}));

        auto snapshot = Loaded(bin);
        EXPECT_EQ(snapshot->Props().GetString("path"), "/data");
        EXPECT_EQ(snapshot->Props().GetString("desc"), "report");
        EXPECT_EQ(snapshot->Props().GetString("encoding"), "utf-8");
        EXPECT_EQ(snapshot->Props().GetInt64("time"), report.Props().GetInt64("time"));
        EXPECT_EQ(snapshot->Props().GetInt("ready"), 1);

        // Every folder of the report: found with its values down to the level, "no data"
        // below it.
        report.Root()->Walk([&](DItem* item) {
            SnapshotNodeValues values;
            // A level of 0 keeps the whole tree. At level 1, an item of depth 1 is found and one
            // of depth 2 answers kFolderNoData.
            const int answer = snapshot->FindFolder(item, &values);
            if (level != 0 && item->Depth() > level) {
                EXPECT_EQ(answer, KVRSnapshot::kFolderNoData) << item->name;
                return;
            }
            // An ASSERT inside the lambda only returns from the lambda, so the walk goes on to the
            // remaining items.
            ASSERT_EQ(answer, KVRSnapshot::kFolderFound) << item->name;
            EXPECT_EQ(values.size, static_cast<std::int64_t>(item->Record()->size));
            EXPECT_EQ(values.files, item->Record()->Files());
            EXPECT_EQ(values.modified, item->Record()->modified);
        });
        // The stranger is a real child of the report root with its name values stored directly. It
        // must be deleted before the next level, or the next pass's Walk would visit it and expect
        // it in the snapshot.
        DItem* stranger = report.Folder(report.Root(), "nowhere");
        stranger->props.Put("base", "");
        stranger->props.Put("name", "nowhere");
        EXPECT_EQ(snapshot->FindFolder(stranger, nullptr), KVRSnapshot::kFolderAbsent);
        DItem::Delete(stranger);
        // A null item is reported as unknown rather than absent.
        EXPECT_EQ(snapshot->FindFolder(nullptr, nullptr), KVRSnapshot::kFolderUnknown);

        ASSERT_TRUE(snapshot->OpenSnapshot(false));
        const DItem* tree = snapshot->Tree();
        ASSERT_TRUE(tree);
        int truncated = 0;
        // This counts items flagged as cut off. The sample has no cut at level 0, and two at level
        // 1 and at level 2.
        const_cast<DItem*>(tree)->Walk([&](DItem* item) { truncated += item->props.GetInt("truncated"); });
        EXPECT_EQ(truncated, level == 0 ? 0 : 2);
        if (level == 0) {
            // The tree can match the report exactly only when nothing was cut.
            EXPECT_EQ(Describe(tree), Describe(report.Root()));
        }
        if (level == 2) {
            EXPECT_EQ(Child(Child(tree, "y"), "y1")->props.GetInt("truncated"), 1);
        }
        snapshot->ReleaseTree();
        EXPECT_FALSE(snapshot->Tree());
        // After the tree is released, the folder must again hold only the container, so viewing
        // leaves no unpacked data file behind.
        EXPECT_EQ(FilesInFolder(), std::vector<std::string>{std::string(FileNameOf(bin))});
        // The container is removed so that the next level's file-list check sees only its own
        // container.
        RemoveFile(bin);
    }
}

TEST_F(SnapshotTest, AScannedFolderRoundTrips) {
    tree_.Folder("r");
    tree_.Folder("r/a");
    tree_.File("r/a/one", 100, 1500000000);
    tree_.Folder("r/a/b");
    tree_.File("r/a/b/two", 5000, 1600000000);
    // Folder names containing "*", nested one inside another, check that a real folder with such a
    // name is not taken as a pseudo item.
    tree_.Folder("r/star*");
    tree_.File("r/star*/three", 7, 1400000000);
    tree_.Folder("r/star*/star*");
    tree_.File("r/star*/star*/four", 9, 1400000000);
    tree_.Folder("r/empty");
    tree_.File("r/own", 3, 1300000000);
    const std::string top = tree_.Path("r");
    std::unique_ptr<DItem> root = ScanReportTree({top, "", 0, 0});
    ASSERT_TRUE(root);
    DProps props;
    props.Put("path", top);
    props.PutInt64("time", CurrentLocalFileTime());
    props.PutLong("status", 1);

    KVRSnapshot saver;
    // The target and level are set through properties before StartSave; level 0 keeps every depth.
    saver.Props().Put("file.dat", DataPath());
    saver.Props().PutLong("level", 0);
    ASSERT_TRUE(saver.StartSave({root.get(), &props}));
    while (saver.IsRunning()) DThread::Wait(5, 1);
    ASSERT_TRUE(saver.IsReady());

    auto snapshot = Loaded(DataPath() + ".bin");
    ASSERT_TRUE(snapshot->OpenSnapshot(false));
    EXPECT_EQ(Describe(snapshot->Tree()), Describe(root.get()));
    EXPECT_FALSE(IsPseudoItem(*Child(Child(snapshot->Tree(), "star*"), "star*")));
    root->Walk([&](DItem* item) {
        SnapshotNodeValues values;
        ASSERT_EQ(snapshot->FindFolder(item, &values), KVRSnapshot::kFolderFound) << item->props.GetString("path");
        EXPECT_EQ(values.size, static_cast<std::int64_t>(item->Record()->size));
        EXPECT_EQ(values.subfolders, item->Record()->Folders());
    });
}

TEST_F(SnapshotTest, APlainDataFileIsReadLikeAContainer) {
    HandReport report;
    BuildSample(report);
    const std::string dat = DataPath();
    KVRSnapshot saver;
    ASSERT_TRUE(saver.SaveSnapshot(dat, report.Source(), 0, false));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{std::string(FileNameOf(dat))});

    // Stored under the container's name it loads for comparison; beside the container's
    // name it is what viewing reads.
    ASSERT_EQ(::rename(dat.c_str(), (dat + ".bin").c_str()), 0);
    auto snapshot = Loaded(dat + ".bin");
    EXPECT_TRUE(snapshot->IsReady());
    // Renamed back, the bytes sit where viewing looks for the data file beside the container path.
    ASSERT_EQ(::rename((dat + ".bin").c_str(), dat.c_str()), 0);
    ASSERT_TRUE(snapshot->OpenSnapshot(false));
    EXPECT_EQ(Describe(snapshot->Tree()), Describe(report.Root()));
}

TEST_F(SnapshotTest, SavingAgainReplacesTheContainer) {
    HandReport first;
    first.SetRootValues({1, 1, 0, 1, 0});
    HandReport second;
    BuildSample(second);
    KVRSnapshot saver;
    ASSERT_TRUE(saver.SaveSnapshot(DataPath(), first.Source(), 0, true));
    // A second save to the same path must replace the first container, leaving a single file with
    // the second report's tree.
    ASSERT_TRUE(saver.SaveSnapshot(DataPath(), second.Source(), 0, true));
    auto snapshot = Loaded(DataPath() + ".bin");
    ASSERT_TRUE(snapshot->OpenSnapshot(false));
    EXPECT_EQ(Describe(snapshot->Tree()), Describe(second.Root()));
    EXPECT_EQ(FilesInFolder().size(), 1u);
}

TEST_F(SnapshotTest, ReadersOfOneContainerNeverMeet) {
    HandReport report;
    BuildSample(report);
    KVRSnapshot saver;
    ASSERT_TRUE(saver.SaveSnapshot(DataPath(), report.Source(), 0, true));
    std::vector<std::unique_ptr<KVRSnapshot>> readers;
    for (int i = 0; i < 6; ++i) {
        readers.push_back(std::make_unique<KVRSnapshot>());
        readers.back()->Describe(DataPath() + ".bin");
        // Odd-numbered readers load for comparison and even-numbered ones open the tree with true.
        // All of them work on the same container before any is waited on.
        ASSERT_TRUE(i % 2 ? readers.back()->StartLoadForComparison() : readers.back()->OpenSnapshot(true));
    }
    for (auto& reader : readers) {
        while (reader->IsRunning()) DThread::Wait(5, 1);
        EXPECT_TRUE(reader->IsReady() || reader->IsTreeReady());
    }
    // However the six readers overlapped, only the container is left in the folder.
    EXPECT_EQ(FilesInFolder().size(), 1u);
}

TEST_F(SnapshotTest, ACancelledSaveLeavesNothingBehind) {
    HandReport report;
    // A hundred thousand children make the save long enough that a stop after 20 ms can land
    // during it. Either outcome is accepted below.
    for (int i = 0; i < 100000; ++i) DItem::Create(report.Root(), "f" + std::to_string(i))->EnsureRecord().type = 2;
    KVRSnapshot saver;
    saver.Props().Put("file.dat", DataPath());
    ASSERT_TRUE(saver.StartSave(report.Source()));
    DThread::Wait(20, 1);
    saver.Break();
    while (saver.IsRunning()) DThread::Wait(5, 1);
    // Either the save finished before the stop, or nothing of it is left.
    if (saver.IsReady()) {
        EXPECT_EQ(FilesInFolder(), std::vector<std::string>{std::string(FileNameOf(DataPath())) + ".bin"});
    } else {
        EXPECT_TRUE(FilesInFolder().empty());
    }
}

TEST_F(SnapshotTest, FailuresFailCleanlyAndAreLogged) {
    CapturedLog log(tree_);
    HandReport report;
    BuildSample(report);
    KVRSnapshot saver;
    ASSERT_TRUE(saver.SaveSnapshot(DataPath(), report.Source(), 0, true));
    const std::string bin = DataPath() + ".bin";
    std::string container;
    ASSERT_TRUE(ReadWholeFile(bin, container));
    StringSink plain;
    // These are the uncompressed data-file bytes of the same report, used to make a data file with
    // a cut-short node section.
    SnapshotWriter(plain).Write(report.Source(), 0);

    // The ASSERT here leaves only the lambda, not the test.
    auto write = [](const std::string& path, const std::string& bytes) { ASSERT_TRUE(WriteFileAtomically(path, bytes)); };
    const std::string missing = JoinPath(folder_, "missing.dat.bin");
    const std::string halfZip = JoinPath(folder_, "half.dat.bin");
    write(halfZip, container.substr(0, container.size() / 2));
    const std::string shortHeader = JoinPath(folder_, "header.dat.bin");
    // The explicit length keeps both embedded NUL bytes, which a plain string literal would stop
    // at.
    write(shortHeader, std::string("KVRS\0" "1.0\0", 9));
    const std::string shortNodes = JoinPath(folder_, "nodes.dat.bin");
    // Cutting the last 10 bytes keeps a readable header, so the failure falls in the node section.
    write(shortNodes, plain.data.substr(0, plain.data.size() - 10));
    // Larger than any snapshot is allowed to be (sparse: costs no disk).
    const std::string huge = tree_.File("HISTORY/huge.dat.bin", kMaxSnapshotDataBytes + 1);

    // Messages are matched as substrings of the log. The truncated-ZIP entry ends in "error = -",
    // so any negative code matches it.
    const struct {
        std::string path;
        std::string message;
    } loads[] = {
        {missing, "ERR >> Cannot open file " + missing + "; error = 2"},
        {halfZip, "ERR >> Cannot create snapshot file " + JoinPath(folder_, "half.dat") + " (" + halfZip + "); error = -"},
        {shortHeader, "ERR >> Corrupted snapshot file " + shortHeader},
        {shortNodes, "ERR >> Corrupted snapshot file " + shortNodes},
        {huge, "ERR >> Cannot open file " + huge + "; error = 27"},
    };
    for (const auto& c : loads) {
        KVRSnapshot snapshot;
        snapshot.Describe(c.path);
        EXPECT_FALSE(snapshot.LoadForComparison(c.path)) << c.path;
        EXPECT_FALSE(snapshot.IsReady());
        // A failed load must also reset the "ready" property, not just IsReady.
        EXPECT_EQ(snapshot.Props().GetInt("ready"), 0);
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.message;
        // Viewing reads the same bytes and fails the same way, without a tree.
        if (c.path != missing && c.path != huge) {
            EXPECT_FALSE(snapshot.OpenSnapshot(false));
            EXPECT_FALSE(snapshot.Tree());
        }
    }

    // A data file beside the container that cannot be read.
    KVRSnapshot tooBig;
    // Describe derives the data file path from the container path. Moving the oversized file there
    // makes viewing try to read it.
    tooBig.Describe(huge);
    ASSERT_EQ(::rename(huge.c_str(), tooBig.Props().GetString("file.dat").c_str()), 0);
    EXPECT_FALSE(tooBig.OpenSnapshot(false));
    EXPECT_NE(log.Text().find("ERR >> Cannot open snapshot file " + tooBig.Props().GetString("file.dat") +
                              "; error = 27"),
              std::string::npos);

    KVRSnapshot nothing;
    nothing.Describe(missing);
    EXPECT_FALSE(nothing.OpenSnapshot(false));
    // With neither file present, viewing reports the missing data file as corrupted rather than as
    // unopenable.
    EXPECT_NE(log.Text().find("ERR >> Corrupted snapshot file " + JoinPath(folder_, "missing.dat")), std::string::npos);

    const std::string nowhere = tree_.Path("no/such/folder/x.dat");
    // Saving a plain data file into folders that do not exist must fail and log the data path.
    EXPECT_FALSE(saver.SaveSnapshot(nowhere, report.Source(), 0, false));
    EXPECT_NE(log.Text().find("ERR >> Cannot create snapshot file " + nowhere), std::string::npos);

    // A container path taken by a folder: the finished container cannot be put in place,
    // and no half-written file is left beside it.
    const std::string blocked = JoinPath(folder_, "blocked.dat");
    // A non-empty folder takes the container's path, so the finished container has nowhere to go.
    ASSERT_EQ(::mkdir((blocked + ".bin").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((blocked + ".bin/inside").c_str(), 0755), 0);
    const auto before = FilesInFolder();
    EXPECT_FALSE(saver.SaveSnapshot(blocked, report.Source(), 0, true));
    EXPECT_FALSE(saver.IsReady());
    // Comparing with the listing taken before shows that the failed save left no new file.
    EXPECT_EQ(FilesInFolder(), before);
    EXPECT_NE(log.Text().find("ERR >> Cannot create snapshot file " + blocked + ".bin"), std::string::npos);
}

}  // namespace
