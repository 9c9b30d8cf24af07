/*
 * Tests atomic file replacement and the shared path-joining and blank-trimming helpers. Each test
 * gets its own temporary directory named with the process id, created in SetUp and removed with
 * all its contents in TearDown. The mode test sets the umask only around the first write and
 * restores it before checking the result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/TextUtil.h"

namespace {

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("folvane-fileutil-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(FileUtilTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    // Under umask 027 a new file's 0666 loses the masked bits and becomes 0640.
    mode_t old = ::umask(027);
    std::string fresh = (dir_ / "fresh").string();
    ASSERT_TRUE(WriteFileAtomically(fresh, "x"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A replaced file keeps the mode it already had, 0600, rather than taking the umask again.
    ASSERT_EQ(::chmod(fresh.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(fresh, "y"));
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(fresh, text));
    EXPECT_EQ(text, "y");
}

TEST_F(FileUtilTest, NamesNearTheLengthLimitCanBeReplaced) {
    // A 250-character name leaves little room for a longer temporary name in the same directory.
    // After two writes the directory must hold only this file.
    std::string longName = (dir_ / std::string(250, 'n')).string();
    EXPECT_TRUE(WriteFileAtomically(longName, "long"));
    EXPECT_TRUE(WriteFileAtomically(longName, "again"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no temporary left
}

// The one path joining and blank trimming rule every layer uses.
TEST(TextUtilTest, JoinPathAndTrimBlanks) {
    // An empty folder gives the bare name, and an empty name still gets the separator.
    const struct { const char* folder; const char* name; const char* path; } joins[] = {
        {"/data", "x", "/data/x"}, {"/data/", "x", "/data/x"}, {"/", "x", "/x"}, {"", "x", "x"}, {"a", "", "a/"},
    };
    for (const auto& j : joins) EXPECT_EQ(JoinPath(j.folder, j.name), j.path) << j.folder << " + " << j.name;
    EXPECT_EQ(TrimBlanks(" \t x y\r\n"), "x y");
    // Control characters count as blanks, so a text made only of them trims to empty.
    EXPECT_EQ(TrimBlanks("\x01\x1F"), "");
}

}  // namespace
