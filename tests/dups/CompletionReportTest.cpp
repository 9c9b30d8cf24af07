/*
 * Checks the title, HTML text and information flag that MakeCompletionReport builds from the found
 * and processed counts, the result type and the folder list. The first test uses the built-in
 * texts, which put two spaces before "in folder". The second loads the en_US language file, which
 * changes the title and uses one space.
 */
#include <gtest/gtest.h>

#include "core/Language.h"
#include "dups/DupsReport.h"

using Folders = std::vector<std::string>;

TEST(CompletionReport, BuiltInTexts) {
    // The language is global state, so it is reset first to make the built-in texts apply whatever
    // an earlier test loaded.
    ResetLanguage();
    struct Case {
        std::int64_t found, processed;
        Folders folders;
        const char* text;
        bool information;
    };
    // Zero processed files give "No files found", an empty bold part and information false. Zero
    // found with files processed gives "No ... files found". Folder names are HTML-escaped, as the
    // last case shows for "<", ">" and "&".
    const Case cases[] = {
        {5, 120, {"/data"}, "120 files has been processed  in folder /data.<br/><b>5 duplicate files found.</b>", true},
        {0, 120, {"/a", "/b"}, "120 files has been processed  in folders /a, /b.<br/><b>No duplicate files found.</b>",
         true},
        {0, 0, {"/a"}, "No files found  in folder /a.<br/><b></b>", false},
        {0, 3, {"/x<y>&z"}, "3 files has been processed  in folder /x&lt;y&gt;&amp;z.<br/><b>No duplicate files found.</b>",
         true},
    };
    for (const Case& c : cases) {
        const DupsCompletionReport report = MakeCompletionReport(c.found, c.processed, "duplicate", c.folders);
        EXPECT_EQ(report.text, c.text);
        EXPECT_EQ(report.information, c.information);
        EXPECT_EQ(report.title, "Duplicate Files");
    }
}

TEST(CompletionReport, EnglishLanguageFile) {
    // ASSERT stops the test if the file cannot be loaded, so the language-file expectations never
    // run against the built-in texts.
    ASSERT_TRUE(SetLanguage("en_US"));
    DupsCompletionReport report = MakeCompletionReport(2, 9, "similar", {"/home/u"});
    EXPECT_EQ(report.title, "Duplicate Files Search Results");
    EXPECT_EQ(report.text, "9 files has been processed in folder /home/u.<br/><b>2 similar files found.</b>");
    report = MakeCompletionReport(0, 9, "similar", {"/a", "/b"});
    EXPECT_EQ(report.text, "9 files has been processed in folders /a, /b.<br/><b>No similar files found.</b>");
    // Restores the built-in texts for the tests that run after this one.
    ResetLanguage();
}
