/*
 * Tests the search folder list: splitting and joining its bar-separated form, dropping nested and
 * repeated folders, and matching paths against system folders held in a DProps.
 */
#include <gtest/gtest.h>

#include "dups/SearchFolders.h"

using Folders = std::vector<std::string>;

TEST(SearchFolders, SplitsAndJoinsTheBarList) {
    // Empty pieces between bars are dropped; a trailing slash stays as given.
    EXPECT_EQ(SplitSearchPath("/a|/b c||/d/"), (Folders{"/a", "/b c", "/d/"}));
    EXPECT_EQ(SplitSearchPath(""), Folders{});
    EXPECT_EQ(JoinSearchPath({"/a", "/b"}), "/a|/b");
}

TEST(SearchFolders, NestedAndRepeatedFoldersAreSearchedOnce) {
    struct Case {
        Folders given;
        Folders kept;
    };
    // A folder covers another only at a slash boundary and with exact case; "/data/" and "/data"
    // count as one, and the first spelling is kept.
    const Case cases[] = {
        {{"/data", "/data/photos"}, {"/data"}},
        {{"/data/photos", "/data"}, {"/data"}},
        {{"/data", "/database"}, {"/data", "/database"}},
        {{"/data/", "/data"}, {"/data/"}},
        {{"/data", "/data", "/other"}, {"/data", "/other"}},
        {{"/", "/home", "/tmp/x"}, {"/"}},
        {{"/Data", "/data/x"}, {"/Data", "/data/x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReduceSearchFolders(c.given), c.kept) << JoinSearchPath(c.given);
}

TEST(SearchFolders, SystemFoldersCoverTheirSubfolders) {
    DProps system;
    system.Put("6", "/usr");
    system.Put("100", "/home/u/.local/share/Trash");
    EXPECT_TRUE(IsSystemFolder("/usr/", system));
    EXPECT_TRUE(IsSystemFolder("/usr/share/doc", system));
    EXPECT_TRUE(IsSystemFolder("/home/u/.local/share/Trash/files", system));
    // A shared prefix that is not followed by a slash is not a subfolder.
    EXPECT_FALSE(IsSystemFolder("/usrlocal", system));
    EXPECT_FALSE(IsSystemFolder("/home/u", system));
}
