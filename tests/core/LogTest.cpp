#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "core/FileUtil.h"
#include "core/Log.h"

namespace {

const std::string kStamp = R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2} )";

std::string ReadLog(const std::string& path) {
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

// The lines of a log, each checked to be a stamp, a blank and a text, ended by CR LF.
std::vector<std::string> LogTexts(const std::string& text) {
    std::vector<std::string> texts;
    const std::regex line("^" + kStamp + "(.*)\r$");
    std::istringstream lines(text);
    std::string raw;
    while (std::getline(lines, raw, '\n')) {
        std::smatch match;
        if (!std::regex_match(raw, match, line)) {
            ADD_FAILURE() << "not a log line: " << raw;
            continue;
        }
        texts.push_back(match[1]);
    }
    return texts;
}

class LogTest : public ::testing::Test {
protected:
    std::string Path() const { return folder_.File("Folvane.log"); }
    TempFolder folder_;
};

TEST_F(LogTest, AFileOfTheMaximumSizeOrMoreIsEmptiedWhenOpened) {
    struct Case {
        size_t size;
        bool emptied;
    };
    const Case cases[] = {{300 * 1024, true}, {256 * 1024, true}, {255 * 1024, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(Path(), std::string(c.size, 'x')));
        ULog log;
        ASSERT_TRUE(log.Open(Path()));
        EXPECT_EQ(ReadLog(Path()).size(), c.emptied ? 0 : c.size) << c.size;
        log.Write("next");
        const std::string text = ReadLog(Path());
        EXPECT_EQ(text.substr(0, c.emptied ? 0 : c.size), std::string(c.emptied ? 0 : c.size, 'x'));
        EXPECT_EQ(LogTexts(text.substr(c.emptied ? 0 : c.size)), std::vector<std::string>{"next"});
    }
}

TEST_F(LogTest, TruncateEmptiesAndALogThatCannotOpenWritesNothing) {
    ASSERT_TRUE(WriteFileAtomically(Path(), "old line\r\n"));
    ULog log;
    ASSERT_TRUE(log.Open(Path(), true));
    EXPECT_EQ(ReadLog(Path()), "");

    ULog nowhere;
    EXPECT_FALSE(nowhere.Open(folder_.File("no/such/folder/Folvane.log")));
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_EQ(nowhere.Write("lost"), 0u);
    EXPECT_EQ(nowhere.Message("lost"), 0u);
}

TEST_F(LogTest, WritesWithoutLineEndsMakeOneLineWithOneStamp) {
    ULog log;
    ASSERT_TRUE(log.Open(Path()));
    log.Write("one ", false);
    log.Write("two ", false);
    const std::size_t bytes = log.Write("three");
    EXPECT_EQ(bytes, 7u);
    log.Write("second line");
    EXPECT_EQ(LogTexts(ReadLog(Path())), (std::vector<std::string>{"one two three", "second line"}));
}

TEST_F(LogTest, MessagesLevelsAndPrefixes) {
    ULog log;
    ASSERT_TRUE(log.Open(Path(), false, "~ "));
    EXPECT_EQ(log.Level(), 1);
    log.Message("plain");                              // the default prefix of Open
    log.Message("Cannot create directory", "ERR >> ", "(/tmp/x) ");
    log.Message("", "WRN >> ", "");                    // nothing to say: no line
    log.Message("", "", "only extra");
    EXPECT_EQ(log.Detail("hidden at level 1"), 0u);
    log.SetLevel(2);
    log.Detail("shown at level 2", ">> ");
    log.SetEnabled(false);
    EXPECT_EQ(log.Message("disabled"), 0u);
    log.Write("lines still go through");
    log.SetLevel(0);
    EXPECT_EQ(log.Write("level 0"), 0u);
    EXPECT_EQ(LogTexts(ReadLog(Path())),
              (std::vector<std::string>{"~ plain", "ERR >> Cannot create directory(/tmp/x) ", "only extra",
                                        ">> shown at level 2", "lines still go through"}));
}

TEST_F(LogTest, LinesOfSeveralThreadsNeverInterleave) {
    ULog log;
    ASSERT_TRUE(log.Open(Path()));
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            const std::string payload(100, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) {
                if (i % 2 == 0) {
                    log.Message(payload, ">> ", std::to_string(i));
                } else {
                    log.Write(std::to_string(t) + ":" + payload + ":" + std::to_string(i));
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::vector<std::string> texts = LogTexts(ReadLog(Path()));
    ASSERT_EQ(texts.size(), static_cast<size_t>(kThreads * kLines));
    std::set<std::string> unique(texts.begin(), texts.end());
    EXPECT_EQ(unique.size(), texts.size());
    const std::regex whole(R"(>> ([a-d])\1{99}\d+|(\d):([a-d])\3{99}:\d+)");
    for (const std::string& text : texts) EXPECT_TRUE(std::regex_match(text, whole)) << text;
}

TEST(LogEnvironment, SummaryLine) {
    EXPECT_EQ(EnvironmentSummary("6.1.0-18-amd64", "x86_64"), ">> Build=1.4.20.3 ; System=6.1.0 (x64)");
    EXPECT_EQ(EnvironmentSummary("5.10.0", "i686"), ">> Build=1.4.20.3 ; System=5.10.0 (x32)");
    EXPECT_EQ(EnvironmentSummary("6.6.", "aarch64"), ">> Build=1.4.20.3 ; System=6.6 (aarch64)");
    EXPECT_EQ(EnvironmentSummary("custom", "riscv64"), ">> Build=1.4.20.3 ; System=custom (riscv64)");
    EXPECT_EQ(EnvironmentSummary().rfind(">> Build=1.4.20.3 ; System=", 0), 0u);
}

TEST(LogEnvironment, TheProgramLogIsOneObject) {
    EXPECT_EQ(&AppLog(), &AppLog());
}

}  // namespace
