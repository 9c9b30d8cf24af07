#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <string>

#include "ScanFixtures.h"
#include "core/FileTime.h"
#include "core/NameHash.h"
#include "engine/FolderTotals.h"
#include "model/ItemNames.h"
#include "engine/ReportIdentity.h"
#include "engine/ReportScan.h"
#include "platform/Volumes.h"

using namespace scantest;

namespace {

EntryRecord Totals(std::uint64_t size, std::int64_t files, std::int64_t modified, std::uint32_t type = kEntryFolder) {
    EntryRecord record;
    record.type = type;
    record.size = size;
    record.sizeOnDisk = SizeOnDisk(size, 4096);
    record.modified = modified;
    record.SetFiles(files);
    return record;
}

TEST(FolderTotalsTest, ChildrenAddUpAndThePseudoItemIsNoFolder) {
    DItem folder("f");
    folder.EnsureRecord();
    DItem::Create(&folder, "** files **")->SetRecord(Totals(10, 2, 500, kEntryFilesOf));
    DItem::Create(&folder, "a")->SetRecord(Totals(5000, 3, 900));
    DItem::Create(&folder, "b")->SetRecord(Totals(0, 0, 700));
    DItem* unrecorded = DItem::Create(nullptr, "no record");
    unrecorded->Link(&folder, DItem::kAppendChild);
    DItem::Create(&folder, "after")->SetRecord(Totals(1, 1, 1));  // beyond the end of the list
    const EntryTotals sum = SumChildren(folder);
    EXPECT_EQ(sum.size, 5010u);
    EXPECT_EQ(sum.sizeOnDisk, 4096 + 8192);
    EXPECT_EQ(sum.Files(), 5);
    EXPECT_EQ(sum.Folders(), 2);
    EXPECT_EQ(sum.modified, 900);
}

TEST(FolderTotalsTest, OnlyASubtreeWithoutFilesTakesTheFoldersOwnEntry) {
    TempTree tree;
    tree.Folder("f");
    tree.Touch("f", 1500000000);
    DFSPosix fs;

    const OwnFolderEntry own = ReadOwnFolderEntry(tree.Path("f"), fs);
    EntryRecord empty;
    empty.SetFolders(2);
    UseOwnEntryWhenEmpty(empty, "f.d", own);
    EXPECT_EQ(empty.name, "f.d");
    EXPECT_EQ(empty.extension, "d");
    EXPECT_EQ(empty.present, 1u);
    EXPECT_EQ(empty.modified, LocalFileTimeFromUnix(1500000000));
    EXPECT_NE(empty.created, 0);
    EXPECT_EQ(empty.Files(), 0);
    EXPECT_EQ(empty.Folders(), 2);  // still the number of its child folders

    // Files whose times read 0 keep the folder's totals.
    EntryRecord timeless = Totals(300, 2, 0);
    UseOwnEntryWhenEmpty(timeless, "f", own);
    EXPECT_EQ(timeless.Files(), 2);
    EXPECT_EQ(timeless.size, 300u);
    EXPECT_EQ(timeless.name, "");

    // An unreadable entry changes nothing.
    EntryRecord gone;
    UseOwnEntryWhenEmpty(gone, "missing", ReadOwnFolderEntry(tree.Path("missing"), fs));
    EXPECT_EQ(gone.modified, 0);
    EXPECT_EQ(gone.present, 0u);
}

std::uint64_t RunForCount(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return 0;
    unsigned long long value = 0;
    if (std::fscanf(pipe, "%llu", &value) != 1) value = 0;
    ::pclose(pipe);
    return value;
}

// The report's totals are what find counts: files are everything that is not a folder
// (links included), sizes are their lstat sizes.
TEST(ReportScanTest, TotalsEqualWhatFindCounts) {
    TempTree tree;
    GenerateTree(tree, "top", 60, 600, 5);
    tree.File("top/d1/new\nline name", 77);
    tree.File("top/\xFF\xFE bad utf8", 5);
    tree.File("top/a*", 1);
    tree.Folder("top/&<> folder");
    const std::string top = tree.Path("top");
    const std::string find = "find '" + top + "' -mindepth 1 ! -type d -printf ";
    const std::uint64_t files = RunForCount(find + "'1\\n' | wc -l");
    const std::uint64_t bytes = RunForCount(find + "'%s\\n' | awk '{s+=$1} END {printf \"%d\", s}'");
    const std::uint64_t folders = RunForCount("find '" + top + "' -mindepth 1 -type d -printf '1\\n' | wc -l");
    ASSERT_GT(files, 600u);

    for (int prior : {kBackground, kFullLoad}) {
        ScanCounters progress;
        auto root = ScanReportTree({top, "", 1, prior}, &progress);
        ASSERT_TRUE(root);
        EXPECT_EQ(static_cast<std::uint64_t>(root->Record()->Files()), files);
        EXPECT_EQ(root->Record()->size, bytes);
        EXPECT_EQ(progress.Files(), static_cast<std::int64_t>(files));
        EXPECT_EQ(progress.Bytes(), static_cast<std::int64_t>(bytes));
        EXPECT_EQ(static_cast<std::uint64_t>(progress.Folders()), folders + 1);
        int folderItems = 0;
        root->Walk([&](DItem* item) {
            if (item != root.get() && !IsPseudoItem(*item)) ++folderItems;
        });
        EXPECT_EQ(static_cast<std::uint64_t>(folderItems), folders);
    }
}

TEST(ReportScanTest, BreakingStopsEveryTask) {
    TempTree tree;
    GenerateTree(tree, "top", 80, 400, 9);
    for (int prior : {kBackground, kFullLoad}) {
        ReportScan* running = nullptr;
        ProgressHook hook([&](int folders) {
            if (folders == 3) running->Break();
            // Folders listed after the request are slowed down, so the whole tiny tree cannot
            // be done before the request has reached every task.
            if (folders > 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        DItem root("/.");
        root.EnsureRecord();
        ReportScan scan(&hook);
        running = &scan;
        ASSERT_TRUE(scan.Start(root, {tree.Path("top"), "", 1, prior}));
        scan.Finish(root, nullptr, true);
        EXPECT_LT(root.Record()->Files(), 402);
        EXPECT_EQ(scan.TaskCount(), 0);
    }
}

TEST(ReportScanTest, AReportOfFilesOnlyHasAChildlessRoot) {
    TempTree tree;
    tree.Folder("r");
    tree.File("r/a", 1);
    tree.File("r/b", 2);
    tree.File("r/c", 3);
    DItem root("/.");
    root.EnsureRecord();
    ReportScan scan(nullptr);
    ASSERT_TRUE(scan.Start(root, {tree.Path("r"), "", 1, kFullLoad}));
    EXPECT_EQ(scan.TaskCount(), 1);  // the report folder's own files
    scan.Finish(root, nullptr, false);
    EXPECT_EQ(root.FirstChild(), nullptr);
    EXPECT_EQ(root.Record()->Files(), 3);
    EXPECT_EQ(root.Record()->size, 6u);
    EXPECT_EQ(root.Record()->type, kEntryFolder);
}

TEST(ReportScanTest, TreeShapeAndItemNames) {
    TempTree tree;
    tree.Folder("r");
    tree.File("r/own.txt", 1);
    tree.Folder("r/a");
    tree.Folder("r/a/b");
    tree.File("r/a/file", 1);
    tree.File("r/a/b/deep", 1);
    tree.Folder("r/empty");
    tree.Link(tree.Path("r/a"), "r/link");  // a file of the report folder, not a folder
    auto root = ScanReportTree({tree.Path("r"), "", 0, kBackground});
    ASSERT_TRUE(root);
    std::string shape;
    root->Walk([&](DItem* item) {
        shape += item->name + "(" + item->props.GetString("base") + "|" + item->props.GetString("name") + ") ";
    });
    // Top-level folders in listing order, the report folder's own files last; below the
    // top level the pseudo item comes first.
    EXPECT_EQ(shape,
              "** files **(|a) b(a|b) a(|a) empty(|empty) ** files **(|) /.(|) ");
    EXPECT_EQ(root->LastChild()->Record()->Files(), 2);  // own.txt and the link
    EXPECT_EQ(root->Record()->Folders(), 2);
    EXPECT_EQ(root->Record()->Files(), 4);

    // Below the root folder "/" the names lose the leading "/".
    DItem slashRoot("/.");
    DItem* etc = DItem::Create(&slashRoot, "etc");
    etc->props.Put("path", "/etc");
    DItem::Create(etc, "x")->props.Put("path", "/etc/x");
    SetItemNames(slashRoot, "/");
    EXPECT_EQ(etc->FirstChild()->props.GetString("base"), "etc");
    EXPECT_EQ(etc->FirstChild()->props.GetString("name"), "x");
    EXPECT_EQ(PseudoItemName(), "** files **");
}

TEST(ReportIdentityTest, SignatureDriveTypeAndDescriptor) {
    const std::pair<int, const char*> descriptions[] = {{0, "unknown"}, {1, "norootdir"}, {2, "removable"},
                                                         {3, "fixed"},   {4, "remote"},    {5, "cdrom"},
                                                         {6, "ramdisk"}, {9, "ramdisk"},   {-1, "unknown"}};
    for (const auto& [type, text] : descriptions) EXPECT_EQ(DriveDescription(type), text);

    TempTree tree;
    DProps props;
    const std::string signature = ComputeReportIdentity(props, tree.Root());
    EXPECT_EQ(props.GetString("signature"), signature);
    EXPECT_EQ(props.GetString("descriptor"), SignatureDescriptor(signature));
    EXPECT_EQ(props.GetString("descriptor"), SignatureDescriptor(signature + "/"));
    const int type = props.GetInt("drive.type");
    EXPECT_EQ(props.GetString("drive.desc"), DriveDescription(type));
    EXPECT_EQ(props.GetInt("drive.disk"), type == kDriveFixed ? 1 : 0);
    if (type == kDriveFixed || type == kDriveRemote) {
        EXPECT_EQ(signature, tree.Root());
    }

    // A signature that is already there is kept, and nothing else is computed.
    DProps kept;
    kept.Put("signature", "UUID=1234/photos");
    EXPECT_EQ(ComputeReportIdentity(kept, tree.Root()), "UUID=1234/photos");
    EXPECT_FALSE(kept.Has("descriptor"));

    // RAM disks are named by their file system and the path inside it.
    const std::string shm = "/dev/shm/folvane-identity-test";
    if (::mkdir(shm.c_str(), 0700) == 0) {
        const FolderIdentity identity = IdentifyFolder(shm);
        EXPECT_EQ(identity.driveType, kDriveRamDisk);
        EXPECT_EQ(identity.signature.rfind("DEV=", 0), 0u);
        EXPECT_EQ(identity.signature.substr(identity.signature.find('/')), "/folvane-identity-test");
        ::rmdir(shm.c_str());
    }
    EXPECT_EQ(IdentifyFolder("/nonexistent/x").driveType, kDriveUnknown);
    EXPECT_EQ(IdentifyFolder("/nonexistent/x").signature, "/nonexistent/x");
}

}  // namespace
