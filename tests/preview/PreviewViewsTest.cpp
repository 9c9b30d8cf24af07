// The preview host and its views on files of every kind the tests write: which view shows a
// file, what it shows, and how the host falls back when a view cannot show it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include "Fixtures.h"
#include "PreviewFixtures.h"
#include "PreviewTestApp.h"
#include "preview/DCEdit.h"
#include "preview/DCEmpty.h"
#include "preview/DCFile.h"
#include "preview/DCHtml.h"
#include "preview/DCMpeg.h"
#include "preview/DCPdf.h"
#include "preview/DCPict.h"
#include "preview/DCView.h"
#include "preview/DCZipc.h"
#include "preview/PreviewFiles.h"
#include "preview/PreviewPane.h"
#include "preview/TextPreview.h"
#include "ui/lists/DCListView.h"

namespace {

// Registering the environment while statics are set up gives every test in this program one
// QApplication and English labels before any test runs.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PreviewTestEnvironment);

// Acts as the host's owner: it keeps each command it receives with a copy of its props, or empty
// props for null, and answers 0 to all of them.
class RecordingOwner : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        events.emplace_back(std::string(command), props ? *props : DProps());
        return 0;
    }
    // Searches from the newest event back and gives null when the command was never sent. The
    // pointer points into events, so a later command can leave it dangling.
    const DProps* Last(const std::string& command) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == command) return &it->second;
        return nullptr;
    }
    std::vector<std::pair<std::string, DProps>> events;
};

// True when one tag line has both this name and this value.
bool HasLine(const TagLines& lines, const std::string& name, const std::string& value) {
    for (const auto& line : lines)
        if (line.first == name && line.second == value) return true;
    return false;
}

// True when any tag line has this name, whatever its value.
bool HasName(const TagLines& lines, const std::string& name) {
    for (const auto& line : lines)
        if (line.first == name) return true;
    return false;
}

// A host with every view switched on, inside a 640 x 520 parent window, with a temporary folder
// for the test files.
class PreviewHost : public ::testing::Test {
protected:
    void SetUp() override {
        parent_.resize(640, 520);
        DProps texts;
        // Labels such as Size, Title or Pages come from the preview section of the active
        // language.
        LoadSection("preview", texts);
        host_.SetTexts(texts);
        DProps& settings = host_.Settings();
        // kAll turns on every view. 1024 is the largest side a picture is shrunk to, and the two
        // meta settings make the picture and song views list their tags.
        settings.PutLong("style", previewstyle::kAll);
        settings.Put("font.text", "list.1");
        settings.Put("font.list", "list.1");
        settings.Put("font.head", "buttNorm");
        settings.PutLong("pict.size", 1024);
        settings.PutLong("pict.meta", 1);
        settings.PutLong("mpeg.meta", 1);
        // owner_ receives the commands that the view and navigate checks read back.
        ASSERT_TRUE(host_.HostWindow(&parent_, "", nullptr, &owner_));
        host_.Resize(640, 520);
        parent_.show();
    }

    // Loads the file in the background and lets the load finish.
    IDCView* Show(const std::string& path) {
        // The true argument asks for a background load; Settle then waits for it and for any
        // fallback load it starts.
        host_.Load(path, true);
        Settle(host_);
        return host_.Current();
    }
    template <typename View>
    View* Current() const {
        // Gives null when the current view is of another kind, which the ASSERT_NE checks rely on.
        return dynamic_cast<View*>(host_.Current());
    }
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = folder_.File(name);
        WriteFile(path, content);
        return path;
    }

    TempFolder folder_;
    QWidget parent_;
    RecordingOwner owner_;
    DCView host_;  // after parent_: it goes first
};

}  // namespace

TEST_F(PreviewHost, TextBinaryAndLongLogsGoToTheTextView) {
    const std::string notes = Write("notes.txt", "first line\r\nsecond line\r\n");
    Show(notes);
    ASSERT_NE(Current<DCEdit>(), nullptr);
    // CRLF line ends come out as LF.
    EXPECT_EQ(Current<DCEdit>()->ShownText(), "first line\nsecond line\n");
    EXPECT_FALSE(Current<DCEdit>()->ShowsHexDump());
    ASSERT_NE(owner_.Last("view"), nullptr);
    // The host tells its owner which file is shown and which view shows it.
    EXPECT_EQ(owner_.Last("view")->GetString("file"), notes);
    EXPECT_EQ(owner_.Last("view")->GetString("from"), "Default");

    // The length 16 keeps the embedded zero bytes, which a C-string constructor would stop at. The
    // 200 further zero bytes make the file read as binary.
    std::string binary("MZ\x90\0\3\0\0\0\4\0\0\0\xFF\xFF\0\0", 16);
    binary += std::string(200, '\0');
    Show(Write("tool.bin", binary));
    ASSERT_NE(Current<DCEdit>(), nullptr);
    EXPECT_TRUE(Current<DCEdit>()->ShowsHexDump());
    // Each dump line starts with # and a four-digit line number, then holds eight bytes in hex, as
    // the first two lines show.
    EXPECT_TRUE(Current<DCEdit>()->ShownText().startsWith("#0001: 4D 5A 90 00 03 00 00 00 \n#0002: 04 00"));

    std::string log;
    while (log.size() < 50000) log += "12:00:01 service started and did its work\n";
    Show(Write("service.log", log));
    ASSERT_NE(Current<DCEdit>(), nullptr);
    EXPECT_TRUE(Current<DCEdit>()->ShownText().endsWith("\n[...]"));

    // A file of a kind no view knows is shown as what it is: text here.
    Show(Write("settings.unknownkind", "key = value\n"));
    // The unknown extension leaves the choice to the content, which is plain text here.
    ASSERT_NE(Current<DCEdit>(), nullptr);
    EXPECT_EQ(Current<DCEdit>()->ShownText(), "key = value\n");
}

TEST_F(PreviewHost, PicturesAreKeptSmallAndTheirFailuresShown) {
    const std::string large = folder_.File("large.png");
    // A 3000 x 2000 picture is kept at 1024 wide: 2000 * 1024 / 3000 is 682.67, rounded to 683.
    WritePngPicture(large, 3000, 2000);
    Show(large);
    ASSERT_NE(Current<DCPict>(), nullptr);
    PictureCanvas* canvas = Current<DCPict>()->Canvas();
    EXPECT_EQ(canvas->Picture().size(), QSize(1024, 683));
    EXPECT_TRUE(canvas->Error().isEmpty());
    // The Size tag gives the file's own size, not the size that is kept.
    EXPECT_TRUE(HasLine(canvas->Lines(), "Size", "3000x2000"));
    // Drawn across the window's width, the tags below it.
    EXPECT_EQ(canvas->PictureRect().width(), canvas->width());

    // A picture whose decoding would need gigabytes is not decoded at all.
    const std::string huge = folder_.File("huge.png");
    // 40000 x 30000 is 1.2 billion pixels. Only the header exists, so the size is known without
    // decoding.
    WritePngHeader(huge, 40000, 30000);
    Show(huge);
    ASSERT_NE(Current<DCPict>(), nullptr);
    EXPECT_TRUE(Current<DCPict>()->Canvas()->Picture().isNull());
    EXPECT_TRUE(Current<DCPict>()->Canvas()->Error().contains("too large")) << Current<DCPict>()->Canvas()->Error().toStdString();

    // The .jpg extension sends it to the picture view, which reports the failure instead of
    // declining.
    Show(Write("broken.jpg", "this is no picture at all"));
    ASSERT_NE(Current<DCPict>(), nullptr);
    EXPECT_TRUE(Current<DCPict>()->Canvas()->Picture().isNull());
    EXPECT_TRUE(Current<DCPict>()->Canvas()->Error().startsWith("The picture cannot be shown"));
}

TEST(PictureCanvas, KeptAndPlacedSizes) {
    struct Kept {
        QSize picture;
        int limit;
        QSize kept;
    };
    // The tall case keeps the height at 1024 and gives 2000 * 1024 / 3000 = 683 for the width.
    const std::vector<Kept> kept = {
        {{3000, 2000}, 1024, {1024, 683}},  // wide: the width sets the size
        {{2000, 3000}, 1024, {683, 1024}},  // tall: the height gives way
        {{800, 600}, 1024, {800, 600}},     // fits already
        {{3000, 2000}, 23, {3000, 2000}},   // a limit below 24 keeps the picture whole
    };
    for (const Kept& c : kept) EXPECT_EQ(KeptPictureSize(c.picture, c.limit), c.kept) << c.limit;

    struct Placed {
        const char* what;
        QSize picture, client;
        int linesHeight;
        QSize placed;
    };
    // With 60 pixels of tag lines, the 800 x 300 window leaves 240 in height, so 240 x 240. Where
    // the room left is too small, the picture falls back to the client's width: 200 x 200.
    const std::vector<Placed> placed = {
        {"narrower window: shrunk to its width", {1024, 683}, {500, 600}, 0, {500, 333}},
        {"small picture: its own size", {100, 50}, {512, 600}, 0, {100, 50}},
        {"short window: shrunk to its height", {1000, 1000}, {800, 300}, 0, {300, 300}},
        {"tag lines keep their room", {1000, 1000}, {800, 300}, 60, {240, 240}},
        {"too little room: the width holds", {1000, 1000}, {200, 90}, 0, {200, 200}},
        {"lines leave too little room: the width holds", {1000, 1000}, {200, 150}, 60, {200, 200}},
    };
    for (const Placed& c : placed)
        EXPECT_EQ(PlacedPictureRect(c.picture, c.client, c.linesHeight), QRect(QPoint(0, 0), c.placed)) << c.what;
    // A null picture gives an empty rectangle; here the lines height is left to its default.
    EXPECT_TRUE(PlacedPictureRect({}, {200, 200}).isEmpty());
}

TEST_F(PreviewHost, APhotoShowsItsCamera) {
    const std::string photo = folder_.File("photo.jpg");
    WriteTaggedJpeg(photo, 64, 48, "Canon", "EOS 5D");
    Show(photo);
    ASSERT_NE(Current<DCPict>(), nullptr);
    const TagLines& lines = Current<DCPict>()->Canvas()->Lines();
    // Model and make are merged into one Camera line, with the make in parentheses, so no
    // Manufacturer line is listed.
    EXPECT_TRUE(HasLine(lines, "Camera", "EOS 5D (Canon)"));
    EXPECT_FALSE(HasName(lines, "Manufacturer"));
    EXPECT_TRUE(HasLine(lines, "Size", "64x48"));
    EXPECT_TRUE(HasLine(lines, "Software", "Folvane tests"));
    EXPECT_EQ(Current<DCPict>()->Canvas()->Picture().size(), QSize(64, 48));
}

TEST_F(PreviewHost, PagesRunNoScriptAndLoadNothing) {
    // The page holds a script, a remote picture, a local file picture, a web link and a link to
    // the program's own app: address.
    const std::string page = Write("page.html",
                                   "<html><head><title>T</title><script>document.write('SCRIPT-RAN')</script></head>"
                                   "<body><p>Visible text</p><img src=\"http://example.invalid/pixel.png\">"
                                   "<img src=\"/etc/passwd\"><a href=\"http://example.invalid/\">link</a>"
                                   "<a href=\"app:\">program</a></body></html>");
    Show(page);
    ASSERT_NE(Current<DCHtml>(), nullptr);
    InertBrowser* browser = Current<DCHtml>()->Browser();
    EXPECT_TRUE(browser->toPlainText().contains("Visible text"));
    EXPECT_FALSE(browser->toPlainText().contains("SCRIPT-RAN"));
    // At least 2, for the remote and the local picture, which were both asked for and refused.
    EXPECT_GE(browser->RefusedRequests(), 2) << "both pictures were asked for and refused";
    // The view records the file as the URL that PreviewFileUrl builds for it.
    EXPECT_EQ(Current<DCHtml>()->Settings().GetString("file"), PreviewFileUrl(page).toString().toStdString());

    // Links go nowhere; only the program's own address reaches the owner.
    emit browser->anchorClicked(QUrl("http://example.invalid/"));
    EXPECT_EQ(owner_.Last("navigate"), nullptr);
    emit browser->anchorClicked(QUrl("app:"));
    ASSERT_NE(owner_.Last("navigate"), nullptr);
    EXPECT_EQ(owner_.Last("navigate")->GetString("url"), "app:");
    // After a click the browser's source is still empty, so a link never loads anything into it.
    EXPECT_EQ(browser->source(), QUrl());

    // Switched to the text view, the page shows as its source.
    host_.SetSwitch("html", previewswitch::kAsText);
    Show(Write("other.HTML", "<p>source</p>"));
    ASSERT_NE(Current<DCEdit>(), nullptr);
    EXPECT_EQ(Current<DCEdit>()->ShownText(), "<p>source</p>");
}

TEST_F(PreviewHost, APdfShowsItsFirstPageUnlessSwitchedOff) {
    const std::string pdf = folder_.File("report.pdf");
    WritePdfDocument(pdf, "Quarterly report");
    Show(pdf);
    ASSERT_NE(Current<DCPdf>(), nullptr);
    PictureCanvas* canvas = Current<DCPdf>()->Canvas();
    ASSERT_FALSE(canvas->Picture().isNull()) << canvas->Error().toStdString();
    EXPECT_LE(std::max(canvas->Picture().width(), canvas->Picture().height()), 1024);
    // Near the top left lies the black box drawn on page one; near the top right the page is
    // blank.
    EXPECT_EQ(QColor(canvas->Picture().pixel(5, 5)), QColor(Qt::black)) << "the box at the top left of page 1";
    EXPECT_EQ(QColor(canvas->Picture().pixel(canvas->Picture().width() - 5, 5)), QColor(Qt::white));
    EXPECT_TRUE(HasLine(canvas->Lines(), "Pages", "2"));
    EXPECT_TRUE(HasLine(canvas->Lines(), "Title", "Quarterly report"));

    // Only a header, with no pages: the PDF view takes it and shows an error.
    Show(Write("damaged.pdf", "%PDF-1.4 nothing else"));
    ASSERT_NE(Current<DCPdf>(), nullptr);
    EXPECT_TRUE(Current<DCPdf>()->Canvas()->Picture().isNull());
    EXPECT_FALSE(Current<DCPdf>()->Canvas()->Error().isEmpty());

    host_.SetSwitch("pdf", previewswitch::kHidden);
    // With the PDF switch hidden, Load refuses at once, clears the current file and shows the
    // empty view's note.
    EXPECT_EQ(host_.Load(pdf, true), previewload::kNotShown);
    EXPECT_EQ(host_.Current(), nullptr);
    EXPECT_EQ(host_.File(), "");
    EXPECT_EQ(host_.EmptyView()->Note(), "The preview of this kind of file is turned off.");
    EXPECT_TRUE(host_.EmptyView()->Window()->isVisible());
}

TEST_F(PreviewHost, ArchivesListTheirEntries) {
    // A picture of the pane delivers the hidden views' delayed resizes with updates off; the
    // lists must still paint once shown.
    parent_.grab();
    const std::string zip = folder_.File("bundle.zip");
    WriteZip(zip, {{"docs/", "", 0x10}, {"docs/readme.txt", "read me"}, {"src/main.cpp", "int main() {}"}});
    Show(zip);
    ASSERT_NE(Current<DCZipc>(), nullptr);
    DCZipc* catalogue = Current<DCZipc>();
    // One row per entry, in the order written, the folder entry included.
    ASSERT_EQ(catalogue->RowCount(), 3);
    EXPECT_EQ(catalogue->RowText(0), "docs/");
    EXPECT_EQ(catalogue->RowText(2), "src/main.cpp");
    EXPECT_EQ(catalogue->List().RowCount(), 3);
    EXPECT_EQ(catalogue->List().CellText(1, 0), "docs/readme.txt");
    EXPECT_TRUE(catalogue->List().View()->updatesEnabled()) << "the list paints its rows";
    EXPECT_TRUE(catalogue->ErrorText().isEmpty());

    // An archive without entries goes to the text view.
    const std::string empty = folder_.File("empty.zip");
    // With no entries the catalogue declines, and the fallback text view shows the bytes as a hex
    // dump.
    WriteZip(empty, {});
    Show(empty);
    ASSERT_NE(Current<DCEdit>(), nullptr);
    EXPECT_TRUE(Current<DCEdit>()->ShowsHexDump());

    // A damaged one says so.
    Show(Write("damaged.zip", "PK not really"));
    ASSERT_NE(Current<DCZipc>(), nullptr);
    EXPECT_EQ(Current<DCZipc>()->RowCount(), 0);
    EXPECT_EQ(Current<DCZipc>()->ErrorText(), "The archive cannot be read.");
}

TEST_F(PreviewHost, DocumentsAndProgramsListTheirProperties) {
    parent_.grab();  // as for the catalogue
    const std::string docx = folder_.File("letter.docx");
    WriteDocx(docx, "Letter to Ann", "Bob Writer");
    Show(docx);
    ASSERT_NE(Current<DCFile>(), nullptr);
    EXPECT_TRUE(HasLine(Current<DCFile>()->Rows(), "Title", "Letter to Ann"));
    EXPECT_TRUE(HasLine(Current<DCFile>()->Rows(), "Author", "Bob Writer"));
    EXPECT_TRUE(HasLine(Current<DCFile>()->Rows(), "Application", "Folvane Writer"));
    // The list widget shows exactly the rows the view read.
    EXPECT_EQ(Current<DCFile>()->List().RowCount(), static_cast<int>(Current<DCFile>()->Rows().size()));
    EXPECT_TRUE(Current<DCFile>()->List().View()->updatesEnabled()) << "the list paints its rows";
    DProps hint;
    hint.PutLong("index", 0);
    // hint.info with a valid index answers 1 and writes "name: value" into text. An index past the
    // rows answers 0.
    ASSERT_EQ(Current<DCFile>()->OnCommand("hint.info", &hint), 1);
    EXPECT_EQ(hint.GetString("text"), Current<DCFile>()->Rows()[0].first + ": " + Current<DCFile>()->Rows()[0].second);
    hint.PutLong("index", 99);
    EXPECT_EQ(Current<DCFile>()->OnCommand("hint.info", &hint), 0);

    const std::string doc = folder_.File("old.doc");
    WriteWordFile(doc, "Ann Author", "Minutes");
    Show(doc);
    ASSERT_NE(Current<DCFile>(), nullptr);
    EXPECT_TRUE(HasLine(Current<DCFile>()->Rows(), "Author", "Ann Author"));
    EXPECT_TRUE(HasLine(Current<DCFile>()->Rows(), "Title", "Minutes"));

    const std::string program = folder_.File("setup.exe");
    WriteProgram(program, u"Folvane", u"1.4.20");
    Show(program);
    ASSERT_NE(Current<DCFile>(), nullptr);
    EXPECT_TRUE(HasLine(Current<DCFile>()->Rows(), "ProductName", "Folvane"));
    EXPECT_TRUE(HasLine(Current<DCFile>()->Rows(), "FileVersion", "1.4.20"));

    // A long value is cut: 7 characters of "Title: " plus 196 x's. Trailing blanks are dropped.
    EXPECT_EQ(PropertyHint("Title", std::string(300, 'x')), "Title: " + std::string(196, 'x'));
    EXPECT_EQ(PropertyHint("Title", "short value   "), "Title: short value");
}

TEST_F(PreviewHost, ASongShowsItsTagAndStaysQuiet) {
    const std::string song = folder_.File("song.mp3");
    WriteTaggedMp3(song, "Quiet Song", "The Testers");
    // The media view is fetched by name before loading, so the test can ask whether a player is
    // available.
    auto* media = dynamic_cast<DCMpeg*>(host_.ViewNamed("DCMpeg"));
    ASSERT_NE(media, nullptr);
    Show(song);
    // Without a player the song falls back to the text view, and the rest of the test has nothing
    // to check.
    if (!media->PlayerReady()) {
        // Without a player, a song goes to the text view.
        ASSERT_NE(Current<DCEdit>(), nullptr);
        return;
    }
    ASSERT_EQ(Current<DCMpeg>(), media);
    EXPECT_TRUE(HasLine(media->Lines(), "Title", "Quiet Song"));
    EXPECT_TRUE(HasLine(media->Lines(), "Artist", "The Testers"));
    EXPECT_TRUE(HasLine(media->Lines(), "Genre", "Rock"));
    // The preview caps the volume, so a song never plays louder than kPreviewVolume.
    EXPECT_LE(media->AudioOutput()->volume(), kPreviewVolume);

    // The player gets the file once the selection rests, and does not start by itself.
    QTest::qWait(kMediaSettleMs + 200);
    EXPECT_EQ(media->Player()->source(), PreviewFileUrl(song));
    EXPECT_NE(media->Player()->playbackState(), QMediaPlayer::PlayingState);

    // Played without a sound device, it plays or reports an error in the view; nothing else.
    media->Player()->play();
    // Half a second of playing, or of failing, before the host moves on to another file.
    QTest::qWait(500);
    host_.Load(Write("after.txt", "next file"), true);
    Settle(host_);
    EXPECT_NE(media->Player()->playbackState(), QMediaPlayer::PlayingState) << "leaving the song stops it";
    ASSERT_NE(Current<DCEdit>(), nullptr);
}

TEST_F(PreviewHost, HostRulesForHiddenSameEmptyAndUnreadableFiles) {
    // The .pdb file is not shown at all: Load refuses it, there is no current view, and no file is
    // recorded.
    const std::string symbols = Write("app.pdb", "symbols");
    EXPECT_EQ(host_.Load(symbols, true), previewload::kNotShown);
    EXPECT_EQ(host_.Current(), nullptr);
    EXPECT_EQ(host_.File(), "");

    const std::string notes = Write("a.txt", "a");
    EXPECT_EQ(host_.Load(notes, true), previewload::kShown);
    // Loading the shown file again answers kSame and starts no new load.
    EXPECT_EQ(host_.Load(notes, true), previewload::kSame);
    Settle(host_);
    EXPECT_EQ(Current<DCEdit>()->ShownText(), "a");

    // An empty file gets no view; the empty view explains instead.
    Show(Write("empty.txt", ""));
    EXPECT_EQ(host_.Current(), nullptr);
    EXPECT_EQ(host_.EmptyView()->Note(), "The file is empty.");

    const std::string pipe = folder_.File("pipe.log");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Show(pipe);
    EXPECT_EQ(host_.Current(), nullptr);
    // The note carries the reason that opening the file gave, as OpenPreviewFile does for a pipe.
    EXPECT_EQ(host_.EmptyView()->Note(), "The file cannot be read: is not a plain file");

    // Clear drops the file and empties the note.
    host_.Clear();
    EXPECT_EQ(host_.File(), "");
    EXPECT_EQ(host_.EmptyView()->Note(), "");
    EXPECT_FALSE(host_.Accepts(""));
    // Accepts is false for an empty path, and the upper-case JPEG extension is still accepted.
    EXPECT_TRUE(host_.Accepts("/x/photo.JPEG"));
}

TEST_F(PreviewHost, MovingQuicklyShowsOnlyTheLastFile) {
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        // The kind goes round with i % 4, so the last file, number 39, is a .txt.
        const std::string kind = i % 4 == 0 ? ".png" : (i % 4 == 1 ? ".zip" : (i % 4 == 2 ? ".docx" : ".txt"));
        const std::string path = folder_.File("file" + std::to_string(i) + kind);
        if (kind == ".png") WritePngPicture(path, 800, 600);
        else if (kind == ".zip") WriteZip(path, {{"entry" + std::to_string(i), "x"}});
        else if (kind == ".docx") WriteDocx(path, "Title " + std::to_string(i), "Author");
        else WriteFile(path, "text of file " + std::to_string(i));
        files.push_back(path);
    }
    // All 40 loads are started before any settling; only the last file's result may show.
    for (const std::string& path : files) host_.Load(path, true);
    Settle(host_);
    ASSERT_NE(Current<DCEdit>(), nullptr);
    EXPECT_EQ(Current<DCEdit>()->ShownText(), "text of file 39");
    // Every view other than the current one must be hidden.
    for (const auto& view : host_.Views())
        EXPECT_TRUE(view.get() == host_.Current() || !view->Window()->isVisible()) << view->Settings().GetString("name");

    // A host that goes while its views still read leaves nothing behind (the sanitizers
    // watch this run).
    auto parent = std::make_unique<QWidget>();
    auto host = std::make_unique<DCView>();
    host->Settings().PutLong("style", previewstyle::kAll);
    host->Settings().PutLong("pict.size", 1024);
    // A null owner: this host has no one to report to.
    ASSERT_TRUE(host->HostWindow(parent.get(), "", nullptr, nullptr));
    for (const std::string& path : files) host->Load(path, true);
    // Destroying the host, then its parent, while the loads are still running.
    host.reset();
    parent.reset();
    // Events posted by those loads are handled after both are gone.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

namespace {

// Waits until a visible widget of the kind inside the pane matches.
template <typename Widget, typename Matches>
bool PaneShows(IPreviewPane& pane, Matches matches) {
    // Polls for up to 5000 ms. findChildren searches the pane's whole tree, and only visible
    // widgets count.
    return QTest::qWaitFor(
        [&] {
            for (Widget* widget : pane.Widget()->findChildren<Widget*>())
                if (widget->isVisible() && matches(widget)) return true;
            return false;
        },
        5000);
}

}  // namespace

TEST(PreviewPane, FollowsTheProgramsPdfAndPageOptions) {
    TempFolder folder;
    const std::string pdf = folder.File("report.pdf");
    WritePdfDocument(pdf, "Options");
    WriteFile(folder.File("first.html"), "<p>first page</p>");
    WriteFile(folder.File("second.html"), "<p>second page</p>");
    // The global settings are shared, so their values are saved here and restored at the end; 1
    // and 2 are used when no value is set.
    const int hidePdf = GlobalSettings().GetInt("preview.hide.pdf", 1);
    const int hidePages = GlobalSettings().GetInt("preview.hide.htm", 2);

    QWidget parent;
    parent.resize(400, 300);
    std::unique_ptr<IPreviewPane> pane = CreatePreviewPane(&parent);
    ASSERT_NE(pane, nullptr);
    pane->Widget()->resize(400, 300);
    parent.show();

    // The options are read for each file: a change applies to the next one.
    GlobalSettings().PutLong("preview.hide.htm", 2);
    pane->ShowFile(folder.File("first.html"));
    EXPECT_TRUE(PaneShows<QPlainTextEdit>(*pane, [](QPlainTextEdit* text) { return text->toPlainText() == "<p>first page</p>"; }));
    GlobalSettings().PutLong("preview.hide.htm", 0);
    pane->ShowFile(folder.File("second.html"));
    EXPECT_TRUE(PaneShows<InertBrowser>(*pane, [](InertBrowser* page) { return page->toPlainText() == "second page"; }));

    // With 1 the PDF is turned off and the note shows; with 0 its first page is drawn.
    GlobalSettings().PutLong("preview.hide.pdf", 1);
    pane->ShowFile(pdf);
    EXPECT_TRUE(PaneShows<QLabel>(*pane, [](QLabel* note) { return note->text() == "The preview of this kind of file is turned off."; }));
    GlobalSettings().PutLong("preview.hide.pdf", 0);
    pane->ShowFile(pdf);
    EXPECT_TRUE(PaneShows<PictureCanvas>(*pane, [](PictureCanvas* page) { return !page->Picture().isNull(); }));

    // The pane goes before the settings are restored, so it cannot read the restored values.
    pane.reset();
    GlobalSettings().PutLong("preview.hide.pdf", hidePdf);
    GlobalSettings().PutLong("preview.hide.htm", hidePages);
}
