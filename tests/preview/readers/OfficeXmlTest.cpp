/*
 * Checks how document properties are read: from docProps/core.xml and docProps/app.xml inside zip
 * packages, by a method chosen from the file extension, and from a program's version resource. It
 * also covers the DZIP catalogue, lookup, capped reading and extraction confined to a target
 * folder, and XMLDOM's load errors and entity handling. All files are written by the fixture
 * builders into a per-test TempFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "core/FileUtil.h"
#include "preview/readers/DZIP.h"
#include "preview/readers/DocumentProperties.h"
#include "preview/readers/XMLDOM.h"

namespace fs = std::filesystem;

namespace {

// The empty title yields no entry, leaving four values: creator, last modifier, revision and
// creation time.
const std::string kCoreXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
    R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/">)"
    R"(<dc:title></dc:title><dc:creator>Ann Author</dc:creator><cp:lastModifiedBy>Bo</cp:lastModifiedBy>)"
    R"(<cp:revision>3</cp:revision><dcterms:created>2021-03-04T13:05:00Z</dcterms:created>)"
    R"(</cp:coreProperties>)";
// Gives three entries: Application, Pages and Company, with &amp; decoded. HeadingPairs has text
// only inside nested elements, so it gives none. Together with the core part this makes seven.
const std::string kAppXml =
    R"(<?xml version="1.0" encoding="UTF-8"?><Properties xmlns="x" xmlns:vt="y">)"
    R"(<Application>Folvane Writer</Application><Pages>2</Pages>)"
    R"(<HeadingPairs><vt:vector size="1"><vt:variant><vt:lpstr>Title</vt:lpstr></vt:variant></vt:vector></HeadingPairs>)"
    R"(<Company>Marlith &amp; Co</Company></Properties>)";

class OfficeXml : public ::testing::Test {
protected:
    TempFolder folder_;
};

TEST_F(OfficeXml, DocxListsCoreAndAppPropertiesWithoutEmptyOnes) {
    std::string path = folder_.File("letter.DOCX");
    WriteZip(path, {{"[Content_Types].xml", "<Types/>"}, {"docProps/core.xml", kCoreXml}, {"docProps/app.xml", kAppXml}});
    DFileProps reader;
    DProps noLabels, result;
    // With no labels, keys are the element names as written, prefix included, in document order
    // after empty ones are skipped; creator therefore comes first.
    EXPECT_EQ(ReadDocumentProperties(path, reader, noLabels, result), 7);
    EXPECT_STREQ(result.NameAt(0), "dc:creator");
    EXPECT_STREQ(result.Get("dc:creator"), "Ann Author");
    EXPECT_FALSE(result.Has("dc:title"));
    EXPECT_FALSE(result.Has("HeadingPairs")) << "only an element's own text counts";
    EXPECT_STREQ(result.Get("Company"), "Marlith & Co");

    // The same result is reused, and its count staying at 7 shows the second read replaces the
    // earlier entries rather than adding to them. Title stays absent because its element was
    // empty.
    ReadDocumentProperties(path, reader, EnglishPreviewLabels("docx."), result);
    EXPECT_EQ(result.Count(), 7);
    EXPECT_STREQ(result.Get("Author"), "Ann Author");
    EXPECT_STREQ(result.Get("Last Author"), "Bo");
    EXPECT_STREQ(result.Get("Application"), "Folvane Writer");
    EXPECT_FALSE(result.Has("Title"));
    // Nothing was written next to the document or anywhere else in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
}

// Both the package without core.xml and the one whose core.xml is cut off still give the three
// app.xml values. A file that is not a zip at all gives 0.
TEST_F(OfficeXml, AMissingOrBrokenPartLeavesTheOtherOne) {
    std::string onlyApp = folder_.File("a.xlsx"), brokenCore = folder_.File("b.pptx");
    WriteZip(onlyApp, {{"docProps/app.xml", kAppXml}});
    WriteZip(brokenCore, {{"docProps/core.xml", "<cp:coreProperties><dc:title>x</cp"}, {"docProps/app.xml", kAppXml}});
    DFileProps reader;
    DProps labels, result;
    for (const std::string& path : {onlyApp, brokenCore}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadDocumentProperties(path, reader, labels, result), 3);
        EXPECT_STREQ(result.Get("Pages"), "2");
    }
    std::string notZip = folder_.File("c.docx");
    WriteFile(notZip, std::string("plain text"));
    EXPECT_EQ(ReadDocumentProperties(notZip, reader, labels, result), 0);
}

// The extension is matched without regard to case and only on the last path element. "doc" has no
// extension, and "/a.doc/b" has the dot in a folder name, so both get "".
TEST_F(OfficeXml, MethodsFollowTheExtension) {
    for (auto [path, method] : {std::pair{"/a/b.doc", "props"}, {"x.XLS", "props"}, {"x.vsd", "props"}, {"x.ppt", "props"},
                                {"x.docx", "docProps"}, {"x.PPTX", "docProps"}, {"x.xlsx", "docProps"}, {"x.exe", "binary"},
                                {"x.Dll", "binary"}, {"x.txt", ""}, {"doc", ""}, {"/a.doc/b", ""}})
        EXPECT_EQ(DocumentPropertiesMethod(path), method) << path;
}

// An .exe is read through its version resource only. The image-tag labels loaded on the reader add
// no picture size, and the one version string is the single entry.
TEST_F(OfficeXml, ProgramPropertiesGetNoPictureSize) {
    std::string path = folder_.File("tool.exe");
    WriteFile(path, BuildPeWithVersion(BuildVersionInfo({{u"040904b0", {{u"ProductName", u"Tool"}}}}, {{0x0409, 0x04B0}})));
    DFileProps reader;
    reader.Labels(FilePropsKind::ImageTags) = EnglishPreviewLabels("exif.");
    DProps docxLabels, result;
    EXPECT_EQ(ReadDocumentProperties(path, reader, docxLabels, result), 1);
    EXPECT_STREQ(result.Get("ProductName"), "Tool");
    EXPECT_FALSE(result.Has("Width"));
}

// Attribute words of 0 and 0x10 both keep their entries. A name without the UTF-8 flag is
// converted from its stored 8-bit code page to UTF-8, while a flagged name is kept byte for byte.
TEST_F(OfficeXml, ZipCatalogueKeepsEntriesWithAttributeZeroAndDecodesNames) {
    std::string path = folder_.File("archive.zip");
    WriteZip(path, {{"folder/", "", 0x10},
                    {"folder/Readme.TXT", "hello", 0},
                    {"Gr\x81\xE1" "e.txt", "dos", 0x20},
                    {"\xC3\xA9t\xC3\xA9.txt", "utf8", 0, true}});
    DZIP zip;
    ASSERT_EQ(zip.Open(path), 4);
    DZIPEntry readme = zip.EntryAt(1);
    EXPECT_TRUE(readme.valid);
    EXPECT_EQ(readme.name, "folder/Readme.TXT");
    EXPECT_EQ(readme.size, 5u);
    EXPECT_EQ(readme.attributes, 0u);
    EXPECT_EQ(zip.EntryAt(0).name, "folder/");
    EXPECT_EQ(zip.EntryAt(2).name, "Gr\xC3\xBC\xC3\x9F" "e.txt");
    EXPECT_EQ(zip.EntryAt(3).name, "\xC3\xA9t\xC3\xA9.txt");
    // An index outside the catalogue, past the end or negative, gives an invalid entry with size
    // 0.
    EXPECT_FALSE(zip.EntryAt(4).valid);
    EXPECT_EQ(zip.EntryAt(-1).size, 0u);

    // FindEntry ignores case and returns -1 when nothing matches. ReadEntry fails when the entry
    // is larger than the cap and leaves content empty.
    EXPECT_EQ(zip.FindEntry("FOLDER/readme.txt"), 1);
    EXPECT_EQ(zip.FindEntry("missing"), -1);
    std::string content;
    EXPECT_TRUE(zip.ReadEntry(1, 5, content));
    EXPECT_EQ(content, "hello");
    EXPECT_FALSE(zip.ReadEntry(1, 4, content)) << "larger than the cap";
    EXPECT_TRUE(content.empty());

    std::string notZip = folder_.File("not.zip");
    WriteFile(notZip, std::string("PK but not really"));
    // A failed Open returns -1 and also closes the archive that was open before.
    EXPECT_EQ(zip.Open(notZip), -1);
    EXPECT_EQ(zip.Count(), 0) << "the previous archive is closed";
}

// The target holds a folder link and a file link, both leading to outside. Entries that climb out
// with "..", start at the root or a drive letter, or pass through the folder link must be refused.
// An entry landing on the file link must replace the link, and a backslash counts as a folder
// separator.
TEST_F(OfficeXml, ExtractStaysBelowTheTargetFolder) {
    fs::path target = folder_.Path() / "target", outside = folder_.Path() / "outside";
    fs::create_directories(target);
    fs::create_directories(outside);
    WriteFile(outside / "keep.txt", std::string("untouched"));
    fs::create_directory_symlink(outside, target / "link");
    fs::create_symlink(outside / "keep.txt", target / "swap.txt");

    std::string path = folder_.File("evil.zip");
    WriteZip(path, {{"good/dir/file.txt", "good"}, {"../escape.txt", "bad"}, {"/abs.txt", "bad"},
                    {"a/../../escape2.txt", "bad"}, {"C:\\win.txt", "bad"}, {"link/keep.txt", "bad"},
                    {"swap.txt", "replaced"}, {"sub\\back.txt", "back"}});
    DZIP zip;
    ASSERT_EQ(zip.Open(path), 8);
    struct Case {
        int index;
        bool ok;
    };
    for (Case c : {Case{0, true}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}, {7, true}})
        EXPECT_EQ(zip.Extract(target.string(), c.index), c.ok) << zip.EntryAt(c.index).name;

    std::string text;
    EXPECT_TRUE(ReadWholeFile((target / "good/dir/file.txt").string(), text));
    EXPECT_EQ(text, "good");
    EXPECT_TRUE(ReadWholeFile((target / "sub/back.txt").string(), text));
    EXPECT_EQ(text, "back");
    EXPECT_TRUE(ReadWholeFile((outside / "keep.txt").string(), text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(fs::is_symlink(target / "swap.txt")) << "a link in the file's place is replaced, not followed";
    EXPECT_FALSE(fs::exists(folder_.Path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "escape2.txt"));
}

// Load reports "File not found" for a missing file and "Cannot get document object" for malformed
// XML, leaving no children. An external entity naming a local file must not be expanded into the
// text, while the predefined &lt; and &gt; are decoded.
TEST_F(OfficeXml, XmlErrorsAndNoExternalEntities) {
    XMLDOM::Document document;
    EXPECT_FALSE(document.Load(folder_.File("missing.xml")));
    EXPECT_EQ(document.Error(), "File not found");

    std::string broken = folder_.File("broken.xml");
    WriteFile(broken, std::string("<a><b></a>"));
    EXPECT_FALSE(document.Load(broken));
    EXPECT_EQ(document.Error(), "Cannot get document object");
    EXPECT_EQ(document.ChildCount(), 0);

    std::string secret = folder_.File("secret.txt");
    WriteFile(secret, std::string("TOP-SECRET"));
    std::string hostile = folder_.File("hostile.xml");
    WriteFile(hostile, "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" + secret +
                           "\">]><r><a>&xxe;</a><b>&lt;ok&gt;</b></r>");
    ASSERT_TRUE(document.Load(hostile));
    ASSERT_EQ(document.ChildCount(), 2);
    EXPECT_EQ(document.ChildAt(0).name, "a");
    EXPECT_EQ(document.ChildAt(0).text.find("TOP-SECRET"), std::string::npos);
    EXPECT_EQ(document.ChildAt(1).text, "<ok>");
}

}  // namespace
