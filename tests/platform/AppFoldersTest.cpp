/*
 * These tests check how the application's folders are chosen and guarded. DataFolderPath and
 * TempFolderPath are checked as functions of an Environment value (data home, home, runtime
 * folder, uid) alone. CreatePrivateFolder and CleanFolderFiles act on real folders inside a
 * TempFolder. The current uid stands for the owner and that uid plus one for another user, and
 * modes are read without following links.
 */
#include "platform/AppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/TempFolder.h"

namespace fs = std::filesystem;
using namespace appfolders;

namespace {

// Me()+1 serves as a foreign owner without any such user having to exist.
unsigned Me() { return static_cast<unsigned>(::getuid()); }

// lstat reports a link itself rather than its target. On failure the zeroed stat gives mode 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Writes one byte, creating the file or truncating an existing one.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

TEST(AppFolders, DataFolderFollowsXdgThenHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An absolute data home is used with its trailing slash dropped. A relative or empty one falls
    // back to the home folder's .local/share, and with neither set the result is empty.
    const Case cases[] = {
        {"/data", "/home/u", "/data/Marlith/Folvane"},
        {"/data/", "/home/u", "/data/Marlith/Folvane"},
        {"relative/data", "/home/u", "/home/u/.local/share/Marlith/Folvane"},
        {"", "/home/u", "/home/u/.local/share/Marlith/Folvane"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        Environment env;
        env.dataHome = c.dataHome;
        env.home = c.home;
        EXPECT_EQ(DataFolderPath(env), c.expected) << c.dataHome << " | " << c.home;
    }
}

TEST(AppFolders, TempFolderUsesOwnRuntimeFolderElseTmp) {
    TempFolder runtime;
    Environment env;
    env.uid = Me();
    env.runtimeDir = runtime.Path();
    EXPECT_EQ(TempFolderPath(env), runtime.Path() + "/Marlith/Folvane");

    // The fallback name ends with the uid taken from the Environment, not with the real uid.
    const std::string fallback = "/tmp/Marlith-Folvane-" + std::to_string(Me());
    env.runtimeDir = runtime.Path() + "/missing";
    EXPECT_EQ(TempFolderPath(env), fallback);
    env.runtimeDir = "relative";
    EXPECT_EQ(TempFolderPath(env), fallback);
    // A runtime folder that belongs to someone else is not used.
    env.runtimeDir = runtime.Path();
    env.uid = Me() + 1;
    // With uid set to Me()+1, the runtime folder is owned by someone else, so the fallback is
    // built with that uid.
    EXPECT_EQ(TempFolderPath(env), "/tmp/Marlith-Folvane-" + std::to_string(Me() + 1));
}

TEST(AppFolders, PrivateFolderIsCreatedClosedAndChecked) {
    TempFolder root;
    const std::string folder = root.Path() + "/a/b/private";
    std::string error;
    // Missing parents a and b are created along the way.
    ASSERT_TRUE(CreatePrivateFolder(folder, Me(), &error)) << error;
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(CreatePrivateFolder(folder, Me(), &error)) << "an existing private folder is fine";

    // Ours but open to others: narrowed.
    ::chmod(folder.c_str(), 0755);
    // A folder we own but that is open to others is accepted and narrowed to 0700, not refused.
    EXPECT_TRUE(CreatePrivateFolder(folder, Me(), &error)) << error;
    EXPECT_EQ(ModeOf(folder), 0700u);

    // Someone else's folder is refused.
    EXPECT_FALSE(CreatePrivateFolder(folder, Me() + 1, &error));
    // The error text is checked word for word.
    EXPECT_EQ(error, "owned by another user");

    // A link planted in its place is refused, even one to a folder of ours.
    const std::string link = root.Path() + "/link";
    fs::create_directory_symlink(folder, link);
    // The link points at our own private folder, so it is refused for being a link, not for its
    // target.
    EXPECT_FALSE(CreatePrivateFolder(link, Me(), &error));
    const std::string file = root.Path() + "/file";
    Touch(file);
    EXPECT_FALSE(CreatePrivateFolder(file, Me(), &error));
}

TEST(AppFolders, CleanRemovesFilesAndLinksButNothingOutside) {
    TempFolder root;
    const std::string folder = root.Path() + "/private";
    ASSERT_TRUE(CreatePrivateFolder(folder, Me()));
    const std::string outside = root.Path() + "/outside.txt";
    Touch(outside);
    Touch(folder + "/one.tmp");
    Touch(folder + "/two.tmp");
    fs::create_symlink(outside, folder + "/link-out");
    fs::create_directory_symlink(root.Path(), folder + "/link-up");
    fs::create_directory(folder + "/keep");
    Touch(folder + "/keep/inner");

    // The count of 4 is the two files plus the two links. The subfolder keep and its file are
    // left, the links are removed without touching their targets, and link-up is not followed.
    EXPECT_EQ(CleanFolderFiles(folder, Me()), 4);
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(folder + "/keep/inner"));
    EXPECT_FALSE(fs::exists(folder + "/one.tmp"));
    EXPECT_FALSE(fs::is_symlink(folder + "/link-up"));

    // Not a private folder of ours: nothing is touched.
    Touch(folder + "/stays");
    // Each refusal returns -1 and removes nothing, so "stays" survives all three checks.
    EXPECT_EQ(CleanFolderFiles(folder, Me() + 1), -1);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(CleanFolderFiles(folder, Me()), -1);
    const std::string link = root.Path() + "/link";
    fs::create_directory_symlink(folder, link);
    ::chmod(folder.c_str(), 0700);
    // The mode is restored to 0700 first, so this case is refused only because the path is a link.
    EXPECT_EQ(CleanFolderFiles(link, Me()), -1);
    EXPECT_TRUE(fs::exists(folder + "/stays"));
}
