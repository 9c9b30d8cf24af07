/*
 * Tests DFSPosix and DFindPosix against real files in temporary trees: sizes and blocks on disk,
 * extensions, error texts and the mapping from errno to error codes, attribute letters, path
 * types, times, listing order and filters, deleting, moving to the trash, reading and writing
 * through handles, creating folders and resolving paths in CheckFile. A global environment points
 * HOME and XDG_DATA_HOME at a temporary folder before any test runs, so trash operations land
 * there. Block checks compare against what the file system itself reports through
 * TempTree::Allocated rather than against fixed counts.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "TempTree.h"
#include "core/FileTime.h"
#include "engine/DFSPosix.h"
#include "engine/DFindPosix.h"

namespace {

// The trash of these tests lives in a temporary folder on the fixtures' file system. GIO
// reads the data folder once, so it is set before any test runs.
class TrashHome : public ::testing::Environment {
public:
    // Runs once before the first test; the data folder is created inside the temporary home, and
    // HOME is set to its root.
    void SetUp() override {
        home_ = std::make_unique<TempTree>();
        ::setenv("XDG_DATA_HOME", home_->Folder("data").c_str(), 1);
        ::setenv("HOME", home_->Root().c_str(), 1);
    }
    // Dropping the tree removes the temporary home and its trash after the last test.
    void TearDown() override { home_.reset(); }
    // Reads back the variable that SetUp set; the folder it names exists until TearDown.
    static std::string DataHome() { return std::getenv("XDG_DATA_HOME"); }

private:
    std::unique_ptr<TempTree> home_;
};
// Registering from a namespace-scope initialiser adds the environment to every run of this binary;
// googletest owns and deletes it.
const auto* const g_trashHome = ::testing::AddGlobalTestEnvironment(new TrashHome);

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

// Every entry of a folder as "type:name", in listing order.
std::vector<std::string> List(const std::string& path, const char* mask = nullptr, int typeMask = kFindAll,
                              std::string* error = nullptr) {
    DFSPosix fs;
    auto finder = fs.CreateFind();
    finder->Open(path, mask, typeMask);
    std::vector<std::string> entries;
    // First and Next return a reference to a record, and a record of type kEntryNone ends the
    // listing.
    for (const EntryRecord* e = &finder->First(); e->type != kEntryNone; e = &finder->Next())
        entries.push_back(std::to_string(e->type) + ":" + e->name);
    // The error is read after the loop, as the finder's last state.
    if (error) *error = finder->Error();
    return entries;
}

TEST(FileSystemTest, SizeOnDiskIsWhatTheFileSystemAllocated) {
    TempTree tree;
    struct Case {
        const char* name;
        std::uint64_t size;
        bool written;  // else sparse: the size without blocks behind it
    };
    // 4096 and 4097 fall on either side of a common block size; the sparse 5 GiB file has almost
    // no blocks behind it.
    const Case cases[] = {{"empty", 0, true}, {"one", 1, true}, {"block", 4096, true}, {"more", 4097, true},
                          {"sparse", 5ull << 30, false}};
    DFSPosix fs;
    for (const Case& c : cases) {
        const std::string path = c.written ? tree.DataFile(c.name, c.size) : tree.File(c.name, c.size);
        EntryRecord record;
        // PathType returns 1 for a file and fills the record.
        ASSERT_EQ(fs.PathType(path, {}, &record), 1) << c.name;
        EXPECT_EQ(record.size, c.size) << c.name;
        EXPECT_EQ(record.sizeOnDisk, tree.Allocated(c.name)) << c.name;
    }
    EntryRecord sparse;
    fs.PathType(tree.Path("sparse"), {}, &sparse);
    // Under 1 MiB on disk although the file claims 5 GiB.
    EXPECT_LT(sparse.sizeOnDisk, 1 << 20);

    // A symbolic link takes its own blocks (none when the target is kept in the inode).
    tree.Link(std::string(200, 'n'), "link");
    // Found through a listing rather than PathType, with the mask naming the link exactly.
    DFindPosix find(&fs);
    ASSERT_TRUE(find.Open(tree.Root(), "link", kFindAll));
    const EntryRecord& link = find.First();
    ASSERT_EQ(link.name, "link");
    EXPECT_EQ(link.sizeOnDisk, tree.Allocated("link"));
    find.Close();

    // Where a file system tells no blocks, the size is rounded up to its block size, else
    // to the cluster; folders and mount points take nothing.
    DirEntryData entry;
    entry.name = "x";
    entry.mode = S_IFREG | 0644;
    entry.size = 4097;
    EntryRecord fallback;
    entry.blockSize = 4096;
    FillEntryRecord(fallback, entry, 512);
    // 4097 bytes need two 4096-byte blocks: 2 × 4096 = 8192.
    EXPECT_EQ(fallback.sizeOnDisk, 8192);
    entry.blockSize = 0;
    FillEntryRecord(fallback, entry, 512);
    // With no block size the 512-byte cluster applies: 4097 rounds up to 9 × 512 = 4608.
    EXPECT_EQ(fallback.sizeOnDisk, 4608);
    entry.mode = S_IFDIR | 0755;
    entry.mountPoint = true;
    FillEntryRecord(fallback, entry, 512);
    // A folder that is a mount point takes 0 whatever its size.
    EXPECT_EQ(fallback.sizeOnDisk, 0);
    EXPECT_EQ(SizeOnDisk(4097, 0), 4097);  // no cluster: the size itself
}

TEST(FileSystemTest, ExtensionsAreTheLowerCaseTextAfterTheLastDot) {
    TempTree tree;
    // Only the text after the last dot counts; .profile takes everything after its only dot, and a
    // name ending in a dot has an empty extension.
    const std::pair<const char*, const char*> cases[] = {
        {"archive.TAR.GZ", "gz"}, {"README", ""}, {".profile", "profile"}, {"trailing.", ""},
        {"PHOTO.JPG", "jpg"}, {"b\xC3\x84.\xC3\x84X", "\xC3\x84x"}};  // non-ASCII bytes stay as they are
    DFSPosix fs;
    for (const auto& [name, extension] : cases) {
        EntryRecord record;
        ASSERT_EQ(fs.PathType(tree.File(name), {}, &record), 1) << name;
        EXPECT_EQ(record.extension, extension) << name;
        // The name itself keeps its case; only the extension is lowered.
        EXPECT_EQ(record.name, name);
        EXPECT_EQ(record.shortName, name);  // no 8.3 names here
    }
}

TEST(FileSystemTest, ErrorTextsAndCodesFromErrno) {
    DFSPosix fs;
    // With the second argument true, the code is appended after two spaces; an unknown code stands
    // as its own text.
    EXPECT_EQ(fs.ErrorText("5", true), "Access is denied  (5)");
    EXPECT_EQ(fs.ErrorText("9999", false), "9999");
    EXPECT_EQ(fs.ErrorText("9999", true), "9999  (9999)");
    // Code 0 and an empty code both give an empty text.
    EXPECT_EQ(fs.ErrorText("0", true), "");
    EXPECT_EQ(fs.ErrorText("", false), "");
    EXPECT_EQ(fs.ErrorText("3", false), "The system cannot find the path specified");
    EXPECT_EQ(fs.ErrorText("111", false), "The file name is too long");

    struct Case {
        int error;
        ErrnoSubject subject;
        int code;
    };
    // ENOENT maps to 2 for a file and to 3 for a path, so the subject matters; EACCES and EPERM
    // both become 5.
    const Case cases[] = {
        {EACCES, ErrnoSubject::Path, 5},        {EPERM, ErrnoSubject::File, 5},
        {ENOENT, ErrnoSubject::File, 2},        {ENOENT, ErrnoSubject::Path, 3},
        {ENOTDIR, ErrnoSubject::File, 3},       {ENAMETOOLONG, ErrnoSubject::Path, 111},
        {ENOSPC, ErrnoSubject::File, 112},      {EROFS, ErrnoSubject::File, 19},
        {EBUSY, ErrnoSubject::File, 32},        {ETXTBSY, ErrnoSubject::File, 32},
        {EINVAL, ErrnoSubject::File, 123},
        // errno values whose numbers mean something else among the codes never pass as
        // such: an I/O error is not "access denied", a full folder not "disk full".
        {EIO, ErrnoSubject::File, 1117},        {ENOTEMPTY, ErrnoSubject::Path, 145},
        {ESRCH, ErrnoSubject::File, 1},         {E2BIG, ErrnoSubject::File, E2BIG},
        {0, ErrnoSubject::File, 0},
    };
    // EIO is 5 on Linux and would read as access denied, so it becomes 1117; errno values with no
    // mapping, such as E2BIG, pass through as their own number, and 0 stays 0.
    for (const Case& c : cases) EXPECT_EQ(ErrorCodeFromErrno(c.error, c.subject), c.code) << c.error;
}

TEST(FileSystemTest, AttributeLetters) {
    DFSPosix fs;
    EntryRecord record;
    // The six positions are A, C, S, H, R and I; a set bit shows its letter, a clear one a dash.
    record.SetAttributes(kAttrArchive | kAttrHidden | kAttrReadOnly);
    EXPECT_EQ(fs.AttributesText(record), "A--HR-");
    record.SetAttributes(kAttrCompressed | kAttrSystem | kAttrNotIndexed);
    EXPECT_EQ(fs.AttributesText(record), "-CS--I");
    record.SetAttributes(0);
    // No attributes at all give an empty text rather than six dashes.
    EXPECT_EQ(fs.AttributesText(record), "");

    // From the mode: hidden by the leading dot, read-only without the owner's write bit.
    TempTree tree;
    const std::string path = tree.File(".hidden");
    ::chmod(path.c_str(), 0444);
    // Mode 0444 has no owner write bit, so R is set, and the leading dot sets H.
    ASSERT_EQ(fs.PathType(path, {}, &record), 1);
    EXPECT_EQ(fs.AttributesText(record), "---HR-");
    ASSERT_EQ(fs.PathType(tree.Folder("dir"), {}, &record), 2);
    EXPECT_EQ(record.Attributes(), kAttrDirectory);
    EXPECT_EQ(fs.AttributesText(record), "------");  // the directory bit has no letter
}

TEST(FileSystemTest, PathTypes) {
    TempTree tree;
    tree.Folder("dir");
    tree.File("dir/file", 10);
    tree.Link(tree.Path("dir"), "link");
    tree.Link("/nonexistent/target", "dangling");
    DFSPosix fs;
    EntryRecord record;
    EXPECT_EQ(fs.PathType("/", {}, &record), 2);  // the root has an entry of its own here
    EXPECT_EQ(record.type, kEntryFolder);
    EXPECT_EQ(record.name, "/");
    // An empty path gives 0, as does a missing one.
    EXPECT_EQ(fs.PathType(""), 0);
    EXPECT_EQ(fs.PathType(tree.Path("missing")), 0);
    EXPECT_EQ(fs.PathType(tree.Path("dir") + "/"), 2);
    // The second argument is a name joined to the first path; the record then holds that name.
    EXPECT_EQ(fs.PathType(tree.Path("dir"), "file", &record), 1);
    EXPECT_EQ(record.name, "file");
    // Doubled slashes at the join are accepted.
    EXPECT_EQ(fs.PathType(tree.Root() + "/", "/dir/"), 2);
    // Links are never followed: a link to a folder is a reparse point, not a folder.
    EXPECT_EQ(fs.PathType(tree.Path("link"), {}, &record), 1);
    EXPECT_EQ(record.type, kEntryReparse);
    EXPECT_EQ(fs.PathType(tree.Path("dangling"), {}, &record), 1);
    EXPECT_EQ(record.type, kEntryReparse);
}

TEST(FileSystemTest, TimesAreLocalAndCreationFallsBackToTheChangeTime) {
    TempTree tree;
    const std::int64_t seconds = 1600000000;  // 2020-09-13
    DFSPosix fs;
    EntryRecord record;
    // The file is created with a modification time of 1600000000 seconds.
    ASSERT_EQ(fs.PathType(tree.File("f", 1, seconds), {}, &record), 1);
    EXPECT_EQ(record.modified, LocalFileTimeFromUnix(seconds));
    EXPECT_EQ(fs.FileTime(tree.Path("f")), record.modified);
    EXPECT_GT(record.created, record.modified);  // born (or changed) now, long after 2020

    // The extra argument 5000 must also survive the round trip through SetFileTime and FileTime.
    const std::int64_t later = LocalFileTimeFromUnix(1700000000, 5000);
    // SetFileTime returns the time it set, or 0 on failure with LastError set.
    EXPECT_EQ(fs.SetFileTime(tree.Path("f"), later), later);
    EXPECT_EQ(fs.FileTime(tree.Path("f")), later);
    EXPECT_EQ(fs.SetFileTime(tree.Path("missing"), later), 0);
    EXPECT_EQ(fs.LastError(), "Access denied or file not found");
    // A time of 0 is refused.
    EXPECT_EQ(fs.SetFileTime(tree.Path("f"), 0), 0);
}

TEST(FileSystemTest, ListingGivesByteOrderAndFiltersByTypeAndMask) {
    TempTree tree;
    for (const char* name : {"b", "B", "a", "\xFF", "\xC3\xA9", "Z.TXT", "y.txt"}) tree.File(name);
    tree.Folder("dir");
    tree.Link(tree.Path("dir"), "link");
    // Plain byte order: capitals before lower case, and the multi-byte and 0xFF names last; the
    // folder and the link sit among the files by name. Types show as 1 for a file, 2 for a folder
    // and 4 for a reparse point.
    EXPECT_EQ(List(tree.Root()),
              (std::vector<std::string>{"1:B", "1:Z.TXT", "1:a", "1:b", "2:dir", "4:link", "1:y.txt",
                                        "1:\xC3\xA9", "1:\xFF"}));
    EXPECT_EQ(List(tree.Root(), nullptr, kFindFolders), (std::vector<std::string>{"2:dir"}));
    EXPECT_EQ(List(tree.Root(), nullptr, kFindReparse), (std::vector<std::string>{"4:link"}));
    // The mask ignores case, so Z.TXT matches *.txt.
    EXPECT_EQ(List(tree.Root(), "*.txt", kFindFiles), (std::vector<std::string>{"1:Z.TXT", "1:y.txt"}));
    // *.* also matches names without a dot, so both dir and link pass.
    EXPECT_EQ(List(tree.Root(), "*.*", kFindFolders | kFindReparse).size(), 2u);
}

TEST(FileSystemTest, ListingAnEmptyOrMissingFolder) {
    TempTree tree;
    std::string error = "x";
    // An empty folder lists nothing and clears the error.
    EXPECT_TRUE(List(tree.Folder("empty"), nullptr, kFindAll, &error).empty());
    EXPECT_EQ(error, "");
    EXPECT_TRUE(List(tree.Path("missing"), nullptr, kFindAll, &error).empty());
    // Error 3, path not found, covers a missing path, a file and a link to a folder alike.
    EXPECT_EQ(error, "3");
    EXPECT_TRUE(List(tree.File("file"), nullptr, kFindAll, &error).empty());
    EXPECT_EQ(error, "3");
    // A link to a folder is not listed through.
    tree.Link(tree.Path("empty"), "link");
    List(tree.Path("link"), nullptr, kFindAll, &error);
    EXPECT_EQ(error, "3");

    DFindPosix finder;  // without a file system: its own cluster
    finder.Open(tree.Root(), nullptr, 0);
    // A type mask of 0 is stored as kFindAll.
    EXPECT_EQ(finder.Props().GetInt("type"), kFindAll);
    EXPECT_EQ(finder.Next().type, kEntryNone);  // nothing started yet
    // Calling First starts the listing, after which entries are found.
    EXPECT_NE(finder.First().type, kEntryNone);
}

TEST(FileSystemTest, MountPointsAreReparsePointsOfSizeZero) {
    // /proc is a file system of its own below "/" on every Linux system.
    DFSPosix fs;
    auto finder = fs.CreateFind();
    finder->Open("/", nullptr, kFindAll);
    bool found = false;
    for (const EntryRecord* e = &finder->First(); e->type != kEntryNone; e = &finder->Next()) {
        if (e->name != "proc") continue;
        found = true;
        // A mount point lists as a reparse point of size 0 that carries both the directory and the
        // reparse attributes.
        EXPECT_EQ(e->type, kEntryReparse);
        EXPECT_EQ(e->size, 0u);
        EXPECT_EQ(e->Attributes() & (kAttrDirectory | kAttrReparsePoint), kAttrDirectory | kAttrReparsePoint);
    }
    EXPECT_TRUE(found);
    // The path itself is a folder even where a file system starts.
    EXPECT_EQ(fs.PathType("/proc"), 2);
}

TEST(FileSystemTest, DeletingFiles) {
    TempTree tree;
    DFSPosix fs;
    const std::string readOnly = tree.File("read-only");
    ::chmod(readOnly.c_str(), 0444);
    // Without the force flag a read-only file is kept and LastError names it; with the flag the
    // file goes and LastError is cleared.
    EXPECT_FALSE(fs.DeleteFile(readOnly, false, false));
    EXPECT_EQ(fs.LastError(), "Cannot delete file " + readOnly);
    EXPECT_TRUE(Exists(readOnly));
    EXPECT_TRUE(fs.DeleteFile(readOnly, true, false));
    EXPECT_FALSE(Exists(readOnly));
    EXPECT_EQ(fs.LastError(), "");

    EXPECT_FALSE(fs.DeleteFile(tree.Folder("dir"), true, false));  // never a folder
    // Even when recycling is asked for, a folder is not removed.
    EXPECT_FALSE(fs.DeleteFile(tree.Folder("dir2"), true, true));
    EXPECT_TRUE(Exists(tree.Path("dir2")));
    EXPECT_FALSE(fs.DeleteFile(tree.Path("missing"), true, false));

    // A link goes, its target stays.
    const std::string target = tree.File("target");
    tree.Link(target, "link");
    // Deleting a link removes the link, not its target.
    EXPECT_TRUE(fs.DeleteFile(tree.Path("link"), false, false));
    EXPECT_TRUE(Exists(target));

    std::vector<std::string> paths{tree.File("a"), tree.Path("missing"), tree.Path("dir"), tree.File("b")};
    // One failure makes the whole call false; the vector is cut down to a and b, the two existing
    // files, dropping the missing path and the folder.
    EXPECT_FALSE(fs.DeleteFiles(paths, false, false));
    EXPECT_EQ(fs.LastError(), "Cannot delete files");
    EXPECT_EQ(paths, (std::vector<std::string>{tree.Path("a"), tree.Path("b")}));
    paths = {tree.File("c")};
    // When every path succeeds, the call returns true.
    EXPECT_TRUE(fs.DeleteFiles(paths, false, false));
}

TEST(FileSystemTest, RecycleMovesToTheTrashAndNeverDeletesInstead) {
    TempTree tree;
    DFSPosix fs;
    const std::string path = tree.File("to trash.txt", 10);
    // The third argument moves the file into the trash of the temporary home set up by TrashHome.
    ASSERT_TRUE(fs.DeleteFile(path, false, true)) << fs.LastError();
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(TrashHome::DataHome() + "/Trash/files/to trash.txt"));

    // Where no trash can be had (a system's RAM file system), the file stays.
    std::string shm = "/dev/shm/folvane-trash-test-XXXXXX";
    const int fd = ::mkstemp(shm.data());
    if (fd >= 0) {
        ::close(fd);
        // Recycling fails here even with the force flag, and the file is not deleted instead.
        EXPECT_FALSE(fs.DeleteFile(shm, true, true));
        EXPECT_TRUE(Exists(shm));
        ::unlink(shm.c_str());
    }
}

TEST(FileSystemTest, ReadingWritingAndFolders) {
    TempTree tree;
    DFSPosix fs;
    const std::string path = tree.Path("text");
    // The embedded NUL is written and read back; the counts are in bytes.
    EXPECT_EQ(fs.WriteText(path, std::string("a\0b", 3)), 3);
    std::string text;
    EXPECT_EQ(fs.ReadText(path, text, false), 3);
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_EQ(fs.FileSize(path), 3u);
    // A failed read empties the output, and LastError carries the text and code 2.
    EXPECT_EQ(fs.ReadText(tree.Path("missing"), text, true), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(fs.LastError(), "The system cannot find the file specified  (2)");

    // A named pipe is neither waited on nor read.
    const std::string fifo = tree.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Both calls return at once with nothing; OpenFile refuses a folder too.
    EXPECT_EQ(fs.ReadText(fifo, text, false), 0);
    EXPECT_EQ(fs.OpenFile(fifo, kAccessRead, kOpenExisting), kInvalidFileHandle);
    EXPECT_EQ(fs.OpenFile(tree.Root(), kAccessRead, kOpenExisting), kInvalidFileHandle);

    FileHandle handle = fs.OpenFile(tree.Path("new"), kAccessRead | kAccessWrite, kCreateNew);
    ASSERT_NE(handle, kInvalidFileHandle);
    std::size_t count = 0;
    EXPECT_TRUE(fs.Write(handle, "hello", 5, &count));
    EXPECT_EQ(fs.HandleSize(handle), 5u);
    EXPECT_EQ(fs.Seek(handle, 1, kSeekBegin), 1);
    char buffer[8] = {};
    // Seeking to 1 leaves 4 of the 5 bytes, so asking for 8 reports false but still counts and
    // copies 4.
    EXPECT_FALSE(fs.Read(handle, buffer, 8, &count));  // fewer bytes than asked
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::string(buffer, 4), "ello");
    fs.CloseFile(handle);
    // CloseFile takes the handle by reference and resets it, so later use fails with an
    // invalid-handle error.
    EXPECT_EQ(handle, kInvalidFileHandle);
    EXPECT_FALSE(fs.Read(handle, buffer, 1, &count));
    EXPECT_EQ(fs.LastError(), "Invalid file handle");
    // kCreateNew fails because the file now exists.
    EXPECT_EQ(fs.OpenFile(tree.Path("new"), kAccessWrite, kCreateNew), kInvalidFileHandle);

    // Missing parents are created too and the call returns 1; an existing folder gives 2, and a
    // file in the way gives 0.
    EXPECT_EQ(fs.CreateFolder(tree.Path("x/y/z")), 1);
    EXPECT_EQ(fs.CreateFolder(tree.Path("x/y/z")), 2);
    EXPECT_EQ(fs.CreateFolder(tree.Path("text/sub")), 0);
    // EnsureFolder returns 1 for an existing folder; for a missing one it returns 0 unless its
    // second argument allows creating it. An empty path gives 0.
    EXPECT_EQ(fs.EnsureFolder(tree.Path("x/y"), false), 1);
    EXPECT_EQ(fs.EnsureFolder(tree.Path("w"), false), 0);
    EXPECT_EQ(fs.EnsureFolder(tree.Path("w"), true), 1);
    EXPECT_EQ(fs.EnsureFolder("", true), 0);
    // RemoveFolder removes only an empty folder.
    EXPECT_FALSE(fs.RemoveFolder(tree.Path("x")));  // not empty
    EXPECT_TRUE(fs.RemoveFolder(tree.Path("x/y/z")));
}

TEST(FileSystemTest, CheckFileTakesFileUrlsAndBaseFolders) {
    TempTree tree;
    tree.Folder("a b");
    tree.File("a b/f.txt");
    EntryRecord record;
    // A file URL is percent-decoded and its trailing slash ignored; the record gets the last path
    // element.
    EXPECT_EQ(Helper::CheckFile("file://" + tree.Path("a%20b") + "/", {}, &record), 2);
    EXPECT_EQ(record.name, "a b");
    // A relative name is resolved against the base folder.
    EXPECT_EQ(Helper::CheckFile("f.txt", tree.Path("a b")), 1);
    EXPECT_EQ(Helper::CheckFile(tree.Path("a b/f.txt"), "/elsewhere"), 1);  // absolute stays
    EXPECT_EQ(Helper::CheckFile("missing", tree.Root(), &record), 0);
    // A missing path resets the record to kEntryNone.
    EXPECT_EQ(record.type, kEntryNone);
    EXPECT_EQ(Helper::CheckFile("/"), 2);
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string exe = self;
    // $APPPATH stands for the folder of the running executable, which here is found through
    // /proc/self/exe.
    EXPECT_EQ(Helper::CheckFile(exe.substr(exe.rfind('/') + 1), "$APPPATH"), 1);
}

}  // namespace
