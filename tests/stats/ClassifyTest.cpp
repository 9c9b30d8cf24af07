#include <gtest/gtest.h>

#include "StatsFixture.h"

using namespace statstest;

namespace {

struct TypeCase {
    const char* name;
    const char* keys;  // the non-time categories the file is counted in, in key order
};

TEST(ClassifyTest, FileTypesBySizeExtensionAndTilde) {
    KVRStats stats;
    Build(stats, false);
    const TypeCase cases[] = {
        {"~report.doc", "doc.docs sz.small tmp.temp"},  // counted as a document and as temporary
        {"archive.tar.gz", "arc.unix sz.small"},        // the extension is the last one
        {"PHOTO.JPG", "img.lossy sz.small"},            // extensions are lower case
        {"README", "sz.small"},                         // no extension, no type
        {"notes.txt~", "sz.small tmp.temp"},            // "~" at the end of the extension
        {"page.~htm", "sz.small tmp.temp"},             // "~" at its start
        {"~lock.tmp", "sz.small tmp.temp"},             // both rules: counted once
        {"shell.exe", "sys sz.small"},
        {"model.odg", "img.vec sz.small"},              // list entries are trimmed
        {"script.perl", "doc.src sz.small"},
        {"debug.log", "sz.small tmp.temp"},             // listed twice, counted once
    };
    for (const TypeCase& c : cases) {
        DItem folder("f");
        EntryRecord file = File(c.name, 1000, 0);  // time 0: in no time category
        ASSERT_TRUE(stats.ScanItem(&folder, file, "/data"));
        EXPECT_EQ(CountedKeys(folder), c.keys) << c.name;
        if (std::string(c.keys).find("tmp.temp") != std::string::npos) {
            EXPECT_EQ(Counted(folder, "tmp.temp").files, 1) << c.name;
        }
    }
}

}  // namespace
