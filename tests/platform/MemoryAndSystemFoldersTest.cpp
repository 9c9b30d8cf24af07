/*
 * Tests two platform helpers. The first reads the available-memory figure out of text in the
 * /proc/meminfo format, and its test also checks the live machine's answer. The second finds
 * system folders under a given root and files them in a DProps under fixed numeric keys. A matcher
 * then tells whether a path lies inside one of those folders. The folder test builds its root in a
 * temporary folder, so the result does not depend on the machine it runs on.
 */
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/TempFolder.h"
#include "platform/Memory.h"
#include "platform/SystemFolders.h"

namespace fs = std::filesystem;

TEST(Memory, ReadsMemAvailableInBytes) {
    const char* meminfo =
        "MemTotal:       24683520 kB\n"
        "MemFree:        20921344 kB\n"
        "MemAvailable:     204800 kB\n"
        "Buffers:          123456 kB\n";
    // The figure is given in kB and comes back in bytes: 204800 kB times 1024 is 209715200.
    EXPECT_EQ(ParseMemAvailable(meminfo), std::optional<std::uint64_t>(204800ull * 1024));
    // With no MemAvailable line, no number, or a number too large for 64 bits, the parser gives no
    // value rather than a wrong one.
    EXPECT_EQ(ParseMemAvailable("MemTotal: 1 kB\n"), std::nullopt);
    EXPECT_EQ(ParseMemAvailable("MemAvailable: kB\n"), std::nullopt);
    EXPECT_EQ(ParseMemAvailable("MemAvailable: 99999999999999999999999 kB\n"), std::nullopt);
    // The running system answers something plausible.
    auto available = AvailableMemoryBytes();
    ASSERT_TRUE(available.has_value());
    EXPECT_GT(*available, 0u);
}

TEST(SystemFolders, ListsExistingFoldersAndTheTrash) {
    TempFolder root;
    // Only some of the folders the collector looks for are created, so the test can also check
    // that absent ones are left out.
    for (const char* name : {"proc", "usr", "lib", "lib64", "var/lib", "libx32"})
        fs::create_directories(root.File(name));
    appfolders::Environment env;
    // The trash is looked for below the environment's data home, not below the root.
    env.dataHome = root.File("data");
    fs::create_directories(root.File("data/Trash"));

    DProps folders;
    CollectSystemFolders(folders, env, root.Path());
    EXPECT_EQ(folders.GetString("1"), root.File("proc"));
    EXPECT_EQ(folders.GetString("6"), root.File("usr"));
    EXPECT_EQ(folders.GetString("11"), root.File("var/lib"));
    EXPECT_EQ(folders.GetString("20"), root.File("lib"));
    EXPECT_EQ(folders.GetString("21"), root.File("lib64"));
    EXPECT_EQ(folders.GetString("22"), root.File("libx32"));
    EXPECT_EQ(folders.GetString("100"), root.File("data/Trash"));
    EXPECT_FALSE(folders.Has("2")) << "a missing folder is left out";
}

TEST(SystemFolders, PathsBelowAFolderMatchByWholeComponents) {
    DProps folders;
    folders.Put("6", "/usr");
    folders.Put("100", "/home/u/.local/share/Trash/");
    struct Case {
        const char* path;
        bool expected;
    };
    // Matching goes by whole path components: /usrdata is not inside /usr, and Trashcan is not
    // inside Trash even though the stored folder ends with a slash.
    const Case cases[] = {
        {"/usr", true},
        {"/usr/lib/x.so", true},
        {"/usrdata/x", false},
        {"/home/u/.local/share/Trash/files/a", true},
        {"/home/u/.local/share/Trashcan", false},
        {"/home/u/docs", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInSystemFolder(c.path, folders), c.expected) << c.path;
}
