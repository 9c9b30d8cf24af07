/*
 * Tests the file commands on real files in temporary folders, through a FakeViewHost that records
 * messages, status texts and busy depth, and replays its queued answers as the user's button
 * choices. ConfirmAndTrash asks first. It moves only confirmed files that still match their
 * capture, and reports skipped or failed ones in a second message. OpenFiles and OpenFolder go
 * through the host's fake shell.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FakeViewHost.h"
#include "ViewTestEnvironment.h"
#include "core/TempFolder.h"
#include "views/common/FileCommands.h"

namespace {

namespace fs = std::filesystem;

// Writes in binary so the file's size equals the content's length, then returns the full path.
std::string Write(const TempFolder& folder, const std::string& name, const std::string& content) {
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Looks for the file by its name in the test environment's trash files folder.
bool InTrash(const std::string& name) { return fs::exists(ViewTestEnvironment::TrashFiles() + "/" + name); }

TEST(FileCommands, TrashingAsksFirstAndMovesOnlyWhatWasConfirmed) {
    TempFolder folder;
    const std::string path = Write(folder, "keep <me> & go.txt", "one");
    FakeViewHost host;

    host.answers = {0};  // Cancel
    TrashOutcome declined = ConfirmAndTrash(host, nullptr, {CaptureFiles({path}), {}, {}});
    EXPECT_TRUE(declined.trashed.empty());
    EXPECT_TRUE(fs::exists(path));
    ASSERT_EQ(host.messages.size(), 1u);
    // The name's <, > and & arrive escaped in the question, while the trashed file keeps its raw
    // name.
    EXPECT_NE(host.messages[0].find("keep &lt;me&gt; &amp; go.txt"), std::string::npos) << host.messages[0];

    host.answers = {1};  // Move to Trash
    TrashOutcome done = ConfirmAndTrash(host, nullptr, {CaptureFiles({path}), {}, {}});
    ASSERT_EQ(done.trashed.size(), 1u);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(InTrash("keep <me> & go.txt"));
    EXPECT_EQ(host.statusMessages.size(), 1u);
    // A busy depth back at 0 shows that every busy state begun during the move was ended.
    EXPECT_EQ(host.busyDepth, 0);
}

TEST(FileCommands, AFileChangedAfterItWasCapturedStaysAndIsReported) {
    TempFolder folder;
    const std::string grown = Write(folder, "grown.txt", "small");
    const std::string gone = Write(folder, "gone.txt", "x");
    const std::string fine = Write(folder, "fine.txt", "y");
    std::vector<CapturedFile> files = CaptureFiles({grown, gone, fine});
    // Appending after the capture changes the size, and removing "gone" leaves it missing, so only
    // "fine" still matches its capture.
    std::ofstream(grown, std::ios::app) << " and more";
    fs::remove(gone);

    FakeViewHost host;
    // The first answer confirms the move; the second dismisses the report of skipped files.
    host.answers = {1, 0};
    TrashOutcome outcome = ConfirmAndTrash(host, nullptr, {files, {}, {}});
    EXPECT_EQ(outcome.trashed, std::vector<std::string>{fine});
    ASSERT_EQ(outcome.skipped.size(), 2u);
    EXPECT_TRUE(fs::exists(grown));
    // The question, then the report naming both skipped files with their count.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].find("2 file(s)"), std::string::npos) << host.messages[1];
    EXPECT_NE(host.messages[1].find("grown.txt"), std::string::npos);
    EXPECT_NE(host.messages[1].find("gone.txt"), std::string::npos);
}

TEST(FileCommands, ATrashFailureNeverDeletes) {
    // A RAM file system has no trash: the file must stay where it was.
    std::string pattern = "/dev/shm/folvane-view-trash-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the created folder's path.
    if (!::mkdtemp(pattern.data())) GTEST_SKIP() << "no /dev/shm";
    const std::string path = pattern + "/stays.txt";
    std::ofstream(path) << "data";

    FakeViewHost host;
    host.answers = {1, 0};
    TrashOutcome outcome = ConfirmAndTrash(host, nullptr, {CaptureFiles({path}), {}, {}});
    const bool stayed = fs::exists(path);
    // Removed before the skip checks so the folder never outlives the test.
    fs::remove_all(pattern);
    // Where /dev/shm has a trash, the move succeeds and the test's premise fails, so it skips
    // instead of failing.
    if (!outcome.trashed.empty()) GTEST_SKIP() << "this machine has a trash on /dev/shm";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(outcome.failed.size(), 1u);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_TRUE(host.statusMessages.empty());  // nothing claims success
}

TEST(FileCommands, TheExtraCheckCanRefuseAFile) {
    TempFolder folder;
    const std::string a = Write(folder, "a.txt", "a");
    const std::string b = Write(folder, "b.txt", "b");
    FakeViewHost host;
    host.answers = {1, 0};
    // The second member runs per file, and a non-empty string refuses that file with the text as
    // its reason; the third is extra text shown in the question.
    TrashRequest request{CaptureFiles({a, b}), [&](const CapturedFile& file) {
                             return file.path == b ? std::string("no longer matches its group") : std::string();
                         },
                         "No copy will be left."};
    TrashOutcome outcome = ConfirmAndTrash(host, nullptr, request);
    EXPECT_EQ(outcome.trashed, std::vector<std::string>{a});
    EXPECT_TRUE(fs::exists(b));
    EXPECT_NE(host.messages[0].find("No copy will be left."), std::string::npos);
}

TEST(FileCommands, OpeningManyFilesAsksFirstAndReportsFailures) {
    FakeViewHost host;
    std::vector<std::string> few(kOpenWithoutAsking, "/tmp/x");
    // Up to kOpenWithoutAsking paths open without a question, and the count opened is returned.
    EXPECT_EQ(OpenFiles(host, nullptr, few), static_cast<int>(kOpenWithoutAsking));
    EXPECT_TRUE(host.messages.empty());

    std::vector<std::string> many(kOpenWithoutAsking + 1, "/tmp/y");
    host.answers = {0};
    // One path over the limit asks first, and answer 0 declines, so 0 is returned and the shell
    // still holds only the earlier paths.
    EXPECT_EQ(OpenFiles(host, nullptr, many), 0);
    EXPECT_EQ(host.shell.opened.size(), kOpenWithoutAsking);

    host.shell.failOpen = true;
    host.answers = {};
    // With failOpen the shell fails, and the error message names the folder.
    EXPECT_FALSE(OpenFolder(host, nullptr, "/nowhere"));
    EXPECT_NE(host.messages.back().find("/nowhere"), std::string::npos);
}

}  // namespace
