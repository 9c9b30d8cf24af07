// Installing the help pages and styles into the data folder, and unpacking zip archives
// without ever writing outside the target folder.
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/ResourceInstaller.h"
#include "app/ZipExtractor.h"
#include "core/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// One archive entry: the name is stored exactly as given, and with symlink set the content is the
// link's target.
struct ZipEntry {
    std::string name;
    std::string content;
    bool symlink = false;
};

// Writes a zip with the entries as given (names unchecked: these archives are hostile).
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    // APPEND_STATUS_CREATE starts a new archive at path.
    zipFile archive = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        // Zero-initialised, then only the year and day are filled.
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2020;
        info.tmz_date.tm_mday = 1;
        // Only link entries get attributes: the mode is shifted into the high 16 bits, where an
        // entry made on Unix keeps its file mode.
        if (entry.symlink) info.external_fa = 0120777ul << 16;
        // Version made by: Unix (3), so the attributes' high half is read as a file mode.
        ok = ok && zipOpenNewFileInZip4(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, 6, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                        3 << 8, 0) == ZIP_OK;
        // Data is written only if the entry opened; ok carries the first failure forward.
        ok = ok && zipWriteInFileInZip(archive, entry.content.data(), static_cast<unsigned>(entry.content.size())) ==
                       ZIP_OK;
        // The close comes before "&& ok" so it runs even after a failed open or write; "ok &&
        // close" would skip it.
        ok = zipCloseFileInZip(archive) == ZIP_OK && ok;
    }
    // Same order: the archive is closed whether or not an entry failed.
    return zipClose(archive, nullptr) == ZIP_OK && ok;
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps "\r\n" intact; a file that does not open reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the archive in folder, returns its bytes and deletes the file, so the archive can be
// handed over as an in-memory resource.
std::string ZipBytes(const TempFolder& folder, const std::vector<ZipEntry>& entries) {
    const std::string path = folder.File("make.zip");
    EXPECT_TRUE(WriteZip(path, entries));
    std::string bytes = ReadText(path);
    fs::remove(path);
    return bytes;
}

}  // namespace

TEST(ZipExtractor, EntryNamesAreCheckedAsPaths) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Dot and empty segments drop and backslashes become slashes, so "./a//b/./c.txt" gives
    // "a/b/c.txt". Names starting with a separator or a drive letter, or holding a control
    // character, give "", and so does any "..", even "a\\..\\b", which would end inside the
    // folder.
    const Case cases[] = {
        {"index.html", "index.html"},
        {"img/logo.png", "img/logo.png"},
        {"./a//b/./c.txt", "a/b/c.txt"},
        {"win\\style.css", "win/style.css"},
        {"", ""},
        {"/etc/passwd", ""},
        {"\\server\\share", ""},
        {"C:/Windows/x", ""},
        {"../up.txt", ""},
        {"a/../../up.txt", ""},
        {"a\\..\\b", ""},
        {"bad\nname", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ZipExtractor::SafeRelativePath(c.name), c.expected) << c.name;
}

TEST(ZipExtractor, HostileArchiveWritesNothingOutside) {
    TempFolder root;
    const std::string target = root.File("HELP");
    const std::string outside = root.File("outside");
    fs::create_directories(target);
    fs::create_directories(outside);
    // A link planted in the target that leads out of it.
    fs::create_directory_symlink(outside, target + "/out");

    const std::string zip = root.File("hostile.zip");
    ASSERT_TRUE(WriteZip(zip, {
                                  {"index.html", "<p>index</p>"},
                                  {"pages/gui.html", "<p>gui</p>"},
                                  {"../escaped.txt", "x"},
                                  {"/tmp/absolute-folvane-test.txt", "x"},
                                  {"out/through-link.txt", "x"},
                                  {"link-entry", "/etc/passwd", true},
                                  {"folder/", ""},
                              }));
    // Of the seven entries, index.html and pages/gui.html are written (2); the parent escape, the
    // absolute path, the entry through the link and the link entry are refused (4); "folder/" only
    // creates a directory and is counted in neither.
    const ZipExtractResult result = ZipExtractor::ExtractAll(zip, target);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.extracted, 2);
    EXPECT_EQ(result.refused, 4);
    EXPECT_EQ(ReadText(target + "/index.html"), "<p>index</p>");
    EXPECT_EQ(ReadText(target + "/pages/gui.html"), "<p>gui</p>");
    EXPECT_TRUE(fs::is_directory(target + "/folder"));
    EXPECT_FALSE(fs::exists(root.File("escaped.txt")));
    EXPECT_FALSE(fs::exists("/tmp/absolute-folvane-test.txt"));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(target + "/link-entry"));
}

TEST(ZipExtractor, DamagedArchiveIsReported) {
    TempFolder root;
    const std::string zip = root.File("broken.zip");
    // Starts with the "PK" letters of a zip but is not one; the result reports it as not opened.
    std::ofstream(zip) << "PK this is not an archive";
    EXPECT_FALSE(ZipExtractor::ExtractAll(zip, root.Path()).opened);
}

TEST(ResourceInstaller, VersionRule) {
    EXPECT_EQ(VersionNumber("1.4.20.3 "), (1u << 24) | (4u << 16) | (20u << 8) | 3u);
    EXPECT_EQ(VersionNumber("2"), 2u << 24);
    EXPECT_EQ(VersionNumber("x.5"), 5u << 16);
    struct Case {
        const char* stored;
        bool needed;
    };
    // An empty or blank stored version asks for installation. A difference in the fourth part
    // alone does not, even upward from 3 to 9, while a change in the third or second part does.
    const Case cases[] = {
        {"", true}, {"  ", true}, {"1.4.20.3 ", false}, {"1.4.20.9", false}, {"1.4.21.3", true}, {"1.3.20.3", true},
    };
    for (const Case& c : cases) EXPECT_EQ(InstallationNeeded(c.stored, "1.4.20.3 "), c.needed) << c.stored;
}

TEST(ResourceInstaller, InstallsOnFirstStartAndOnVersionChangeOnly) {
    TempFolder data;
    TempFolder scratch;
    const std::string help = ZipBytes(scratch, {{"index.html", "start"}, {"gui.html", "window"}});
    const std::vector<InstallResource> resources = {
        {"HELP.ZIP", help}, {"STYLE.TXT", "\r\n    td { }\r\n"}, {"../ESCAPE.TXT", "x"}};
    DSettingsStore store;
    std::vector<std::string> log;
    // Collects every log line so the test can check the first one and that a skipped run logs
    // nothing.
    auto logLine = [&log](const std::string& line) { log.push_back(line); };

    InstallOutcome first = ResourceInstaller(data.Path(), "1.4.20.3 ", resources).Run(store, logLine);
    EXPECT_TRUE(first.installed);
    EXPECT_TRUE(first.firstInstallation);
    EXPECT_EQ(first.helpFiles, 2);
    EXPECT_EQ(log.front(), "Resources installed for version 1.4.20.3 ");
    EXPECT_EQ(store.ReadSetting("version"), "1.4.20.3 ");
    EXPECT_EQ(ReadText(data.File("HELP/index.html")), "start");
    EXPECT_EQ(ReadText(data.File("DATA/STYLE.TXT")), "\r\n    td { }\r\n");
    EXPECT_FALSE(fs::exists(data.File("DATA/HELP.ZIP"))) << "the archive is removed once unpacked";
    EXPECT_FALSE(fs::exists(data.File("ESCAPE.TXT")));
    EXPECT_EQ(first.problems.size(), 1u) << "the resource with a path for a name";

    // Same version with both folders present: nothing happens, even to a changed page.
    std::ofstream(data.File("HELP/index.html")) << "edited";
    log.clear();
    EXPECT_FALSE(ResourceInstaller(data.Path(), "1.4.20.7", resources).Run(store, logLine).installed);
    EXPECT_EQ(ReadText(data.File("HELP/index.html")), "edited");
    EXPECT_TRUE(log.empty());

    // A missing folder, or a new minor version, installs again.
    fs::remove_all(data.File("HELP"));
    // The stored version now matches, but the missing HELP folder forces a new installation,
    // logged as an update and not as a first installation.
    InstallOutcome repaired = ResourceInstaller(data.Path(), "1.4.20.7", resources).Run(store, logLine);
    EXPECT_TRUE(repaired.installed);
    EXPECT_FALSE(repaired.firstInstallation);
    EXPECT_EQ(log.front(), "Resources updated for version 1.4.20.7");
    std::ofstream(data.File("HELP/index.html")) << "edited";
    EXPECT_TRUE(ResourceInstaller(data.Path(), "1.5.0.0", resources).Run(store, logLine).installed);
    EXPECT_EQ(ReadText(data.File("HELP/index.html")), "start");
}

TEST(ResourceInstaller, ProgramCarriesHelpAndStyles) {
    std::vector<std::string> names;
    for (const InstallResource& resource : EmbeddedInstallResources()) names.push_back(resource.name);
    // The order is checked as well as the names.
    EXPECT_EQ(names, (std::vector<std::string>{"HELP.ZIP", "META.TXT", "STYLE.TXT", "STYLE.MONO.TXT"}));

    TempFolder data;
    DSettingsStore store;
    // A null log callback is accepted here.
    ResourceInstaller(data.Path(), "1.4.20.3 ", EmbeddedInstallResources()).Run(store, nullptr);
    const std::string gui = ReadText(data.File("HELP/gui.html"));
    // Each anchor must appear as an id attribute in gui.html.
    for (const char* anchor : {"main.main", "main.left", "main.right", "dlg.files", "dlg.changes"})
        EXPECT_NE(gui.find(std::string("id=\"") + anchor + "\""), std::string::npos) << anchor;
    EXPECT_TRUE(fs::exists(data.File("HELP/index.html")));
    const std::string meta = ReadText(data.File("DATA/META.TXT"));
    EXPECT_NE(meta.find("<meta charset=\"utf-8\" />\r\n"), std::string::npos);
    EXPECT_NE(meta.find("content=\"Marlith Folvane\""), std::string::npos);
    const std::string style = ReadText(data.File("DATA/STYLE.TXT"));
    EXPECT_EQ(style.substr(0, 6), "\r\n    ");
    EXPECT_NE(style.find("tr.header { background-color: #86cdea;"), std::string::npos);
}
