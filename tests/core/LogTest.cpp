/*
 * Tests ULog against the file it writes. Helpers split the log into lines, check that each line is
 * a stamp, a blank and a text ended by CR LF, and return the texts for comparison. The tests cover
 * emptying an oversized file on open, truncating, a log that cannot open, joining writes without
 * line ends, message levels and prefixes, and lines from several threads that never mix. The last
 * tests check the environment summary line and that the program log is a single object.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "core/FileUtil.h"
#include "core/Log.h"

namespace {

// True when text starts with a stamp "yyyy.MM.dd HH:mm:ss" and a blank.
bool StartsWithStamp(std::string_view text) {
    // A 'd' in the shape accepts any digit and every other character must match exactly; the shape
    // is 20 characters long, which is why texts start at offset 20.
    constexpr std::string_view kShape = "dddd.dd.dd dd:dd:dd ";
    if (text.size() < kShape.size()) return false;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
    }
    return true;
}

std::string ReadLog(const std::string& path) {
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

// The texts of a log, each line checked to be a stamp, a blank and a text, ended by CR LF.
std::vector<std::string> LogTexts(const std::string& text) {
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << text.substr(start);
            break;
        }
        const std::string_view line(text.data() + start, end - start);
        // A CR or LF inside a line would mean two writes ran into each other.
        if (!StartsWithStamp(line) || line.find_first_of("\r\n") != std::string_view::npos) {
            ADD_FAILURE() << "not a log line: " << line;
        } else {
            texts.emplace_back(line.substr(20));
        }
        // Skipping 2 steps past the CR LF.
        start = end + 2;
    }
    return texts;
}

// ">> " and 100 times one letter and a number, or "N:" and 100 times one letter, ":" and a
// number: the two shapes the threads below write.
bool IsWholeThreadLine(const std::string& text) {
    size_t letters = 0;
    // A Message line starts with ">> ", a Write line with the thread digit and ':'; letters is
    // where the 100-letter run starts. For example "1:bbb…b:7" gives letters 2, a ':' at 102 and
    // the digits from 103.
    if (text.rfind(">> ", 0) == 0) {
        letters = 3;
    } else if (text.size() > 2 && text[1] == ':') {
        letters = 2;
    } else {
        return false;
    }
    const std::string run(100, text[letters]);
    if (text.compare(letters, 100, run) != 0) return false;
    size_t digits = letters + 100;
    if (letters == 2 && text[digits++] != ':') return false;
    // digits below the size requires at least one digit after the run.
    return digits < text.size() && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

class LogTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder through the fixture member.
    std::string Path() const { return folder_.File("Folvane.log"); }
    TempFolder folder_;
};

TEST_F(LogTest, AFileOfTheMaximumSizeOrMoreIsEmptiedWhenOpened) {
    struct Case {
        size_t size;
        bool emptied;
    };
    // The limit is 256 KiB: a file of exactly that size is emptied, while one KiB less is kept.
    const Case cases[] = {{300 * 1024, true}, {256 * 1024, true}, {255 * 1024, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(Path(), std::string(c.size, 'x')));
        ULog log;
        ASSERT_TRUE(log.Open(Path()));
        EXPECT_EQ(ReadLog(Path()).size(), c.emptied ? 0 : c.size) << c.size;
        log.Write("next");
        const std::string text = ReadLog(Path());
        // A kept file stays as it was, and the new line is added after it.
        EXPECT_EQ(text.substr(0, c.emptied ? 0 : c.size), std::string(c.emptied ? 0 : c.size, 'x'));
        EXPECT_EQ(LogTexts(text.substr(c.emptied ? 0 : c.size)), std::vector<std::string>{"next"});
    }
}

TEST_F(LogTest, TruncateEmptiesAndALogThatCannotOpenWritesNothing) {
    ASSERT_TRUE(WriteFileAtomically(Path(), "old line\r\n"));
    ULog log;
    // Passing true empties the existing file on opening.
    ASSERT_TRUE(log.Open(Path(), true));
    EXPECT_EQ(ReadLog(Path()), "");

    ULog nowhere;
    EXPECT_FALSE(nowhere.Open(folder_.File("no/such/folder/Folvane.log")));
    EXPECT_FALSE(nowhere.IsOpen());
    // A log that never opened writes nothing and answers 0 bytes.
    EXPECT_EQ(nowhere.Write("lost"), 0u);
    EXPECT_EQ(nowhere.Message("lost"), 0u);
}

TEST_F(LogTest, WritesWithoutLineEndsMakeOneLineWithOneStamp) {
    ULog log;
    ASSERT_TRUE(log.Open(Path()));
    log.Write("one ", false);
    log.Write("two ", false);
    const std::size_t bytes = log.Write("three");
    // 7 matches "three" plus CR LF; the earlier pieces share the single stamp of this line.
    EXPECT_EQ(bytes, 7u);
    log.Write("second line");
    EXPECT_EQ(LogTexts(ReadLog(Path())), (std::vector<std::string>{"one two three", "second line"}));
}

TEST_F(LogTest, MessagesLevelsAndPrefixes) {
    ULog log;
    // "~ " becomes the prefix Message uses when it is given none, and the level starts at 1.
    ASSERT_TRUE(log.Open(Path(), false, "~ "));
    EXPECT_EQ(log.Level(), 1);
    log.Message("plain");                              // the default prefix of Open
    log.Message("Cannot create directory", "ERR >> ", "(/tmp/x) ");
    // A message and an extra text that are both empty produce no line; an extra alone is written
    // by itself.
    log.Message("", "WRN >> ", "");                    // nothing to say: no line
    log.Message("", "", "only extra");
    EXPECT_EQ(log.Detail("hidden at level 1"), 0u);
    log.SetLevel(2);
    log.Detail("shown at level 2", ">> ");
    // Disabling stops Message but not Write, while level 0 below stops Write as well.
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
    constexpr int kLines = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            // Each thread repeats its own letter; even indices go through Message and odd ones
            // through Write, so both paths race each other.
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
    // Every line is distinct by thread and index, so a duplicate count would mean a line was
    // written twice.
    EXPECT_EQ(unique.size(), texts.size());
    for (const std::string& text : texts) EXPECT_TRUE(IsWholeThreadLine(text)) << text;
}

TEST(LogEnvironment, SummaryLine) {
    // The release is cut to its leading dotted number and a trailing dot is dropped; x86_64 shows
    // as x64, i686 as x32, and other machines and non-numeric releases are shown as given.
    EXPECT_EQ(EnvironmentSummary("6.1.0-18-amd64", "x86_64"), ">> Build=1.4.20.3 ; System=6.1.0 (x64)");
    EXPECT_EQ(EnvironmentSummary("5.10.0", "i686"), ">> Build=1.4.20.3 ; System=5.10.0 (x32)");
    EXPECT_EQ(EnvironmentSummary("6.6.", "aarch64"), ">> Build=1.4.20.3 ; System=6.6 (aarch64)");
    EXPECT_EQ(EnvironmentSummary("custom", "riscv64"), ">> Build=1.4.20.3 ; System=custom (riscv64)");
    // Without arguments the running system is used, so only the fixed start is checked.
    EXPECT_EQ(EnvironmentSummary().rfind(">> Build=1.4.20.3 ; System=", 0), 0u);
}

TEST(LogEnvironment, TheProgramLogIsOneObject) {
    EXPECT_EQ(&AppLog(), &AppLog());
}

}  // namespace
