// folvane-cli history FOLDER: the snapshots saved for a folder, newest first.
#include "Commands.h"
#include "Diagnostics.h"
#include "ExitCodes.h"
#include "engine/DFSPosix.h"
#include "HistoryListing.h"
#include "Json.h"
#include "OutputFile.h"
#include "TextTable.h"
#include "core/Format.h"

namespace {

// The command name handed to BadUsage with each usage error below.
constexpr std::string_view kCommand = "history";

// For an empty list it returns the heading plus "No snapshots.", so no table made of a header row
// alone is printed. PrintableName is applied only to the heading; the JSON path is escaped by the
// JSON writer instead.
std::string HistoryText(const std::string& folder, const HistoryListing& listing) {
    std::string out = "History of " + PrintableName(folder) + "\n";
    if (listing.snapshots.empty()) return out + "No snapshots.\n";
    using Align = TextTable::Align;
    // Six alignments, one per column of the header row. Index and both sizes are right-aligned so
    // that their digits line up.
    TextTable table({Align::Right, Align::Left, Align::Left, Align::Left, Align::Right, Align::Right});
    table.AddRow({"Index", "Time", "Type", "Level", "Size", "Container"});
    // With the default level names, a level-2 snapshot's Level cell reads "2 (up to second
    // level)".
    for (const SnapshotInfo& snapshot : listing.snapshots)
        table.AddRow({std::to_string(snapshot.index), FormatValue(valuekind::kDateTime, snapshot.time),
                      SnapshotTypeName(snapshot.type),
                      std::to_string(snapshot.level) + " (" + SnapshotLevelText(snapshot.level) + ")",
                      FormatValue(valuekind::kSize, snapshot.size),
                      FormatValue(valuekind::kSize, snapshot.containerSize)});
    return out + table.Render("  ");
}

// Writes the array even for an empty list ("snapshots":[]). history_folder is passed on as
// ListHistory set it, which is empty when context.historyRoot is empty.
std::string HistoryJson(const std::string& folder, const HistoryListing& listing) {
    JsonWriter json;
    json.BeginObject();
    json.Key("path");
    json.String(folder);
    json.Key("history_folder");
    json.String(listing.historyFolder);
    json.Key("snapshots");
    json.BeginArray();
    for (const SnapshotInfo& snapshot : listing.snapshots) {
        json.BeginObject();
        json.Key("index");
        json.Number(snapshot.index);
        json.Key("time");
        json.Time(snapshot.time);
        json.Key("type");
        json.String(SnapshotTypeName(snapshot.type));
        json.Key("level");
        json.Number(snapshot.level);
        json.Key("size");
        json.Number(snapshot.size);
        json.Key("container_size");
        json.Number(snapshot.containerSize);
        json.Key("file");
        json.String(snapshot.file);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

}  // namespace

int RunHistory(const Arguments& args, const CliContext& context) {
    if (args.Positionals().size() != 1) return BadUsage(kCommand, "history needs exactly one FOLDER");
    if (std::string problem = EmptyPathProblem(args.Positionals(), "FOLDER"); !problem.empty())
        return BadUsage(kCommand, problem);
    // Without --format the text format is used. An empty result from CheckChoice is reported as
    // bad usage, not as a failure.
    const auto format = CheckChoice(args.Has("format") ? args.Value("format") : "text", {"text", "json"});
    if (!format) return BadUsage(kCommand, "--format must be 'text' or 'json'");
    // A folder named through a link has the history of the folder it leads to.
    const std::string folder = ResolveFolderLink(AbsolutePath(args.Positionals()[0]));
    // The check runs only after the link is resolved, so any problem reported concerns the folder
    // the link leads to.
    if (std::string problem = FolderProblem(folder); !problem.empty())
        return Fail("cannot read the history of " + folder + ": " + problem);

    const HistoryListing listing = ListHistory(folder, context.historyRoot);
    const std::string text = *format == "json" ? HistoryJson(folder, listing) : HistoryText(folder, listing);
    // An empty path makes WriteFailure write to standard output; a failed write is reported
    // through Fail.
    if (std::string problem = WriteFailure({}, text); !problem.empty()) return Fail(problem);
    return exitcode::kDone;
}
