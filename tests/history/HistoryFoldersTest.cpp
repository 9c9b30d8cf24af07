// The HISTORY folder as a whole: per-folder totals, orphans, deleting from the options
// dialog and the start-up clean-up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "HistoryFixtures.h"
#include "history/HistoryFiles.h"
#include "history/HistoryFolders.h"
#include "history/SnapshotName.h"

using namespace histtest;

namespace {

// Each test gets a fresh temporary tree with a HISTORY folder in it and an empty options table, so
// folders and table entries from one test never reach another.
class HistoryFoldersTest : public ::testing::Test {
protected:
    // A history folder for signature holding containers of the given types (tiny files: the
    // totals only look at names and sizes).
    std::string MakeFolder(const std::string& signature, std::initializer_list<int> types) {
        // The folder is named by the signature's descriptor, the same name FolderItem later looks
        // for among the listing's children.
        const std::string folder = JoinPath(root_, SignatureDescriptor(signature));
        MakeFolders(folder);
        int minute = 0;
        for (int type : types) {
            // Each container is one minute after the one before, so names never collide; types {0,
            // 0, 1} give three containers at the base time, base plus 60 s and base plus 120 s,
            // every one with size field 1000 and level 2.
            const FileTime time = 133'000'000'000'000'000 + (minute++) * 60 * kFileTimeTicksPerSecond;
            // Every container holds ten bytes, so three of them total the 30 bytes the listing
            // test expects.
            WriteFileAtomically(JoinPath(folder, SnapshotDataFileName(time, 1000, type, 2) + ".bin"), "0123456789");
        }
        return folder;
    }
    void Know(const std::string& signature, const std::string& path) {
        // Entries are keyed by the signature's hash; the drive values stored here are the ones the
        // listing is expected to copy onto the folder item.
        DProps& options = table_[SignatureHash(signature)];
        options.Put("signature", signature);
        options.Put("path", path);
        options.PutLong("drive.type", 3);
        options.PutLong("drive.disk", 1);
    }
    // Linear search over the root's direct children; nullptr when the folder is not listed, as
    // after "delete.all" removed it.
    static DItem* FolderItem(const DItem& root, const std::string& descriptor) {
        for (DItem* item = root.FirstChild(); item; item = item->Next())
            if (item->name == descriptor) return item;
        return nullptr;
    }

    TempTree tree_;
    // tree_ is declared first so it is built before this initializer makes the folder inside it.
    std::string root_ = tree_.Folder("HISTORY");
    PropsTable table_;
};

TEST_F(HistoryFoldersTest, ListingTotalsKnownFoldersAndDeletesOrphans) {
    const std::string known = MakeFolder("/home/u/photos", {0, 0, 1});
    const std::string orphan = MakeFolder("/gone", {1});
    const std::string empty = MakeFolder("/home/u/empty", {});
    const std::string foreign = tree_.Folder("HISTORY/notes");  // not a history folder
    WriteFileAtomically(JoinPath(foreign, "keep.txt"), "x");
    Know("/home/u/photos", "/home/u/photos");
    Know("/home/u/empty", "/home/u/empty");

    // With a table marked loaded, the listing is expected to delete the folder the table does not
    // know and the folder with no container, and to leave a folder that is not a history folder
    // alone.
    auto root = ListAllHistories(root_, {&table_, true});
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "history");
    EXPECT_EQ(root->props.GetString("path"), root_);
    // Only the photos folder is counted: one folder, three containers, 3 × 10 = 30 bytes.
    EXPECT_EQ(root->props.GetInt("folders"), 1);
    EXPECT_EQ(root->props.GetInt("numb"), 3);
    EXPECT_EQ(root->props.GetInt("size"), 30);

    const DItem* photos = FolderItem(*root, SignatureDescriptor("/home/u/photos"));
    ASSERT_TRUE(photos);
    EXPECT_EQ(photos->props.GetString("path"), known);
    EXPECT_EQ(photos->props.GetInt("numb"), 3);
    // "auto" counts the two type-0 containers out of the three.
    EXPECT_EQ(photos->props.GetInt("auto"), 2);
    EXPECT_EQ(photos->props.GetInt("size"), 30);
    EXPECT_EQ(photos->props.GetString("signature"), "/home/u/photos");
    EXPECT_EQ(photos->props.GetString("name"), "/home/u/photos");
    EXPECT_EQ(photos->props.GetInt("drive.type"), 3);
    EXPECT_EQ(photos->props.GetInt("drive.disk"), 1);
    ASSERT_EQ(photos->CountChildren(), 3);
    // Level 2 is the level MakeFolder writes into every container name.
    EXPECT_EQ(photos->FirstChild()->props.GetInt("level"), 2);
    EXPECT_EQ(photos->FirstChild()->props.GetInt64("file.size"), 10);

    EXPECT_FALSE(IsDirectory(orphan));  // unknown to a loaded table
    EXPECT_FALSE(IsDirectory(empty));   // no snapshot left
    EXPECT_TRUE(FileExists(JoinPath(foreign, "keep.txt")));
}

TEST_F(HistoryFoldersTest, NothingIsDeletedWhileTheTableIsNotKnown) {
    const std::string orphan = MakeFolder("/gone", {0, 1});
    // Neither a missing table nor a table not marked loaded may delete anything; the orphan stays
    // listed with its two containers but gets no signature.
    for (const FolderOptions& options : {FolderOptions{nullptr, false}, FolderOptions{&table_, false}}) {
        auto root = ListAllHistories(root_, options);
        EXPECT_TRUE(IsDirectory(orphan));
        const DItem* item = FolderItem(*root, SignatureDescriptor("/gone"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->props.GetInt("numb"), 2);
        EXPECT_EQ(item->props.GetString("signature"), "");
    }
}

TEST_F(HistoryFoldersTest, DeletingTemporaryThenAllSnapshots) {
    const std::string photos = MakeFolder("/home/u/photos", {0, 1, 0});
    MakeFolder("/home/u/music", {1});
    Know("/home/u/photos", "/home/u/photos");
    Know("/home/u/music", "/home/u/music");
    const FolderOptions options{&table_, true};
    auto root = ListAllHistories(root_, options);
    ASSERT_EQ(root->props.GetInt("numb"), 4);
    const std::string descriptor = SignatureDescriptor("/home/u/photos");

    // "delete.everything" removes nothing here; "delete.auto" removes the two type-0 containers,
    // leaving one in photos and 1 + 1 = 2 over both folders.
    EXPECT_EQ(DeleteHistoryFiles(FolderItem(*root, descriptor), "delete.everything", options), 0);
    EXPECT_EQ(DeleteHistoryFiles(FolderItem(*root, descriptor), "delete.auto", options), 2);
    DItem* item = FolderItem(*root, descriptor);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->props.GetInt("numb"), 1);
    EXPECT_EQ(item->props.GetInt("auto"), 0);
    EXPECT_EQ(ListFiles(photos, ".bin").size(), 1u);
    EXPECT_EQ(root->props.GetInt("numb"), 2);
    EXPECT_EQ(root->props.GetInt("folders"), 2);

    // Deleting the last container removes the folder item and the folder itself, and the root
    // totals drop to one container in one folder; a null item deletes nothing and returns 0.
    EXPECT_EQ(DeleteHistoryFiles(item, "delete.all", options), 1);
    EXPECT_FALSE(FolderItem(*root, descriptor));
    EXPECT_FALSE(IsDirectory(photos));
    EXPECT_EQ(root->props.GetInt("numb"), 1);
    EXPECT_EQ(root->props.GetInt("folders"), 1);
    EXPECT_EQ(DeleteHistoryFiles(nullptr, "delete.all", options), 0);
}

// Of four leftover-looking files, only two are expected to go: the extracted copy whose container
// is beside it, and the temporary file backdated by two hours.
TEST_F(HistoryFoldersTest, StartUpCleanUpRemovesOnlyLeftovers) {
    const std::string folder = MakeFolder("/home/u/photos", {0});
    const std::string container = JoinPath(folder, ListFiles(folder, ".bin").front());
    // Cutting the four characters of ".bin" gives the extracted file's name beside its container.
    const std::string extracted = container.substr(0, container.size() - 4);
    WriteFileAtomically(extracted, "copy");                                     // beside its container
    const std::string lonely = JoinPath(folder, "20200101-000000000.size1.type0.level0.dat");
    WriteFileAtomically(lonely, "only copy");                                   // its container is missing
    const std::string fresh = container + ".tmp.AbC123";
    WriteFileAtomically(fresh, "being written");
    const std::string stale = lonely + ".bin.tmp.XyZ789";
    WriteFileAtomically(stale, "abandoned");
    struct timespec old[2] {};
    // Both access and modification times go two hours back; the fresh temporary keeps the current
    // time, so only age separates it from the stale one.
    old[0].tv_sec = old[1].tv_sec = std::time(nullptr) - 2 * 3600;
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);

    EXPECT_EQ(CleanTemporarySnapshotFiles(root_), 2);
    EXPECT_FALSE(FileExists(extracted));
    EXPECT_FALSE(FileExists(stale));
    EXPECT_TRUE(FileExists(container));
    EXPECT_TRUE(FileExists(lonely));
    EXPECT_TRUE(FileExists(fresh));
}

}  // namespace
