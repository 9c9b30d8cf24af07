// Sizes as du counts them: hard links once per folder total, size on disk from the blocks
// the file system allocated, and trees deeper than a path can name in one piece.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScanFixtures.h"
#include "engine/ReportScan.h"
#include "model/CategoryKeys.h"
#include "model/FolderCounters.h"
#include "stats/KVRStats.h"

using namespace scantest;

namespace {

class DiskUsageTest : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Modes, DiskUsageTest, ::testing::Values(kBackground, kFullLoad),
                         [](const auto& info) { return info.param == kBackground ? "Background" : "FullLoad"; });

std::uint64_t RunForCount(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return 0;
    unsigned long long value = 0;
    if (std::fscanf(pipe, "%llu", &value) != 1) value = 0;
    ::pclose(pipe);
    return value;
}

// A file with several names counts once in every total that holds two or more of them: in
// one folder (three names), in two sibling folders (each once, the parent once), and beside
// the parent's own files. The file count counts names; counters follow the same rule.
TEST_P(DiskUsageTest, HardLinksCountOnceInEveryTotalHoldingThem) {
    TempTree tree;
    tree.Folder("top");
    tree.Folder("top/one");
    tree.DataFile("top/one/a.txt", 100000);
    tree.HardLink("top/one/a.txt", "top/one/b.txt");
    tree.HardLink("top/one/a.txt", "top/one/c.txt");
    tree.Folder("top/left");
    tree.Folder("top/right");
    tree.DataFile("top/left/s.txt", 30000);
    tree.HardLink("top/left/s.txt", "top/right/s.txt");
    tree.HardLink("top/left/s.txt", "top/own.txt");
    tree.DataFile("top/plain.txt", 5000);
    const std::int64_t bigDisk = tree.Allocated("top/one/a.txt");
    const std::int64_t smallDisk = tree.Allocated("top/left/s.txt");
    const std::int64_t plainDisk = tree.Allocated("top/plain.txt");

    KVRStats stats;
    stats.BuildCategories(false);
    stats.PrepareRanges();
    auto root = ScanReportTree({tree.Path("top"), "", 1, GetParam()}, nullptr, &stats);
    ASSERT_TRUE(root);
    struct Expected {
        const char* folder;  // "" for the report folder
        std::uint64_t size;
        std::int64_t onDisk;
        std::int64_t files;
    };
    const Expected cases[] = {
        {"one", 100000, bigDisk, 3},
        {"left", 30000, smallDisk, 1},
        {"right", 30000, smallDisk, 1},
        {"", 100000 + 30000 + 5000, bigDisk + smallDisk + plainDisk, 7},
    };
    for (const Expected& c : cases) {
        const DItem* item = *c.folder ? Child(root.get(), c.folder) : root.get();
        ASSERT_NE(item, nullptr) << c.folder;
        EXPECT_EQ(item->Totals().size, c.size) << c.folder;
        EXPECT_EQ(item->Totals().sizeOnDisk, c.onDisk) << c.folder;
        EXPECT_EQ(item->Totals().Files(), c.files) << c.folder;
    }
    // The report folder's own files (its last item): own.txt and plain.txt.
    ASSERT_TRUE(IsPseudoItem(*root->LastChild()));
    EXPECT_EQ(root->LastChild()->Totals().size, 30000u + 5000u);

    const auto docs = CategoryKeys::Find("doc.docs");
    ASSERT_TRUE(docs);
    const DStatsRec* counters = DStatsRec::Of(root.get());
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(counters->Get(*docs).files, 7);
    EXPECT_EQ(counters->Get(*docs).size, 100000 + 30000 + 5000);
    const DStatsRec* oneCounters = DStatsRec::Of(Child(root.get(), "one"));
    ASSERT_NE(oneCounters, nullptr);
    EXPECT_EQ(oneCounters->Get(*docs).size, 100000);
}

// Sparse files count what they hold on disk, symbolic links their own blocks; the totals
// are those du gives (du -B1 also counts the folders' own blocks, which we do not).
TEST_P(DiskUsageTest, SizeOnDiskIsTheAllocatedBlocks) {
    TempTree tree;
    tree.Folder("top");
    tree.File("top/sparse.img", 10ull << 30);
    tree.DataFile("top/written.bin", 20000);
    tree.Link("written.bin", "top/short-link");
    tree.Link(std::string(300, 'x'), "top/long-link");
    auto root = ScanReportTree({tree.Path("top"), "", 0, GetParam()});
    ASSERT_TRUE(root);
    const std::int64_t expected = tree.Allocated("top/sparse.img") + tree.Allocated("top/written.bin") +
                                  tree.Allocated("top/short-link") + tree.Allocated("top/long-link");
    EXPECT_EQ(root->Totals().sizeOnDisk, expected);
    EXPECT_LT(root->Totals().sizeOnDisk, 1 << 20);
    EXPECT_EQ(root->Totals().size, (10ull << 30) + 20000 + 11 + 300);
}

// A chain of 5,000 folders whose path passes 4,096 bytes: every folder is entered and
// counted, and the deepest item still answers its whole path.
TEST_P(DiskUsageTest, TreesDeeperThanAPathAreCountedWhole) {
    TempTree tree;
    tree.Folder("deep");
    constexpr int kLevels = 5000;
    const std::string name = "level";
    {
        int dir = ::open(tree.Path("deep").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dir, 0);
        for (int level = 0; level < kLevels; ++level) {
            if (level % 500 == 0) {
                const int file = ::openat(dir, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                ASSERT_GE(file, 0);
                ASSERT_EQ(::write(file, "12345", 5), 5);
                ::close(file);
            }
            ASSERT_EQ(::mkdirat(dir, name.c_str(), 0755), 0) << level;
            const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            ASSERT_GE(next, 0) << level;
            dir = next;
        }
        const int file = ::openat(dir, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::write(file, "bottom", 6), 6);
        ::close(file);
        ::close(dir);
    }
    const std::string top = tree.Path("deep");
    struct RemoveDeepTree {  // the fixture's own clean-up walks by full paths
        std::string path;
        ~RemoveDeepTree() { std::system(("rm -rf '" + path + "'").c_str()); }
    } removeFirst{top};

    const std::string find = "find '" + top + "' -mindepth 1 ! -type d -printf ";
    const std::uint64_t files = RunForCount(find + "'1\\n' | wc -l");
    const std::uint64_t bytes = RunForCount(find + "'%s\\n' | awk '{s+=$1} END {printf \"%d\", s}'");
    ASSERT_EQ(files, 11u);
    ASSERT_EQ(bytes, 10u * 5 + 6);

    auto root = ScanReportTree({top, "", 0, GetParam()});
    ASSERT_TRUE(root);
    EXPECT_EQ(static_cast<std::uint64_t>(root->Totals().Files()), files);
    EXPECT_EQ(root->Totals().size, bytes);
    const DItem* deepest = root.get();
    int depth = 0;
    for (const DItem* next = Child(deepest, name); next; next = Child(deepest, name), ++depth) deepest = next;
    EXPECT_EQ(depth, kLevels);
    EXPECT_EQ(deepest->Totals().Files(), 1);
    std::string expectedPath = top;
    for (int level = 0; level < kLevels; ++level) expectedPath += "/" + name;
    EXPECT_GT(expectedPath.size(), 4096u * 7);
    EXPECT_EQ(deepest->props.GetString("path"), expectedPath);
}

}  // namespace
