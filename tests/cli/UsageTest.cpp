// The command line itself: help, version and the answers to bad usage.
#include <gtest/gtest.h>

#include "CliRunner.h"

namespace {

TEST(Usage, HelpAndVersionGoToStandardOutput) {
    CliRunner cli;
    const CliResult help = cli.Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"scan", "history", "compare", "dups", "props"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    EXPECT_NE(help.out.find("\\udcXX"), std::string::npos);

    const CliResult scanHelp = cli.Run({"scan", "--help"});
    EXPECT_EQ(scanHelp.exitCode, 0);
    EXPECT_NE(scanHelp.out.find("--depth"), std::string::npos);

    const CliResult version = cli.Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with start position 0 can only match at the beginning, so this checks that the version
    // line starts with "folvane-cli ".
    EXPECT_EQ(version.out.rfind("folvane-cli ", 0), 0u);
}

// Each case is a malformed command line: an unknown command, a missing or extra path, an unknown
// option value, an option lacking its value or given one it takes none of, options that clash, or
// an empty path.
TEST(Usage, BadUsageExitsWithTwoAndAHint) {
    TempTree tree;
    CliRunner cli;
    const std::string folder = tree.Root();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"scan"},
        {"scan", folder, folder},
        {"scan", folder, "--mode=fast"},
        {"scan", folder, "--stats=3"},
        {"scan", folder, "--format=xml"},
        {"scan", folder, "--depth=-1"},
        {"scan", folder, "--depth"},
        {"scan", folder, "--save=forever"},
        {"scan", folder, "--level=1"},  // a level without --save
        {"scan", folder, "--quiet=yes"},
        {"scan", folder, "--colour"},
        {"history", folder, "--format=html"},
        {"compare", folder},
        {"compare", folder, "--latest", "--snapshot=1"},
        {"compare", folder, "--snapshot=x"},
        {"dups"},
        {"props"},
        // An empty path (an unset variable in a script) is never the current folder.
        {"scan", ""},
        {"history", ""},
        {"compare", "", "--latest"},
        {"dups", folder, ""},
        {"props", ""},
    };
    // Every case must exit with 2, print nothing to standard output, and put a "Try 'folvane-cli"
    // hint on standard error.
    for (const auto& args : cases) {
        const CliResult result = cli.Run(args);
        std::string line;
        // Joins the arguments with spaces only for the failure message; an empty argument shows as
        // a doubled space.
        for (const std::string& arg : args) line += arg + " ";
        EXPECT_EQ(result.exitCode, 2) << line;
        EXPECT_TRUE(result.out.empty()) << line;
        EXPECT_NE(result.err.find("Try 'folvane-cli"), std::string::npos) << line << "\n" << result.err;
    }
}

// 99999999999 is above the int32 maximum 2147483647, so the option is rejected and the message
// must name the whole range.
TEST(Usage, ANumberOutOfRangeSaysTheRange) {
    TempTree tree;
    CliRunner cli;
    const CliResult result = cli.Run({"scan", tree.Root(), "--depth=99999999999"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--depth must be a whole number from 0 to 2147483647"), std::string::npos) << result.err;
}

// The "--" makes the following "--odd" a path rather than an option; scanning it succeeds only if
// the folder is found.
TEST(Usage, DoubleDashEndsTheOptions) {
    TempTree tree;
    tree.Folder("--odd");
    CliRunner cli;
    const CliResult result = cli.Run({"scan", "--stats=0", "--", tree.Path("--odd")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
