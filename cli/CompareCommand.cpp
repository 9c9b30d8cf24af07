// folvane-cli compare FOLDER: scans the folder and compares it with its newest snapshot,
// with snapshot N of its history, or with another folder.
#include <cstdlib>
#include <memory>

#include "Commands.h"
#include "Diagnostics.h"
#include "ExitCodes.h"
#include "engine/DFSPosix.h"
#include "HistoryListing.h"
#include "Json.h"
#include "OutputFile.h"
#include "TerminalProgress.h"
#include "TextTable.h"
#include "compare/CompareResult.h"
#include "compare/KVRCompareScan.h"
#include "compare/KVRDataCompare.h"
#include "core/Format.h"
#include "report/KVRProject.h"
#include "history/KVRHistory.h"

namespace {

// The command name that BadUsage puts in its "--help" hint.
constexpr std::string_view kCommand = "compare";

// One side of the comparison, as the text and JSON output print it.
struct Side {
    std::string path;
    FileTime time = 0;
    int snapshot = -1;  // the history index, or -1 for a folder on disk
};

// status indexes CompareStatusNames(). The six numbers are the differences stored on the result
// folder under the compare_key keys, 0 when absent.
struct ChangedFolder {
    std::string path;          // below the compared roots: "." or "./name/sub"
    std::string basePath;      // empty for a created folder
    std::string comparedPath;  // empty for a deleted folder
    int status = 0;
    std::int64_t sumSize = 0, sumFiles = 0, sumFolders = 0, ownSize = 0, ownFiles = 0, ownFolders = 0;
};

// RunCompare fills this; ComparisonText or ComparisonJson renders it.
struct Comparison {
    Side base;
    Side compared;
    std::vector<ChangedFolder> changes;
};

// Every result folder with a status other than "no changes", in tree order.
void CollectChanges(const DItem& item, std::vector<ChangedFolder>& out) {
    // Pre-order walk: a folder comes before its children, and the root, which has no parent, is
    // named ".".
    const int status = KVRDataCompare::StatusOf(&item);
    if (status != kStatusNoChanges) {
        ChangedFolder folder;
        folder.path = item.Parent() ? KVRDataCompare::RelativePath(&item, true) : ".";
        // Missing properties give empty strings, which the JSON output writes as null.
        folder.basePath = item.props.GetString("path.base");
        folder.comparedPath = item.props.GetString("path.comp");
        folder.status = status;
        folder.sumSize = item.props.GetInt64(compare_key::kSumSize, 0);
        folder.sumFiles = item.props.GetInt64(compare_key::kSumFile, 0);
        folder.sumFolders = item.props.GetInt64(compare_key::kSumFold, 0);
        folder.ownSize = item.props.GetInt64(compare_key::kFldSize, 0);
        folder.ownFiles = item.props.GetInt64(compare_key::kFldFile, 0);
        folder.ownFolders = item.props.GetInt64(compare_key::kFldFold, 0);
        out.push_back(std::move(folder));
    }
    // Children are visited even under an unchanged folder, so a changed subfolder of an unchanged
    // parent is still listed.
    for (const DItem* child = item.FirstChild(); child; child = child->Next()) CollectChanges(*child, out);
}

// 5 gives "+5", -3 gives "-3", 0 gives "0".
std::string SignedCount(std::int64_t value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

// The sign is written here and FormatValue gets the magnitude, so -2048 becomes "-" plus the
// formatted size of 2048.
std::string SignedSize(std::int64_t value) {
    if (value == 0) return "0";
    return (value > 0 ? "+" : "-") + FormatValue(valuekind::kSize, value > 0 ? value : -value);
}

// The snapshot suffix appears only for a side read from history.
std::string SideText(const Side& side) {
    std::string text = PrintableName(side.path) + " @ " + FormatValue(valuekind::kDateTime, side.time);
    if (side.snapshot >= 0) text += " (snapshot " + std::to_string(side.snapshot) + ")";
    return text;
}

// Two header lines, then either "No changes." or a table with one row per changed folder, in tree
// order.
std::string ComparisonText(const Comparison& comparison) {
    std::string out = "Base      " + SideText(comparison.base) + "\n";
    out += "Compared  " + SideText(comparison.compared) + "\n\n";
    if (comparison.changes.empty()) return out + "No changes.\n";
    const std::vector<std::string> statusNames = CompareStatusNames();
    using Align = TextTable::Align;
    TextTable table({Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right,
                     Align::Left});
    table.AddRow({"Status", "Size", "Files", "Folders", "Own size", "Own files", "Own folders", "Folder"});
    for (const ChangedFolder& folder : comparison.changes)
        table.AddRow({statusNames[static_cast<std::size_t>(folder.status)], SignedSize(folder.sumSize),
                      SignedCount(folder.sumFiles), SignedCount(folder.sumFolders), SignedSize(folder.ownSize),
                      SignedCount(folder.ownFiles), SignedCount(folder.ownFolders), PrintableName(folder.path)});
    return out + table.Render("  ");
}

// Only the base side is written with a snapshot field; RunCompare sets the compared side's
// snapshot to -1 in both branches.
void WriteSide(JsonWriter& json, const Side& side, bool withSnapshot) {
    json.BeginObject();
    json.Key("path");
    json.String(side.path);
    json.Key("time");
    json.Time(side.time);
    if (withSnapshot) {
        json.Key("snapshot");
        if (side.snapshot >= 0) json.Number(side.snapshot);
        else json.Null();
    }
    json.EndObject();
}

// An empty path becomes JSON null; a created folder, for example, has no base_path.
void WriteOptionalPath(JsonWriter& json, std::string_view key, const std::string& path) {
    json.Key(key);
    if (path.empty()) json.Null();
    else json.String(path);
}

std::string ComparisonJson(const Comparison& comparison) {
    const std::vector<std::string> statusNames = CompareStatusNames();
    JsonWriter json;
    json.BeginObject();
    json.Key("base");
    WriteSide(json, comparison.base, true);
    json.Key("compared");
    WriteSide(json, comparison.compared, false);
    json.Key("items");
    json.BeginArray();
    for (const ChangedFolder& folder : comparison.changes) {
        json.BeginObject();
        json.Key("path");
        json.String(folder.path);
        WriteOptionalPath(json, "base_path", folder.basePath);
        WriteOptionalPath(json, "compared_path", folder.comparedPath);
        json.Key("status");
        json.String(statusNames[static_cast<std::size_t>(folder.status)]);
        json.Key("status_code");
        json.Number(folder.status);
        // The JSON keys are the compare_key names themselves, so they match the property names
        // read in CollectChanges.
        const std::pair<std::string_view, std::int64_t> differences[] = {
            {compare_key::kSumSize, folder.sumSize}, {compare_key::kSumFile, folder.sumFiles},
            {compare_key::kSumFold, folder.sumFolders}, {compare_key::kFldSize, folder.ownSize},
            {compare_key::kFldFile, folder.ownFiles}, {compare_key::kFldFold, folder.ownFolders}};
        for (const auto& [key, value] : differences) {
            json.Key(key);
            json.Number(value);
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

// What the command line asks for.
struct CompareRequest {
    // FOLDER, absolute and with any link resolved.
    std::string folder;
    // -1 means comparing with otherFolder.
    int snapshot = -1;  // with --latest 0
    std::string otherFolder;
    OutputOptions out;  // --format, --output, --quiet
};

// Fills request and answers "" on success, or the usage message for the first problem.
std::string ReadRequest(const Arguments& args, CompareRequest& request) {
    if (args.Positionals().size() != 1) return "compare needs exactly one FOLDER";
    if (std::string problem = EmptyPathProblem(args.Positionals(), "FOLDER"); !problem.empty()) return problem;
    // A folder named through a link is the folder it leads to, with that folder's history.
    request.folder = ResolveFolderLink(AbsolutePath(args.Positionals()[0]));
    // Exactly one way is allowed: "--latest --folder=x" counts 2 and is refused.
    const int ways = (args.Has("latest") ? 1 : 0) + (args.Has("snapshot") ? 1 : 0) + (args.Has("folder") ? 1 : 0);
    if (ways != 1) return "say what to compare with: one of --latest, --snapshot=N, --folder=OTHER";
    if (args.Has("latest")) request.snapshot = 0;
    if (args.Has("snapshot")) {
        // The upper bound keeps the static_cast to int in range.
        auto index = ParseWholeNumber(args.Value("snapshot"), 0, 1'000'000);
        if (!index) return "--snapshot must be a snapshot index, 0 or more";
        request.snapshot = static_cast<int>(*index);
    }
    if (args.Has("folder")) {
        // "--folder=" gives an empty value, which is refused instead of meaning the current
        // folder.
        if (args.Value("folder").empty()) return "--folder needs a folder";
        // Unlike FOLDER, OTHER is not passed through ResolveFolderLink.
        request.otherFolder = AbsolutePath(args.Value("folder"));
    }
    if (std::string problem = ReadOutputOptions(args, {"text", "json"}, request.out); !problem.empty()) return problem;
    return {};
}

// The snapshot at index, loaded for comparison. Null, with the reason in problem, when it
// is missing or cannot be read.
KVRSnapshot* LoadedSnapshot(KVRHistory& history, int index, const std::string& folder, std::string& problem) {
    // Waits for the history to be idle before At is asked for the index.
    history.WaitUntilIdle();
    KVRSnapshot* snapshot = history.At(index);
    if (!snapshot) {
        problem = folder + " has no snapshot " + std::to_string(index);
        return nullptr;
    }
    // The history loads only the newest few by itself.
    if (!snapshot->IsReady() && !snapshot->LoadForComparison(snapshot->Props().GetString("file.bin"))) {
        problem = "cannot read snapshot " + std::to_string(index) + " of " + folder + ": " +
                  snapshot->Props().GetString("file.bin");
        return nullptr;
    }
    return snapshot;
}

}  // namespace

// The steps run in order: usage checks (bad-usage exit), folder and output checks, and the
// snapshot count, all before the scan that may be long. Then come the scan, the comparison and the
// rendering, and the result is written.
int RunCompare(const Arguments& args, const CliContext& context) {
    CompareRequest request;
    if (std::string problem = ReadRequest(args, request); !problem.empty()) return BadUsage(kCommand, problem);
    if (std::string problem = FolderProblem(request.folder); !problem.empty())
        return Fail("cannot scan " + request.folder + ": " + problem);
    if (!request.otherFolder.empty())
        if (std::string problem = FolderProblem(request.otherFolder); !problem.empty())
            return Fail("cannot scan " + request.otherFolder + ": " + problem);
    // An unusable --output is found before scanning, not after the work is done.
    if (std::string problem = OutputFailure(request.out.output); !problem.empty()) return Fail(problem);
    // A missing snapshot is found out before the scan, not after it.
    if (request.snapshot >= 0) {
        const HistoryListing listing = ListHistory(request.folder, context.historyRoot);
        // Indices run from 0 to size-1: with 3 snapshots, --snapshot=3 fails with "has no snapshot
        // 3 (it has 3)".
        if (static_cast<int>(listing.snapshots.size()) <= request.snapshot)
            return Fail(listing.snapshots.empty()
                            ? request.folder + " has no snapshots"
                            : request.folder + " has no snapshot " + std::to_string(request.snapshot) + " (it has " +
                                  std::to_string(listing.snapshots.size()) + ")");
    }

    // Progress is shown only as TerminalProgress::Wanted decides from --quiet.
    TerminalProgress progress(TerminalProgress::Wanted(request.out.quiet));
    // The fresh scan of the folder, as the program's comparison makes it: a report never
    // saved to history, without statistics.
    KVRProject report(nullptr, context.historyRoot);
    report.SetProgressDisplay(&progress);
    DProps& props = report.Props();
    props.Put("path", request.folder);
    props.PutLong("stats", 0);
    props.PutLong("prior", 2);
    props.PutLong("track", 0);
    props.PutLong("temp", 1);
    props.Put("marquee", "1");
    // Build(true) starts the scan and WaitForBuild blocks until it ends; a false Build or a null
    // Root is reported as a failed scan.
    if (!report.Build(true)) return Fail("cannot scan " + request.folder);
    WaitForBuild(report);
    if (!report.Root()) return Fail("cannot scan " + request.folder);
    // Progress is cleared before any later message or output, so they are not mixed with the
    // progress line.
    progress.Clear();
    // A scan can finish with a root that carries an error; its "error.text" becomes the message.
    if (report.Root()->props.Has("error"))
        return Fail("cannot scan " + request.folder + ": " + report.Root()->props.GetString("error.text"));

    Comparison comparison;
    KVRDataCompare comparer;
    const DItem* result = nullptr;
    // Declared at function scope, so the other folder's tree lives through CollectChanges and the
    // output.
    std::unique_ptr<DItem> otherTree;
    if (request.snapshot >= 0) {
        std::string problem;
        KVRSnapshot* snapshot = LoadedSnapshot(report.History(), request.snapshot, request.folder, problem);
        if (!snapshot) return Fail(problem);
        // The snapshot is the base and the fresh scan is the compared side.
        result = comparer.CompareWithSnapshot(*snapshot, report.Root());
        if (!result)
            return Fail("snapshot " + std::to_string(request.snapshot) + " of " + request.folder +
                        " cannot be compared with the folder");
        // The base path is the snapshot's own "path", falling back to FOLDER when that is absent.
        comparison.base = {snapshot->Props().GetString("path", request.folder), snapshot->Props().GetInt64("time", 0),
                           request.snapshot};
        comparison.compared = {request.folder, props.GetInt64("time", 0), -1};
    } else {
        KVRCompareScan otherScan;
        otherScan.SetProcessingMode(2);
        otherTree = otherScan.ScanNow(request.otherFolder, report.ScannedFiles(), &progress);
        progress.Clear();
        if (!otherTree) return Fail("cannot scan " + request.otherFolder);
        // Here the fresh scan of FOLDER is the base and OTHER is the compared side.
        result = comparer.CompareTrees(report.Root(), otherTree.get());
        if (!result) return Fail("cannot compare " + request.folder + " with " + request.otherFolder);
        comparison.base = {request.folder, props.GetInt64("time", 0), -1};
        comparison.compared = {request.otherFolder, otherScan.Props().GetInt64("time", 0), -1};
    }
    CollectChanges(*result, comparison.changes);

    // ReadOutputOptions allowed only "text" and "json", so anything other than "json" renders
    // text.
    const std::string text = request.out.format == "json" ? ComparisonJson(comparison) : ComparisonText(comparison);
    if (std::string problem = WriteFailure(request.out.output, text); !problem.empty()) return Fail(problem);
    return exitcode::kDone;
}
