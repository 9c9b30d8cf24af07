/*
 * Checks DSettingsStore, a flat key=value store written with CRLF line ends, and the code that
 * maps its comma-separated lists onto named DProps settings. A store is opened on a path (a
 * missing file counts as empty) and changed with WriteSetting. FlushStore writes the file only
 * when something changed or a write is forced. ReadStoreIntoSettings and WriteSettingsToStore move
 * the stored lists to and from the settings that FillDefaultSettings creates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "core/FileUtil.h"
#include "core/Language.h"
#include "core/SettingsStore.h"

namespace {

TEST(SettingsStore, KeepsValuesAcrossAFlushAndAReopen) {
    TempFolder folder;
    const std::string path = folder.File("Folvane.properties");
    DSettingsStore store;
    ASSERT_TRUE(store.OpenStore(path));  // a missing file is an empty store
    EXPECT_EQ(store.ReadSetting("gui.settings", "none"), "none");
    EXPECT_TRUE(store.FlushStore());
    EXPECT_FALSE(FileExists(path));  // nothing changed, nothing written

    store.WriteSetting("history", "/home/a|/srv/b");
    store.WriteSetting("dups.exclude", "1,2");
    EXPECT_TRUE(store.Changed());
    ASSERT_TRUE(store.FlushStore());
    EXPECT_FALSE(store.Changed());
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    // Entries are written in the order they were first written, one key=value per line ended by
    // CRLF, with no header and no trailing blank line.
    EXPECT_EQ(text, "history=/home/a|/srv/b\r\ndups.exclude=1,2\r\n");

    DSettingsStore reopened;
    ASSERT_TRUE(reopened.OpenStore(path));
    // Keys match without case, so the entry written as history is found as HISTORY.
    EXPECT_EQ(reopened.ReadSetting("HISTORY"), "/home/a|/srv/b");
    reopened.WriteSetting("history", "/home/a|/srv/b");  // the same value is no change
    EXPECT_FALSE(reopened.Changed());
}

TEST(SettingsStore, CommentLinesAndLooseLinesSurvive) {
    DSettingsStore store;
    // Key and value are trimmed, the empty line and the line with no key are dropped, and a key
    // without '=' gets an empty value. Lines starting with '#' are kept whole, even one holding a
    // blank.
    store.ParseText("# kept as written\r\n  gui.settings = 1,0,  \n\nno.value\r\n=orphan\r\n#note value\r\n");
    EXPECT_EQ(store.ReadSetting("gui.settings"), "1,0,");
    // Output ends every line with CRLF, whatever line end the input used, and keeps comment lines
    // in their place among the entries.
    EXPECT_EQ(store.ToText(), "# kept as written\r\ngui.settings=1,0,\r\nno.value=\r\n#note value\r\n");
}

TEST(SettingsStore, AStoreThatCannotBeWrittenKeepsTheMessageAndTheFile) {
    TempFolder folder;
    const std::string path = folder.File("Folvane.properties");
    std::filesystem::create_directory(path);  // a folder is in the way of the file
    DSettingsStore store;
    EXPECT_FALSE(store.OpenStore(path));  // unreadable, yet remembered for writing
    store.WriteSetting("exec.options", "2,");
    // The write fails, yet the changed flag stays set so a later flush can try again, and the
    // error text names the path.
    EXPECT_FALSE(store.FlushStore());
    EXPECT_EQ(store.LastError(), "Cannot save settings to file " + path);
    EXPECT_TRUE(store.Changed());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(store.FlushStore(true));

    DSettingsStore nowhere;
    ASSERT_TRUE(nowhere.OpenStore(folder.File("no/such/folder/Folvane.properties")));
    // This store has no changes, so a plain FlushStore would answer true without writing. Passing
    // true makes it create the file, which fails because its folder does not exist.
    EXPECT_FALSE(nowhere.FlushStore(true));
    EXPECT_EQ(nowhere.LastError(), "Cannot save settings to file " + folder.File("no/such/folder/Folvane.properties"));
}

TEST(SettingsStore, IntegerListsAreReadByPosition) {
    DProps settings;
    FillDefaultSettings(settings);
    DSettingsStore store;
    store.WriteSetting("dups.exclude", "1,2");
    store.WriteSetting("gui.settings", "5,3");  // the first is a flag; missing positions read 0
    store.WriteSetting("history.settings", " 1, -2,x");
    store.WriteSetting("exec.options", "");      // empty: left alone
    // Each list is split at commas and its items are handed out by position. Leading blanks are
    // allowed, and items that are missing or not numbers read 0. An empty value leaves the
    // defaults untouched.
    ReadStoreIntoSettings(store, settings);

    EXPECT_EQ(settings.GetInt("dups.exc.empty"), 1);
    EXPECT_EQ(settings.GetInt("dups.exc.system"), 2);
    EXPECT_EQ(settings.GetInt("preview.visible"), 1);
    EXPECT_EQ(settings.GetInt("panel.right.tab"), 3);
    EXPECT_EQ(settings.GetInt("preview.hide.htm"), 0);
    EXPECT_EQ(settings.GetInt("diag.labels"), 0);
    EXPECT_TRUE(settings.Has("diag.labels"));
    EXPECT_EQ(settings.GetInt("history.type"), 1);
    EXPECT_EQ(settings.GetInt("history.level"), -2);
    // The third item x is not a number, so history.display reads 0.
    EXPECT_EQ(settings.GetInt("history.display"), 0);
    EXPECT_EQ(settings.GetInt("dups.opt.size"), 1);  // key missing: default kept
    EXPECT_EQ(settings.GetInt("exec.prior"), 0);
}

TEST(SettingsStore, SettingsAreWrittenInTheStoreFormats) {
    DProps settings;
    FillDefaultSettings(settings);
    settings.PutLong("preview.visible", 7);
    settings.PutLong("diag.types", 3);
    settings.Put("history.level", "2 ");  // written as stored
    settings.PutLong("exec.prior", 2);
    DSettingsStore store;
    WriteSettingsToStore(settings, store);
    // preview.visible = 7 is written as the flag 1, and diag.types = 3 takes the sixth position.
    // gui.settings keeps a trailing comma, while history.settings has none and copies the stored
    // text "2 " unchanged.
    EXPECT_EQ(store.ReadSetting("gui.settings"), "1,0,0,1,2,3,0,");
    EXPECT_EQ(store.ReadSetting("history.settings"), "0,2 ,0");
    EXPECT_EQ(store.ReadSetting("dups.options"), "1,1,1,0,0,");
    EXPECT_EQ(store.ReadSetting("dups.exclude"), "1,1,");
    EXPECT_EQ(store.ReadSetting("exec.options"), "2,");

    DProps again;
    // again starts empty, so the values checked below were created by reading the store.
    ReadStoreIntoSettings(store, again);
    EXPECT_EQ(again.GetInt("diag.types"), 3);
    EXPECT_EQ(again.GetInt("exec.prior"), 2);
    // The round trip keeps the numbers but not the flag's original 7, which comes back as 1.
    EXPECT_EQ(again.GetInt("preview.visible"), 1);
}

TEST(SettingsStore, ResetEmptiesTheProcessStore) {
    // The store from AppSettingsStore is shared by the whole process, so the test leaves it empty.
    DSettingsStore& store = AppSettingsStore();
    store.WriteSetting("history", "/x");
    // Reset drops the entries, clears the changed flag and forgets the path.
    store.Reset();
    EXPECT_EQ(store.ReadSetting("history"), "");
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(store.Path(), "");
}

}  // namespace
