// Rules of the application without windows: the command line, the memory check, the
// message settings and the progress state.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/MemoryCheck.h"
#include "ui/dialogs/MessageSettings.h"
#include "ui/dialogs/ProgressState.h"
#include "core/Language.h"

namespace {

// Every character is 7 pixels wide.
class FakeMeasure : public ITextMeasure {
public:
    // Widths in the layout test are the text length times 7. For example, "No" measures 14.
    int TextWidth(std::string_view text) const override { return static_cast<int>(text.size()) * 7; }
};

}  // namespace

TEST(CommandLine, NamedArgumentsAndFile) {
    DProps line;
    // "-:x" has an empty name and is dropped. The lone "-" is taken as a file and then replaced by
    // "/second". That leaves debug, flag, path and file: four entries.
    ParseCommandLine({"-debug:2", "/home/u/data", "-flag", "-path:/a:b", "-:x", "-", "/second"}, line);
    EXPECT_EQ(line.GetString("debug"), "2");
    EXPECT_TRUE(line.Has("flag"));
    EXPECT_EQ(line.GetString("flag"), "");
    EXPECT_EQ(line.GetString("path"), "/a:b") << "only the first colon separates";
    EXPECT_EQ(line.GetString("file"), "/second") << "a later plain argument replaces the earlier";
    EXPECT_EQ(line.Count(), 4) << "an argument without a name is dropped; a lone - is a file";
}

TEST(MemoryCheck, LowMemoryWithOpenReportsStopsAndTells) {
    struct Case {
        std::uint64_t megabytes;
        int reports;
        bool expected;
        const char* line;
    };
    // With one report open, 199 MB is refused and 200 MB passes. With no reports, 50 MB passes,
    // and its line shows one decimal and no report count.
    const Case cases[] = {
        {199, 1, false, ">> Memory 199 MB (1)"},
        {200, 1, true, ">> Memory 200 MB (1)"},
        {50, 0, true, ">> Memory 50.0 MB"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        std::vector<std::string> shown;
        // Megabytes become bytes through 1048576 per MB.
        MemoryCheck check([&] { return std::optional<std::uint64_t>(c.megabytes * 1048576); },
                          [&](const std::string& line) { lines.push_back(line); },
                          [&](const std::string& text) { shown.push_back(text); });
        EXPECT_EQ(check.Check(c.reports, true), c.expected) << c.megabytes;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.line);
        // Only a refused check shows the message, and it also logs the low-memory line last.
        EXPECT_EQ(shown.size(), c.expected ? 0u : 1u);
        if (!c.expected) {
            EXPECT_EQ(lines.back(), ">> Memory: Low memory");
            EXPECT_EQ(shown.front(), "Not enough memory.<br/>Please, close one or more reports and try again.");
        }
    }
    // Unknown memory never blocks a report; without the flag nothing is shown.
    MemoryCheck unknown([] { return std::nullopt; }, nullptr, nullptr);
    EXPECT_TRUE(unknown.Check(3, true));
    int shown = 0;
    // One byte with an open report is refused. Passing false as the second argument keeps the
    // message from being shown.
    MemoryCheck quiet([] { return std::optional<std::uint64_t>(1); }, nullptr, [&](const std::string&) { ++shown; });
    EXPECT_FALSE(quiet.Check(1, false));
    EXPECT_EQ(shown, 0);
}

TEST(MessageSettings, RequestBecomesButtonsWithHints) {
    DProps request;
    // Request and output are the same empty list here. Without "text", no settings are produced.
    EXPECT_FALSE(MessageDialogSettings(request, request)) << "no text, no message";

    request.Put("text", "Go on?");
    request.Put("buttons", "{ \"Cancel\", \"Continue\" }");
    request.Put("buttons.hints", "{ \"Stop here\" }");
    DProps dialog;
    ASSERT_TRUE(MessageDialogSettings(request, dialog));
    EXPECT_EQ(dialog.GetString("button0.text"), "Cancel");
    EXPECT_EQ(dialog.GetString("button1.text"), "Continue");
    EXPECT_EQ(dialog.GetString("button0.hint"), "Stop here");
    // The hint list is shorter than the button list, so the second button gets an empty hint. Size
    // 100 and the title "Message" are the defaults.
    EXPECT_EQ(dialog.GetString("button1.hint"), "");
    EXPECT_EQ(dialog.GetInt("button1.size"), 100);
    EXPECT_EQ(dialog.GetString("title"), "Message");

    DProps single;
    single.Put("text", "Done.");
    ASSERT_TRUE(MessageDialogSettings(single, dialog));
    // Without "buttons", a single OK button is made.
    EXPECT_EQ(dialog.GetString("button0.text"), "OK");
    EXPECT_FALSE(dialog.Has("button1.text"));
}

TEST(MessageSettings, ButtonWidthsAndRow) {
    FakeMeasure measure;
    MessageButtonMetrics metrics;  // margin 6, minimum 68, grid 4, gap 8
    DProps settings;
    settings.Put("button0.text", "No");                     // 14 + 24 = 38 -> 68
    settings.Put("button1.text", "A rather long caption");  // 147 + 24 = 171 -> 172
    settings.Put("button2.text", "Fixed");
    settings.PutLong("button2.size", 101);                  // given width, still on the grid -> 104
    settings.PutLong("button2.id", 7);
    // Each width is the text width plus 24, raised to the minimum of 68, then rounded up to the
    // grid of 4. A given size skips the text but still goes on the grid.
    const std::vector<MessageButton> buttons = LayoutMessageButtons(settings, measure, metrics);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].width, 68);
    EXPECT_EQ(buttons[1].width, 172);
    EXPECT_EQ(buttons[2].width, 104);
    // A button's id is its index unless an "id" is set.
    EXPECT_EQ(buttons[1].id, 1);
    EXPECT_EQ(buttons[2].id, 7);
    // The row is the three widths plus a gap between each pair: 68 + 172 + 104 + 16 = 360.
    EXPECT_EQ(settings.GetInt("buttons.size"), 68 + 172 + 104 + 2 * 8);
    EXPECT_EQ(CancelValue(settings), 0);
}

TEST(MessageSettings, FileExistsEscapesThePathAndOffersAppendOnlyWhenPossible) {
    ASSERT_TRUE(SetLanguage("en_US"));
    DProps request;
    request.Put("file", "/tmp/a<b>&c.htm");
    request.Put("append", "1");
    request.Put("title", "Replace file");
    DProps message = FileExistsRequest(request);
    // The path is escaped as HTML before it goes into the text, since the text holds markup such
    // as <br/>.
    EXPECT_EQ(message.GetString("text"),
              "File /tmp/a&lt;b&gt;&amp;c.htm already exists.<br/>You can append info to the file or replace it.");
    DProps dialog;
    ASSERT_TRUE(MessageDialogSettings(message, dialog));
    EXPECT_EQ(dialog.GetString("button2.text"), "Append");
    EXPECT_EQ(dialog.GetString("button1.hint"), "Replace existing file");
    EXPECT_EQ(dialog.GetString("title"), "Replace file");

    // With "append" off, there is no third button and the second reads Replace.
    request.Put("append", "0");
    ASSERT_TRUE(MessageDialogSettings(FileExistsRequest(request), dialog));
    EXPECT_EQ(dialog.GetString("button1.text"), "Replace");
    EXPECT_FALSE(dialog.Has("button2.text"));
}

TEST(ProgressState, PositionFollowsDposAndStaysInRange) {
    ProgressState state;
    state.PrepareStart();
    // PrepareStart gives range 100 and an enabled break button.
    ProgressState::View view = state.Compute();
    EXPECT_EQ(view.range, 100);
    EXPECT_TRUE(view.breakEnabled);

    DProps record;
    record.Put("dpos", "0.50000");
    record.Put("range", "1000");
    record.Put("status1", "Scanning");
    state.ApplyUpdate(record);
    view = state.Compute();
    // dpos is a fraction of the range: 0.5 × 1000 = 500.
    EXPECT_EQ(view.position, 500);
    EXPECT_EQ(view.range, 1000);
    EXPECT_EQ(view.status1, "Scanning");

    // Only status2: nothing else changes.
    DProps second;
    second.Put("status2", "Processed 10 files");
    state.ApplyUpdate(second);
    view = state.Compute();
    EXPECT_EQ(view.status1, "Scanning");
    EXPECT_EQ(view.status2, "Processed 10 files");
    EXPECT_EQ(view.position, 500);

    // A range of 0 leaves the range; positions outside it are limited.
    DProps beyond;
    beyond.Put("range", "0");
    beyond.Put("dpos", "1.7");
    state.ApplyUpdate(beyond);
    // The range stays 1000. dpos 1.7 gives 1700, which is held at 1000, and -0.2 is held at 0.
    EXPECT_EQ(state.Compute().position, 1000);
    beyond.Put("dpos", "-0.2");
    state.ApplyUpdate(beyond);
    EXPECT_EQ(state.Compute().position, 0);
}

TEST(ProgressState, MarqueeLeavesThePositionAlone) {
    ProgressState state;
    DProps record;
    record.Put("dpos", "0.25");
    record.Put("range", "400");
    state.ApplyUpdate(record);

    DProps marquee;
    marquee.Put("marquee", "30");
    marquee.Put("dpos", "0.5");
    marquee.Put("range", "1000");
    marquee.Put("pos", "900");
    // dpos, range and pos that come with a marquee are not applied.
    state.ApplyUpdate(marquee);
    ProgressState::View view = state.Compute();
    EXPECT_TRUE(view.marquee);
    EXPECT_EQ(view.marqueePeriodMs, 30);

    // Back from the animation, the position is the one before it.
    DProps off;
    off.Put("marquee", "0");
    state.ApplyUpdate(off);
    view = state.Compute();
    EXPECT_FALSE(view.marquee);
    EXPECT_EQ(view.range, 400);
    // The earlier 0.25 × 400 = 100 is back once the marquee is off.
    EXPECT_EQ(view.position, 100);

    state.MarkStopping();
    // Stopping turns the marquee off.
    EXPECT_FALSE(state.Compute().marquee);
}

TEST(ProgressState, TitleFallsBackToTheLanguage) {
    ASSERT_TRUE(SetLanguage("en_US"));
    ProgressState state;
    // With no title set, the language's text is used. A title set in Props replaces it, and
    // "modal" "1" reads as true.
    EXPECT_EQ(state.Compute().title, "Current task");
    state.Props().Put("title", "Duplicates");
    state.Props().Put("modal", "1");
    EXPECT_EQ(state.Compute().title, "Duplicates");
    EXPECT_TRUE(state.Compute().modal);
}
