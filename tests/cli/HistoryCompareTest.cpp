// Snapshots from the command line: `scan --save`, `history`, `compare`.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"
#include "StrictJson.h"

namespace {

class HistoryCompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Folder("root");
        tree.Folder("root/sub");
        tree.File("root/sub/a.txt", 1000);
        tree.Folder("root/gone");
        tree.File("root/gone/g.txt", 20);
        tree.Folder("root/same");
        // Three folders give one case each after the changes below: `sub` gains a file, `gone` is
        // removed and `same` stays as it is.
        tree.File("root/same/s.txt", 5);
        root = tree.Path("root");
    }

    // Returns the first comparison item whose "path" text equals `path`, or nullptr. The pointer
    // points into `comparison`, so that value must outlive its use.
    static const JsonValue* Item(const JsonValue& comparison, const std::string& path) {
        for (const JsonValue& item : comparison["items"].items)
            if (item["path"].text == path) return &item;
        return nullptr;
    }

    TempTree tree;
    CliRunner cli;
    std::string root;
};

// Saves one snapshot at level 0, changes the tree, then checks both the JSON and the text form of
// `compare --latest`.
TEST_F(HistoryCompareTest, SavedScanIsListedAndComparedAfterAChange) {
    ASSERT_EQ(cli.Run({"scan", root, "--save", "--level=0", "--quiet"}).exitCode, 0);

    const JsonValue history = cli.RunJson({"history", root, "--format=json"});
    ASSERT_EQ(history["snapshots"].items.size(), 1u);
    const JsonValue& snapshot = history["snapshots"][0];
    EXPECT_EQ(snapshot["index"].Int(), 0);
    EXPECT_EQ(snapshot["type"].text, "temporary");
    EXPECT_EQ(snapshot["level"].Int(), 0);
    // The sum of every file in the tree: 1000 + 20 + 5 = 1025.
    EXPECT_EQ(snapshot["size"].Int(), 1025);
    EXPECT_GT(snapshot["container_size"].Int(), 0);
    EXPECT_TRUE(std::filesystem::exists(snapshot["file"].text));
    // The program's history keeps only folders its options table knows.
    EXPECT_NE(CliRunner::ReadFile(cli.DataFolder() + "/folders.options").find(root), std::string::npos);

    // The changes after the save: `sub` gains 300 bytes in one file, `gone` and its 20-byte file
    // disappear, and an empty `new` folder appears.
    tree.File("root/sub/b.txt", 300);
    std::filesystem::remove_all(tree.Path("root/gone"));
    tree.Folder("root/new");

    // The first snapshot is the base of a comparison with the folder as it is now: `--latest`
    // picks it, and the base reports index 0 and the folder's path.
    const JsonValue comparison = cli.RunJson({"compare", root, "--latest", "--format=json"});
    EXPECT_EQ(comparison["base"]["snapshot"].Int(), 0);
    EXPECT_EQ(comparison["base"]["path"].text, root);
    const JsonValue* sub = Item(comparison, "./sub");
    ASSERT_NE(sub, nullptr) << "no ./sub in the comparison";
    EXPECT_EQ((*sub)["status"].text, "changed");
    EXPECT_EQ((*sub)["status_code"].Int(), 1);
    // The fields give the difference from the snapshot, not the new totals: one added file of 300
    // bytes.
    EXPECT_EQ((*sub)["fldsize"].Int(), 300);
    EXPECT_EQ((*sub)["fldfile"].Int(), 1);
    const JsonValue* gone = Item(comparison, "./gone");
    ASSERT_NE(gone, nullptr);
    // The status codes seen here are 1 for changed, 3 for created and 4 for deleted.
    EXPECT_EQ((*gone)["status_code"].Int(), 4);
    const JsonValue* created = Item(comparison, "./new");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ((*created)["status_code"].Int(), 3);
    EXPECT_EQ(Item(comparison, "./same"), nullptr);  // unchanged folders are not listed
    const JsonValue* top = Item(comparison, ".");
    ASSERT_NE(top, nullptr);
    // The top item sums the whole tree's change: +300 for b.txt and -20 for g.txt, so 280.
    EXPECT_EQ((*top)["sumsize"].Int(), 300 - 20);

    // Without `--format` the same comparison comes as text, which must name the created folder and
    // say "deleted".
    const CliResult text = cli.Run({"compare", root, "--latest"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("./new"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("deleted"), std::string::npos);
}

TEST_F(HistoryCompareTest, HistoryIsNewestFirstAndKeepsThreeTemporarySnapshots) {
    // Four temporary saves and then one permanent save at level 1. Only three temporary snapshots
    // may remain, so the oldest of the four is gone.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(cli.Run({"scan", root, "--save", "--quiet"}).exitCode, 0);
    ASSERT_EQ(cli.Run({"scan", root, "--save=permanent", "--level=1"}).exitCode, 0);

    const JsonValue history = cli.RunJson({"history", root, "--format=json"});
    const std::vector<JsonValue>& snapshots = history["snapshots"].items;
    // One permanent and three temporary snapshots make four.
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[0]["type"].text, "permanent");
    EXPECT_EQ(snapshots[0]["level"].Int(), 1);
    // From the second entry on, indexes count up from 1 and times never grow, compared as text:
    // newest first.
    for (std::size_t i = 1; i < snapshots.size(); ++i) {
        EXPECT_EQ(snapshots[i]["index"].Int(), static_cast<std::int64_t>(i));
        EXPECT_EQ(snapshots[i]["type"].text, "temporary");
        EXPECT_LE(snapshots[i]["time"].text, snapshots[i - 1]["time"].text);
    }

    const CliResult text = cli.Run({"history", root});
    EXPECT_NE(text.out.find("permanent"), std::string::npos) << text.out;
}

// Cron jobs of several folders save at the same time: every folder keeps its record in the
// options table, and saves of one folder leave its newest three temporary snapshots.
TEST_F(HistoryCompareTest, ParallelSavesLoseNothing) {
    // Ten folders, each holding one file of i + 1 bytes, are saved by processes that run at the
    // same time.
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> folders;
    for (int i = 0; i < 10; ++i) {
        folders.push_back(tree.Path("many" + std::to_string(i)));
        tree.Folder("many" + std::to_string(i));
        tree.File("many" + std::to_string(i) + "/f", i + 1);
        runs.push_back({"scan", folders.back(), "--save", "--quiet"});
    }
    for (const CliResult& result : cli.RunTogether(runs)) EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string table = CliRunner::ReadFile(cli.DataFolder() + "/folders.options");
    // The closing quote keeps a prefix from counting: "many1" must not be matched by the entry of
    // "many10".
    for (const std::string& folder : folders) EXPECT_NE(table.find(folder + "\""), std::string::npos) << folder;

    // Five saves of the same folder run together, and only the newest three temporary snapshots
    // may remain.
    const std::vector<std::vector<std::string>> sameFolder(5, {"scan", root, "--save", "--quiet"});
    for (const CliResult& result : cli.RunTogether(sameFolder)) EXPECT_EQ(result.exitCode, 0) << result.err;
    const JsonValue history = cli.RunJson({"history", root, "--format=json"});
    EXPECT_EQ(history["snapshots"].items.size(), 3u);
}

TEST_F(HistoryCompareTest, UnreadableOrMissingSnapshotsFailClearly) {
    // Before any save, `compare --latest` exits 1 with "no snapshots".
    const CliResult none = cli.Run({"compare", root, "--latest"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no snapshots"), std::string::npos) << none.err;

    ASSERT_EQ(cli.Run({"scan", root, "--save"}).exitCode, 0);
    // With one snapshot saved, only index 0 exists, so index 3 fails.
    const CliResult beyond = cli.Run({"compare", root, "--snapshot=3"});
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_NE(beyond.err.find("no snapshot 3"), std::string::npos) << beyond.err;

    const JsonValue history = cli.RunJson({"history", root, "--format=json"});
    // The container file of snapshot 0 is overwritten with text that is no container.
    CliRunner::WriteFile(history["snapshots"][0]["file"].text, "this is no snapshot container");
    const CliResult broken = cli.Run({"compare", root, "--snapshot=0", "--format=json"});
    EXPECT_EQ(broken.exitCode, 1);
    // A failed read prints nothing on stdout, even with `--format=json`: no partial JSON, only an
    // error on stderr.
    EXPECT_TRUE(broken.out.empty());
    EXPECT_NE(broken.err.find("cannot read snapshot 0"), std::string::npos) << broken.err;
    // The history still lists it: listing reads only the file names.
    EXPECT_EQ(cli.RunJson({"history", root, "--format=json"})["snapshots"].items.size(), 1u);
}

TEST_F(HistoryCompareTest, ComparesWithAnotherFolder) {
    // `other` matches the root's `sub` and `same` byte for byte, lacks `gone` and adds an empty
    // `extra`.
    tree.Folder("other");
    tree.Folder("other/sub");
    tree.File("other/sub/a.txt", 1000);
    tree.Folder("other/same");
    tree.File("other/same/s.txt", 5);
    tree.Folder("other/extra");

    const JsonValue comparison = cli.RunJson({"compare", root, "--folder=" + tree.Path("other"), "--format=json"});
    EXPECT_EQ(comparison["base"]["path"].text, root);
    // With `--folder` no snapshot is involved, so the base's snapshot field is JSON null.
    EXPECT_TRUE(comparison["base"]["snapshot"].IsNull());
    EXPECT_EQ(comparison["compared"]["path"].text, tree.Path("other"));
    ASSERT_NE(Item(comparison, "./extra"), nullptr);
    EXPECT_EQ((*Item(comparison, "./extra"))["status"].text, "created");
    ASSERT_NE(Item(comparison, "./gone"), nullptr);
    EXPECT_EQ((*Item(comparison, "./gone"))["status"].text, "deleted");
    // `sub` holds the same 1000-byte file in both trees, so it is not listed.
    EXPECT_EQ(Item(comparison, "./sub"), nullptr);

    // A compared folder that does not exist fails like a missing scan folder: exit 1 and "no such
    // folder".
    const CliResult missing = cli.Run({"compare", root, "--folder=" + tree.Path("nowhere")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no such folder"), std::string::npos);
}

}  // namespace
