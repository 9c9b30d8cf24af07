// `folvane-cli scan` on a folder the test builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "CliRunner.h"
#include "StrictJson.h"

namespace {

// root: big/ (3000 bytes, with deep/inner/ holding 10 more), small/ (100 bytes), own.txt
// (50 bytes, the root's own files), and a folder whose name is not UTF-8 and holds the HTML
// specials.
const std::string kOddName = "odd\xFF&<>";

// Each test builds the tree described above and runs the command line on its root.
class ScanCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Folder("root");
        tree.Folder("root/big");
        // The only file written with data, while the others come from File. Its allocation is what
        // size_on_disk is checked against.
        tree.DataFile("root/big/data.bin", 3000);
        tree.Folder("root/big/deep");
        tree.Folder("root/big/deep/inner");
        tree.File("root/big/deep/inner/leaf.txt", 10);
        tree.Folder("root/small");
        tree.File("root/small/s.txt", 100);
        tree.File("root/own.txt", 50);
        tree.Folder("root/" + kOddName);
        tree.File("root/" + kOddName + "/f.txt", 7);
        root = tree.Path("root");
    }

    // Runs `scan <root> --format=json` with the given options appended and returns the parsed
    // report.
    JsonValue ScanJson(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"scan", root, "--format=json"};
        args.insert(args.end(), extra.begin(), extra.end());
        return cli.RunJson(args);
    }

    // Finds a direct child of a report node by its exact "name" text, byte for byte, or returns
    // nullptr.
    static const JsonValue* Child(const JsonValue& node, const std::string& name) {
        for (const JsonValue& child : node["children"].items)
            if (child["name"].text == name) return &child;
        return nullptr;
    }

    TempTree tree;
    CliRunner cli;
    std::string root;
};

TEST_F(ScanCommandTest, JsonHoldsTheWholeTreeWithTotalsAndRawNames) {
    const JsonValue json = ScanJson();
    EXPECT_EQ(json["path"].text, root);
    EXPECT_EQ(json["status"].text, "complete");
    EXPECT_TRUE(std::regex_match(json["time"].text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));

    const JsonValue& top = json["root"];
    // Totals count every file below the root: 3000 + 10 + 100 + 50 + 7 = 3167 bytes in 5 files.
    EXPECT_EQ(top["size"].Int(), 3000 + 10 + 100 + 50 + 7);
    EXPECT_EQ(top["files"].Int(), 5);
    EXPECT_EQ(top["folders"].Int(), 3);
    // The other files are sparse: only the written one takes room.
    EXPECT_EQ(top["size_on_disk"].Int(), tree.Allocated("root/big/data.bin"));

    // Largest first, the own-files item among them.
    const std::vector<JsonValue>& children = top["children"].items;
    // Four entries sorted by size: big (3010), small (100), the pseudo item for the root's own
    // files (50) and the odd folder (7).
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]["name"].text, "big");
    EXPECT_EQ(children[1]["name"].text, "small");
    EXPECT_TRUE(children[2]["pseudo"].boolean);
    EXPECT_EQ(children[2]["size"].Int(), 50);
    // The pseudo item stands for files that lie directly in the root, so its path is the root
    // itself.
    EXPECT_EQ(children[2]["path"].text, root);

    // The odd name comes back byte for byte, and so does its path.
    const JsonValue* odd = Child(top, kOddName);
    ASSERT_NE(odd, nullptr);
    // The child's path is the root, a slash and the raw name, including the byte that is not
    // UTF-8.
    EXPECT_EQ(odd->operator[]("path").text, root + "/" + kOddName);

    // Every level is there by default, and nothing is marked cut.
    const JsonValue* deep = Child(children[0], "deep");
    ASSERT_NE(deep, nullptr);
    const JsonValue* inner = Child(*deep, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ((*inner)["size"].Int(), 10);
    // Without `--depth` nothing is cut, so big has no "truncated" member at all, not even false.
    EXPECT_FALSE(children[0].Has("truncated"));
}

// At depth 1 the root's children are listed but their own children are not. A node is marked only
// where something was really left out.
TEST_F(ScanCommandTest, DepthCutsTheTreeAndSaysWhere) {
    const JsonValue json = ScanJson({"--depth=1"});
    const JsonValue& big = json["root"]["children"][0];
    EXPECT_TRUE(big["truncated"].boolean);
    EXPECT_TRUE(big["children"].items.empty());
    // 3000 for data.bin plus 10 for leaf.txt.
    EXPECT_EQ(big["size"].Int(), 3010);  // the totals still hold everything below
    EXPECT_FALSE(json["root"]["children"][1].Has("truncated"));  // small has nothing to cut

    // At depth 0 even the root's children are cut, so the root itself carries the mark.
    const JsonValue rootOnly = ScanJson({"--depth=0"});
    EXPECT_TRUE(rootOnly["root"]["truncated"].boolean);
    EXPECT_TRUE(rootOnly["root"]["children"].items.empty());
}

// `--stats=0` leaves the "stats" member out. The default level gives size-class rows but no
// extension rows, and `--stats=2` adds them.
TEST_F(ScanCommandTest, StatisticsLevelsDecideTheCategoryTable) {
    EXPECT_FALSE(ScanJson({"--stats=0"}).Has("stats"));

    const JsonValue basic = ScanJson();
    ASSERT_EQ(basic["stats"].type, JsonValue::Type::Array);
    std::int64_t sizeClassFiles = 0;
    bool extensions = false;
    for (const JsonValue& row : basic["stats"].items) {
        // Only rows whose key starts with "sz." and whose level is 2 are summed. The test expects
        // them to split the five files without overlap.
        if (row["key"].text.rfind("sz.", 0) == 0 && row["level"].Int() == 2) sizeClassFiles += row["files"].Int();
        if (row["key"].text.rfind("ext.", 0) == 0) extensions = true;
    }
    EXPECT_EQ(sizeClassFiles, 5);  // every file in exactly one size class
    EXPECT_FALSE(extensions);

    const JsonValue extended = ScanJson({"--stats=2"});
    bool txt = false;
    for (const JsonValue& row : extended["stats"].items)
        if (row["key"].text == "ext.txt") txt = row["files"].Int() == 4;
    EXPECT_TRUE(txt);
}

// Statistics are off so that only the tree is compared: the totals and the order of the top-level
// names must be the same in both modes.
TEST_F(ScanCommandTest, BothProcessingModesBuildTheSameReport) {
    const JsonValue full = ScanJson({"--mode=full", "--stats=0"});
    const JsonValue background = ScanJson({"--mode=background", "--stats=0"});
    EXPECT_EQ(full["root"]["size"].Int(), background["root"]["size"].Int());
    EXPECT_EQ(full["root"]["files"].Int(), background["root"]["files"].Int());
    ASSERT_EQ(full["root"]["children"].items.size(), background["root"]["children"].items.size());
    for (std::size_t i = 0; i < full["root"]["children"].items.size(); ++i)
        EXPECT_EQ(full["root"]["children"][i]["name"].text, background["root"]["children"][i]["name"].text);
}

// The text form lists the top level as indented lines, largest first, and adds the own-files line
// and a statistics section.
TEST_F(ScanCommandTest, TextListsTheTopLevelLargestFirst) {
    const CliResult result = cli.Run({"scan", root});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::size_t big = result.out.find("  big\n"), small = result.out.find("  small\n");
    ASSERT_NE(big, std::string::npos) << result.out;
    ASSERT_NE(small, std::string::npos);
    EXPECT_LT(big, small);
    EXPECT_NE(result.out.find("** files **"), std::string::npos);
    EXPECT_EQ(result.out.find("deep"), std::string::npos);  // depth 1 by default
    // 3010 / 1024 is about 2.94, shown with one decimal as "2.9 K".
    EXPECT_NE(result.out.find("2.9 K"), std::string::npos);  // big's 3010 bytes, the program's style
    EXPECT_NE(result.out.find("Statistics"), std::string::npos);
    // Output is captured rather than sent to a terminal, so stderr must stay empty.
    EXPECT_TRUE(result.err.empty()) << "no progress line without a terminal: " << result.err;

    // A larger depth shows nested names such as `inner`, and `--stats=0` drops the statistics
    // section.
    const CliResult deeper = cli.Run({"scan", root, "--depth=3", "--stats=0"});
    EXPECT_NE(deeper.out.find("inner"), std::string::npos);
    EXPECT_EQ(deeper.out.find("Statistics"), std::string::npos);
}

TEST_F(ScanCommandTest, HtmlIsTheProgramsWholePageWithEveryNameEscaped) {
    const std::string page = tree.Path("page.html");
    // With `--output` the page goes to the file and stdout stays empty.
    const CliResult result = cli.Run({"scan", root, "--format=html", "--output=" + page});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.empty());
    const std::string html = CliRunner::ReadFile(page);
    EXPECT_EQ(html.rfind("\xEF\xBB\xBF<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<style>"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
    // In the page the odd name's invalid byte is replaced by a fixed three-byte sequence, and the
    // three specials become entities. That keeps the whole page valid UTF-8 and leaves no raw
    // "&<>".
    EXPECT_NE(html.find("odd\xEF\xBF\xBD&amp;&lt;&gt;"), std::string::npos);
    EXPECT_EQ(html.find("&<>"), std::string::npos);
    EXPECT_NE(html.find("Statistics"), std::string::npos);
    EXPECT_TRUE(IsStrictUtf8(html));
}

TEST_F(ScanCommandTest, FailuresExitWithOneLineAndTouchNothing) {
    // A missing folder gives exit 1, no stdout and exactly one line on stderr.
    const CliResult missing = cli.Run({"scan", tree.Path("nothing-here")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("no such folder"), std::string::npos) << missing.err;
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);

    const CliResult file = cli.Run({"scan", tree.Path("root/own.txt")});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_NE(file.err.find("not a folder"), std::string::npos) << file.err;

    // The output's parent folders do not exist, so writing fails with "cannot write".
    const CliResult unwritable = cli.Run({"scan", root, "--output=" + tree.Path("no/such/folder/out.txt")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;

    // Without --save nothing goes into the program's data folder.
    EXPECT_FALSE(std::filesystem::exists(cli.DataFolder() + "/HISTORY"));
}

// A folder with mode 0 inside the tree must appear with an error while the rest of the scan
// completes, and the run still exits 0.
TEST_F(ScanCommandTest, UnreadableFoldersAreReportedAndTheScanGoesOn) {
    tree.Folder("root/locked");
    tree.File("root/locked/secret.txt", 99);
    ::chmod(tree.Path("root/locked").c_str(), 0);

    // The scan runs as another user through RunAsNobody, with statistics off.
    const CliResult result = cli.RunAsNobody({"scan", root, "--format=json", "--stats=0"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string error;
    const auto json = ParseStrictJson(result.out, &error);
    ASSERT_TRUE(json) << error;
    const JsonValue* locked = Child((*json)["root"], "locked");
    ASSERT_NE(locked, nullptr);
    // The error sits on the locked child, and its text contains "denied".
    EXPECT_NE((*locked)["error"].text.find("denied"), std::string::npos) << (*locked)["error"].text;
    // The total is the same 3167 as without the folder: the locked folder's 99-byte file is not
    // counted, and the root has no error of its own.
    EXPECT_EQ((*json)["root"]["size"].Int(), 3000 + 10 + 100 + 50 + 7);
    EXPECT_FALSE((*json)["root"].Has("error"));

    // A report folder that cannot be read at all is a failure.
    const CliResult top = cli.RunAsNobody({"scan", tree.Path("root/locked")});
    EXPECT_EQ(top.exitCode, 1);
    EXPECT_NE(top.err.find("denied"), std::string::npos) << top.err;
}

// A folder named through a symbolic link is scanned as the folder it leads to, and the
// report says which folder that is.
TEST_F(ScanCommandTest, AFolderNamedThroughALinkIsItsTarget) {
    // The link is created under the tree and points to the root folder.
    tree.Link(root, "link");
    const JsonValue json = cli.RunJson({"scan", tree.Path("link"), "--format=json", "--stats=0"});
    // The report's path is the link's target, not the link's own path.
    EXPECT_EQ(json["path"].text, root);
    EXPECT_EQ(json["root"]["size"].Int(), 3000 + 10 + 100 + 50 + 7);
}

}  // namespace
