// The view save procedure driven through fake dialogs: names, formats, replace, append,
// cancel, failures and the completion.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

#include "ExportFixtures.h"
#include "core/TempFolder.h"  // tests/core
#include "core/FileUtil.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Resource.h"
#include "ui/export/ExportWriters.h"
#include "ui/export/ViewSave.h"

namespace {

// UTF-8 byte order mark; the tests expect it once, at the very start of every file the procedure
// writes.
const std::string kBom = "\xEF\xBB\xBF";

// A list control as a view has it: the memory list behind the print handler.
class ListControl : public DCPrintHandler {
public:
    // The rows, columns and selection that the writers read; the tests fill and select them
    // directly.
    MemoryExportList list;
    // Passes the save procedure's settings on to the list writers. The append flag chooses between
    // a fragment to insert and a whole page.
    std::string GetHtml(const DProps* settings, bool append) override {
        return ListHtml(list, PrintSettings(), settings, append);
    }
    std::string GetText(const DProps* settings) override { return ListText(list, PrintSettings(), settings); }
};

// Answers the procedure's questions from queues and records what it was shown. A dialog
// with no answer left counts as cancelled, so no test can loop.
class FakeSaveUi : public IExportChoices, public IExportPrompts, public IExportFeedback {
public:
    // Returned by every ChooseRows call; 0 acts as a dismissed menu.
    int menuAnswer = 0;
    std::vector<std::vector<std::string>> menus;
    std::optional<ScreenPoint> menuPoint;
    // Dialog answers are used front first. dialogs records every request, including those made
    // after the queue has run empty.
    std::deque<ExportDialogAnswer> files;
    std::vector<ExportDialogRequest> dialogs;
    // AskFileExists answers from this queue in order, then answers 0. In these tests 0 cancels the
    // prompt, 1 replaces the file and 2 appends to it.
    std::deque<int> existsAnswers;
    std::vector<DProps> existsPrompts;
    bool yes = false;
    std::vector<std::pair<std::string, std::string>> questions;
    std::vector<std::string> errors;
    // modalDepth counts BeginModal calls not yet matched by EndModal, and modalCalls counts every
    // BeginModal. completedWhileModal turns true if a status line or a question is shown while
    // depth is above zero.
    int modalDepth = 0;
    int modalCalls = 0;
    bool completedWhileModal = false;
    std::vector<std::string> statuses;
    std::vector<std::pair<std::string, DProps>> notices;
    std::vector<DProps> opened;

    // The one fake serves as the choices, the prompts and the feedback of the procedure.
    ExportSaveUi Ui() { return {*this, *this, *this}; }
    void Answer(const std::string& path, ExportFormat format) { files.push_back({path, format}); }

    int ChooseRows(const std::vector<std::string>& entries, std::optional<ScreenPoint> at) override {
        menus.push_back(entries);
        menuPoint = at;
        return menuAnswer;
    }
    bool ChooseFile(const ExportDialogRequest& request, ExportDialogAnswer& answer) override {
        dialogs.push_back(request);
        // An empty queue answers like a cancelled dialog. This is what ends the procedure when it
        // asks for a name again.
        if (files.empty()) return false;
        answer = files.front();
        files.pop_front();
        return true;
    }
    // Each prompt is recorded before it is answered, so the tests can read its "file", "append"
    // and "title" entries.
    int AskFileExists(const DProps& request) override {
        existsPrompts.push_back(request);
        int answer = existsAnswers.empty() ? 0 : existsAnswers.front();
        if (!existsAnswers.empty()) existsAnswers.pop_front();
        return answer;
    }
    bool AskYesNo(const std::string& title, const std::string& markup) override {
        questions.emplace_back(title, markup);
        completedWhileModal |= modalDepth != 0;
        return yes;
    }
    void ShowError(const std::string& markup) override { errors.push_back(markup); }
    void BeginModal() override { ++modalDepth, ++modalCalls; }
    void EndModal() override { --modalDepth; }
    void ShowStatusMessage(const std::string& text) override {
        statuses.push_back(text);
        completedWhileModal |= modalDepth != 0;
    }
    void PostNotice(const std::string& markup, const DProps& command) override { notices.emplace_back(markup, command); }
    void OpenSaved(const DProps& command) override { opened.push_back(command); }
};

// Overlapping matches are counted too, because each new search starts one byte after the previous
// match.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The read result is not checked; content starts empty and is returned as ReadWholeFile leaves it.
std::string Read(const std::string& path) {
    std::string content;
    ReadWholeFile(path, content);
    return content;
}

// Every save time falls on the same day and minute. Only the seconds and milliseconds vary, so
// anchors differ in their last two fields.
FileTime TimeOf(int second, int milliseconds) {
    CalendarTime c;
    c.year = 2024, c.month = 2, c.day = 29, c.hour = 8, c.minute = 5, c.second = second;
    c.milliseconds = milliseconds;
    FileTime t = 0;
    JoinFileTime(c, t);
    return t;
}

class ViewSaveTest : public ::testing::Test {
protected:
    // English is selected first, so the dialog titles, prompts and notices compared below are the
    // English texts. The request points at fixture members, which stay alive for every RunViewSave
    // call in a test.
    void SetUp() override {
        ASSERT_TRUE(SetLanguage("en_US"));
        ASSERT_TRUE(LoadSection("panel.right", viewTexts));
        FillSmallList(control.list);
        request.control = &control;
        request.lastFormat = &lastFormat;
        request.basePath = "/home/ann";
        request.suffix = "_files";
        request.viewTexts = &viewTexts;
        request.title = "/home/ann & co";
        request.subtitle = "Created: 2024";
        request.rowClasses = true;
    }
    // Resets the language that SetUp selected.
    void TearDown() override { ResetLanguage(); }

    // Only the prompts are cleared before each save, so existsPrompts checks see this save alone.
    // Dialogs, statuses, notices and errors accumulate over all saves in a test.
    ViewSaveResult Save() {
        ui.existsPrompts.clear();
        return RunViewSave(request, ui.Ui());
    }

    TempFolder folder;
    DProps viewTexts;
    ListControl control;
    ExportFormat lastFormat = ExportFormat::Html;
    ViewSaveRequest request;
    FakeSaveUi ui;
};

TEST_F(ViewSaveTest, SavesAWholePageWithTheProgramsStyleAndTellsTheUser) {
    // A name without an extension gets .htm because the answer chose HTML. The file is new, so no
    // exists prompt is shown.
    ui.Answer(folder.File("report"), ExportFormat::Html);
    ViewSaveResult result = Save();

    const std::string path = folder.File("report.htm");
    ASSERT_EQ(result.outcome, ViewSaveOutcome::Saved);
    EXPECT_EQ(result.path, path);
    // The page embeds the STYLE.TXT and META.TXT install resources unchanged: the style inside
    // <style>, then the meta text, both in the head.
    const std::string meta(*FindResource("INSTALL", "META.TXT"));
    const std::string style(*FindResource("INSTALL", "STYLE.TXT"));
    EXPECT_EQ(Read(path),
              kBom + "<!DOCTYPE html>\r\n<html><head><title>/home/ann &amp; co</title>\r\n"
                     "\r\n<style>" + style + "</style>\r\n" + meta + "</head>\r\n<body>\r\n"
                     "<div class=\"title\">/home/ann &amp; co</div>\r\n"
                     "<div class=\"subtitle\">Created: 2024</div>\r\n"
                     "<table class=\"border\">\r\n<tr class=\"header\"><td width=120>Name</td><td width=60>Size</td></tr>\r\n"
                     "<tr class=\"row-0\"><td>a&amp;b&lt;c&gt;.txt</td><td>1 KB</td></tr>\r\n"
                     "<tr class=\"row-1\"><td>Отчёт &quot;1&quot;.txt</td><td>2 KB</td></tr>\r\n"
                     "</table><!-- eof -->\r\n<br/><br/><div class=\"copyright\"><hr/>"
                     "Marlith Folvane 1.4.20  Copyright (C) Marlith. All rights reserved.</div>\r\n</body></html>\r\n");

    // The dialog opens with a default name built from basePath and suffix, and with the format
    // held in lastFormat (Html in the fixture).
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].title, "Specify File name and File format");
    EXPECT_EQ(ui.dialogs[0].fileName, "_home_ann_files");
    EXPECT_EQ(ui.dialogs[0].format, ExportFormat::Html);
    EXPECT_TRUE(ui.existsPrompts.empty());
    // Exactly one modal section was opened and closed, and the status line came only after it
    // closed.
    EXPECT_EQ(ui.modalCalls, 1);
    EXPECT_EQ(ui.modalDepth, 0);
    EXPECT_FALSE(ui.completedWhileModal);

    ASSERT_EQ(ui.statuses.size(), 1u);
    EXPECT_EQ(ui.statuses[0], "List saved to file " + path);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0].first,
              "File report.htm has been saved<br/><div font=\"bold\">Click on the message</div> to open the file");
    // The notice carries the command that opens the saved page. For HTML it holds an empty
    // "suffix" entry, which text saves leave out.
    const DProps& command = ui.notices[0].second;
    EXPECT_EQ(command.GetString("action"), "view.html");
    EXPECT_EQ(command.GetString("file"), path);
    EXPECT_TRUE(command.Has("suffix"));
    EXPECT_EQ(command.GetString("suffix"), "");
    EXPECT_EQ(command.GetString("url"), "file://" + path);
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ViewSaveTest, AppendingTwiceCollectsThreeTablesEachAfterItsAnchor) {
    const std::string path = folder.File("page.html");
    ui.Answer(path, ExportFormat::Html);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    const std::string first = Read(path);

    // 70 milliseconds give hundredths 07, so the anchor ends in 01:07.
    request.saveTime = TimeOf(1, 70);
    ui.Answer(path, ExportFormat::Html);
    // Answer 2 appends. The prompt offers append ("1") because the page written just before
    // contains the marker.
    ui.existsAnswers = {2};
    ViewSaveResult second = Save();
    ASSERT_EQ(second.outcome, ViewSaveOutcome::Saved);
    EXPECT_TRUE(second.appended);
    EXPECT_EQ(second.anchor, "2024.02.29 08:05:01:07");
    ASSERT_EQ(ui.existsPrompts.size(), 1u);
    EXPECT_EQ(ui.existsPrompts[0].GetString("file"), path);
    EXPECT_EQ(ui.existsPrompts[0].GetString("append"), "1");
    EXPECT_EQ(ui.existsPrompts[0].GetString("title"), "Replace file");

    request.saveTime = TimeOf(2, 990);
    request.title = "second <title>";
    ui.Answer(path, ExportFormat::Html);
    ui.existsAnswers = {2};
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);

    // After two appends there is still one byte order mark, at the front, and one doctype, but
    // three tables. There is still one marker, because each fragment replaces the marker and
    // brings its own.
    const std::string page = Read(path);
    EXPECT_EQ(page.rfind(kBom, 0), 0u);
    EXPECT_EQ(Count(page, kBom), 1u);
    EXPECT_EQ(Count(page, "<table"), 3u);
    EXPECT_EQ(Count(page, "<!-- eof -->"), 1u);
    EXPECT_EQ(Count(page, "<!DOCTYPE html>"), 1u);
    // The first page stays as it was up to its marker, and the fragments follow in order.
    const size_t marker = first.find("<!-- eof -->");
    EXPECT_EQ(page.substr(0, marker), first.substr(0, marker));
    // Each fragment follows the table before it: a line end, its anchor, another line end, a break
    // and the fragment's escaped title.
    const size_t anchor1 = page.find("</table>\r\n<a id=\"2024.02.29 08:05:01:07\"/>\r\n<br/><div class=\"title\">");
    const size_t anchor2 = page.find("</table>\r\n<a id=\"2024.02.29 08:05:02:99\"/>\r\n<br/>"
                                     "<div class=\"title\">second &lt;title&gt;</div>");
    ASSERT_NE(anchor1, std::string::npos);
    ASSERT_NE(anchor2, std::string::npos);
    EXPECT_LT(anchor1, anchor2);
    EXPECT_LT(anchor2, page.find("<!-- eof -->"));
    // The ends of both fragments, then the rest of the first page: its footer.
    EXPECT_EQ(page.substr(page.find("<!-- eof -->")), "<!-- eof -->\r\n\r\n\r\n\r\n" + first.substr(marker + 12));
    // The completion points at the newest anchor: 990 milliseconds give 99 hundredths, and the
    // space is encoded in the URL's part after '#'.
    EXPECT_EQ(ui.notices.back().second.GetString("suffix"), "2024.02.29 08:05:02:99");
    EXPECT_EQ(ui.notices.back().second.GetString("url"),
              "file://" + path + "#2024.02.29%2008:05:02:99");
}

TEST_F(ViewSaveTest, ReplaceWritesOnlyTheNewContent) {
    const std::string path = folder.File("old.htm");
    // The old page has no marker, so the prompt offers replace only ("append" is "0"). Answer 1
    // replaces the file, and nothing of the old page remains.
    ASSERT_TRUE(WriteFileAtomically(path, "<html>old page without marker</html>"));
    ui.Answer(path, ExportFormat::Html);
    ui.existsAnswers = {1};
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    EXPECT_EQ(ui.existsPrompts.at(0).GetString("append"), "0");
    const std::string page = Read(path);
    EXPECT_EQ(page.rfind(kBom + "<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(page.find("old page"), std::string::npos);
}

TEST_F(ViewSaveTest, CancelInThePromptAsksForANameAgainAndCancellingTheDialogWritesNothing) {
    const std::string path = folder.File("keep.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "precious"));
    ui.Answer(path, ExportFormat::Text);
    // Answer 0 cancels the prompt. The dialog reopens with an empty name and the same format, and
    // the empty queue then cancels it, so the file is untouched and no feedback is given.
    ui.existsAnswers = {0};
    EXPECT_EQ(Save().outcome, ViewSaveOutcome::Cancelled);

    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[1].fileName, "");
    EXPECT_EQ(ui.dialogs[1].format, ExportFormat::Text);
    EXPECT_EQ(Read(path), "precious");
    EXPECT_TRUE(ui.statuses.empty());
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(ui.modalDepth, 0);
}

TEST_F(ViewSaveTest, TextFormatIsRememberedAndAppendsAfterALineEnd) {
    ui.Answer(folder.File("notes"), ExportFormat::Text);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    const std::string path = folder.File("notes.txt");
    // Text output: the title and the header behind "#", cells joined by "|", lines ending in CRLF
    // and nothing escaped.
    const std::string text = "#/home/ann & co\r\n#Name|Size\r\na&b<c>.txt|1 KB\r\nОтчёт \"1\".txt|2 KB\r\n";
    EXPECT_EQ(Read(path), kBom + text);
    // A text save stores Text in the variable lastFormat points at, and the next dialog opens with
    // that format.
    EXPECT_EQ(lastFormat, ExportFormat::Text);
    EXPECT_EQ(ui.notices.at(0).second.GetString("action"), "view.file");
    // A text notice opens the file with "view.file" and carries no "suffix" entry.
    EXPECT_FALSE(ui.notices.at(0).second.Has("suffix"));

    ui.Answer(path, ExportFormat::Text);
    ui.existsAnswers = {2};
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    EXPECT_EQ(ui.dialogs.at(1).format, ExportFormat::Text);
    EXPECT_EQ(ui.existsPrompts.at(0).GetString("append"), "1");
    // Appending text puts a line end between the old content and the new text, and adds no second
    // byte order mark.
    EXPECT_EQ(Read(path), kBom + text + "\r\n" + text);

    // Another save command keeps its own choice.
    ExportFormat otherCommand = ExportFormat::Html;
    // The remembered format lives wherever the request points. A different variable keeps a
    // separate choice: here the dialog opens with Html.
    request.lastFormat = &otherCommand;
    // ".TXT" is a known extension, so it is kept although HTML was chosen; the file still holds an
    // HTML page.
    ui.Answer(folder.File("report.TXT"), ExportFormat::Html);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    EXPECT_EQ(ui.dialogs.at(2).format, ExportFormat::Html);
    EXPECT_EQ(Read(folder.File("report.TXT")).rfind(kBom + "<!DOCTYPE html>", 0), 0u);
}

TEST_F(ViewSaveTest, AppendIsOfferedOnlyWhenItCanWork) {
    struct Case {
        const char* name;
        ExportFormat format;
        std::string content;
        const char* append;
    } cases[] = {
        {"plain.htm", ExportFormat::Html, "<html>no marker</html>", "0"},
        {"marked.htm", ExportFormat::Html, kBom + "<table></table><!-- eof -->", "1"},
        {"other.txt", ExportFormat::Text, "written by another program", "1"},
        {"empty.txt", ExportFormat::Text, "", "1"},
    };
    // Each case leaves the prompt answered 0 and the dialog queue empty afterwards, so the file
    // must stay as it was, and only the append offer is checked. An HTML file without the marker
    // cannot be appended to, while any text file can, even an empty one.
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(folder.File(c.name), c.content));
        ui.Answer(folder.File(c.name), c.format);
        Save();
        ASSERT_EQ(ui.existsPrompts.size(), 1u) << c.name;
        EXPECT_EQ(ui.existsPrompts[0].GetString("append"), c.append) << c.name;
        EXPECT_EQ(Read(folder.File(c.name)), c.content) << c.name;  // the prompt was cancelled
    }
}

// An existing name that cannot be read (here a folder) offers Replace only; replacing it
// fails, is reported with the escaped path and logged, and the folder stays.
TEST_F(ViewSaveTest, UnreadableTargetOffersReplaceOnlyAndItsFailureIsReported) {
    // A separate log file catches the warning checked below.
    TempFolder logFolder;
    ASSERT_TRUE(AppLog().Open(logFolder.File("Folvane.log")));
    const std::string path = folder.File("a&b.htm");
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path + "/inside");
    ui.Answer(path, ExportFormat::Html);
    // Answer 2 asks to append, which cannot work on a folder, so a second prompt follows, and
    // answer 1 asks to replace, which fails.
    ui.existsAnswers = {2, 1};
    ui.Answer(path, ExportFormat::Html);

    EXPECT_EQ(Save().outcome, ViewSaveOutcome::Failed);
    AppLog().Close();
    ASSERT_EQ(ui.existsPrompts.size(), 2u);  // Append was not possible: asked again
    EXPECT_EQ(ui.existsPrompts[0].GetString("append"), "0");
    ASSERT_EQ(ui.errors.size(), 1u);
    // The error markup escapes '&' in the path and breaks the line with <br/>. The log holds the
    // raw path and the same sentence on one line, as a warning.
    EXPECT_EQ(ui.errors[0], "Error opening file " + folder.Path() + "/a&amp;b.htm for writing.<br/>File may be in use.");
    EXPECT_NE(Read(logFolder.File("Folvane.log")).find("WRN >> Error opening file " + path + " for writing. File may"),
              std::string::npos);
    // The failed replace leaves the folder and its contents where they were.
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    EXPECT_TRUE(ui.statuses.empty());
    EXPECT_TRUE(ui.notices.empty());
}

// Root may write anywhere, so the child that saves drops its privileges first.
TEST_F(ViewSaveTest, ReadOnlyFolderKeepsTheEarlierPageAndReportsTheFailure) {
    // The test folder is made writable so that the first save succeeds. The file and then its
    // folder are made read-only only afterwards.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const std::string locked = folder.File("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    const std::string path = locked + "/report.htm";
    ui.Answer(path, ExportFormat::Html);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    const std::string earlier = Read(path);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

    // The second save runs in a child process, so dropping privileges cannot affect the test
    // process. The child reports through its exit code, one bit per check, because googletest
    // assertions made in a forked child do not reach the parent.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root ignores permission bits, so a root child first drops its supplementary groups,
        // group and user. If any of these calls fails the child exits with 100, which never equals
        // the expected 15.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        FakeSaveUi childUi;
        childUi.Answer(path, ExportFormat::Html);
        childUi.existsAnswers = {2};
        ViewSaveResult result = RunViewSave(request, childUi.Ui());
        // Bits: 1 the save failed, 2 exactly one error was shown, 4 one prompt was shown and it
        // offered append, 8 no completion notice was posted. All four together give 15.
        int code = (result.outcome == ViewSaveOutcome::Failed ? 1 : 0) | (childUi.errors.size() == 1 ? 2 : 0) |
                   (childUi.existsPrompts.size() == 1 && childUi.existsPrompts[0].GetString("append") == "1" ? 4 : 0) |
                   (childUi.notices.empty() ? 8 : 0);
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(locked.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 15) << "1 failed, 2 reported, 4 append offered, 8 no completion";
    // The earlier page is unchanged and is still the only entry in the folder, so no leftover file
    // was created beside it.
    EXPECT_EQ(Read(path), earlier);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(locked)) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(ViewSaveTest, SelectionMenuDecidesTheRows) {
    request.offerSelectionMenu = true;
    request.selectedCount = 2;
    request.cursor = ScreenPoint{40, 50};
    control.list.AddRow({"third", "3 KB"});
    control.list.SetSelected(0, true);
    control.list.SetSelected(2, true);

    // With offerSelectionMenu set and two rows selected, a menu at the cursor asks which rows to
    // save. Answer 0 means dismissed: the procedure stops before any dialog or modal section.
    ui.menuAnswer = 0;  // dismissed: nothing else happens
    EXPECT_EQ(Save().outcome, ViewSaveOutcome::Cancelled);
    ASSERT_EQ(ui.menus.size(), 1u);
    EXPECT_EQ(ui.menus[0], (std::vector<std::string>{"List of selected files", "List of all files"}));
    EXPECT_EQ(ui.menuPoint->x, 40);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_EQ(ui.modalDepth, 0);

    // Answer 1 saves only the selected rows, 0 and 2.
    ui.menuAnswer = 1;
    ui.Answer(folder.File("sel.txt"), ExportFormat::Text);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    EXPECT_EQ(Read(folder.File("sel.txt")), kBom + "#/home/ann & co\r\n#Name|Size\r\na&b<c>.txt|1 KB\r\nthird|3 KB\r\n");

    // Answer 2 saves all three rows.
    ui.menuAnswer = 2;
    ui.Answer(folder.File("all.txt"), ExportFormat::Text);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    EXPECT_EQ(Count(Read(folder.File("all.txt")), "KB\r\n"), 3u);

    // One selected row: no menu, every row.
    request.selectedCount = 1;
    ui.Answer(folder.File("one.txt"), ExportFormat::Text);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    EXPECT_EQ(ui.menus.size(), 3u);
    EXPECT_EQ(Count(Read(folder.File("one.txt")), "KB\r\n"), 3u);
}

TEST_F(ViewSaveTest, QuestionCompletionOpensTheFileOnYes) {
    // Question completion asks Yes or No instead of showing a status line. The question's markup
    // escapes '&' in the path, and answering No opens nothing.
    request.completion = SaveCompletion::Question;
    const std::string path = folder.File("a&b.txt");
    ui.Answer(path, ExportFormat::Text);
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].first, "Message");
    EXPECT_EQ(ui.questions[0].second,
              "List saved to file " + folder.Path() + "/a&amp;b.txt<br/>Would you like to open the file?");
    EXPECT_TRUE(ui.opened.empty());
    EXPECT_TRUE(ui.statuses.empty());
    EXPECT_FALSE(ui.completedWhileModal);

    ui.yes = true;
    ui.Answer(path, ExportFormat::Text);
    // Yes opens the file, and the command's URL percent-encodes '&'. Answer 1 replaces the file
    // written by the first save.
    ui.existsAnswers = {1};
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    ASSERT_EQ(ui.opened.size(), 1u);
    EXPECT_EQ(ui.opened[0].GetString("action"), "view.file");
    EXPECT_EQ(ui.opened[0].GetString("file"), path);
    EXPECT_EQ(ui.opened[0].GetString("url"), "file://" + folder.Path() + "/a%26b.txt");
}

TEST_F(ViewSaveTest, AnEarlierSubtitleNeverLingers) {
    ui.Answer(folder.File("one.htm"), ExportFormat::Html);
    Save();
    // The second save clears the subtitle, and its page must not repeat the first save's subtitle.
    request.subtitle.clear();
    ui.Answer(folder.File("two.htm"), ExportFormat::Html);
    Save();
    EXPECT_NE(Read(folder.File("one.htm")).find("Created: 2024"), std::string::npos);
    EXPECT_EQ(Read(folder.File("two.htm")).find("Created: 2024"), std::string::npos);
}

TEST_F(ViewSaveTest, ASymbolicLinkKeepsPointingAtTheSavedFile) {
    const std::string real = folder.File("real.txt");
    const std::string link = folder.File("link.txt");
    ASSERT_TRUE(WriteFileAtomically(real, "old"));
    std::filesystem::create_symlink(real, link);
    // Replacing through the link writes into the file it points at, and the link itself stays a
    // symbolic link.
    ui.Answer(link, ExportFormat::Text);
    ui.existsAnswers = {1};
    ASSERT_EQ(Save().outcome, ViewSaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(real).rfind(kBom + "#/home/ann", 0), 0u);
}

TEST_F(ViewSaveTest, NoControlDoesNothing) {
    // Without a control the procedure returns NotRun before opening a modal section or a dialog.
    request.control = nullptr;
    EXPECT_EQ(Save().outcome, ViewSaveOutcome::NotRun);
    EXPECT_EQ(ui.modalCalls, 0);
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST(SaveCursor, ReadsTheClickPositionWhenGiven) {
    DProps command;
    // A point is returned only when both "cursor.x" and "cursor.y" are present, and a negative
    // coordinate is kept as it is.
    EXPECT_FALSE(SaveCursor(command));
    command.PutLong("cursor.x", 12);
    EXPECT_FALSE(SaveCursor(command));
    command.PutLong("cursor.y", -3);
    ASSERT_TRUE(SaveCursor(command));
    EXPECT_EQ(SaveCursor(command)->y, -3);
}

}  // namespace
