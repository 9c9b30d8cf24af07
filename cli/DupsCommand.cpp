// folvane-cli dups FOLDER...: the duplicate search on folders.
#include <cstdio>

#include "Commands.h"
#include "Diagnostics.h"
#include "ExitCodes.h"
#include "Json.h"
#include "OutputFile.h"
#include "TerminalProgress.h"
#include "TextTable.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "dups/KVRDuplicates.h"

namespace {

// The command name that BadUsage puts in its "--help" hint.
constexpr std::string_view kCommand = "dups";

// Every FOLDER in order, made absolute; duplicates among them are kept.
struct DupsRequest {
    std::vector<std::string> folders;
    OutputOptions out;  // --format, --output, --quiet
};

// Sets the search's criteria and exclusions in the global settings, where the engine reads
// them. The user's choices in the desktop program do not apply: without options the
// program's defaults do, so a script gets the same answer on every machine.
std::string SetSearchSettings(const Arguments& args) {
    // Every "dups.opt." key is first overwritten from the defaults, so the user's stored choices
    // are replaced. Size is then always switched on.
    DProps defaults;
    FillDefaultSettings(defaults);
    DProps& settings = GlobalSettings();
    settings.CopyPrefixed(&defaults, "dups.opt.");
    settings.PutLong("dups.opt.size", 1);
    // --by first clears the four other criteria and then sets those named. "--by=name, content"
    // ends with size, name and content at 1 and ext and time at 0; without --by the defaults
    // stand.
    if (args.Has("by")) {
        for (const char* criterion : {"ext", "time", "name", "content"})
            settings.PutLong(std::string("dups.opt.") + criterion, 0);
        const std::string list = args.Value("by");
        std::string_view rest = list;
        for (;;) {
            const std::size_t comma = rest.find(',');
            // For the last item, comma is npos and substr takes the rest. Items are trimmed, and
            // empty ones, as in "name,,time", are skipped.
            const std::string criterion(TrimSettingText(rest.substr(0, comma)));
            if (!criterion.empty()) {
                // Size is always compared; naming it is allowed.
                if (!CheckChoice(criterion, {"size", "ext", "time", "name", "content"}))
                    return "--by takes ext, time, name and content (unknown: '" + criterion + "')";
                settings.PutLong("dups.opt." + criterion, 1);
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    // Empty files and system files are excluded unless --keep-empty or --include-system is given.
    settings.PutLong("dups.exc.empty", args.Has("keep-empty") ? 0 : 1);
    settings.PutLong("dups.exc.system", args.Has("include-system") ? 0 : 1);
    return {};
}

// Answers "" on success or the first usage message. SetSearchSettings runs last, so the settings
// are written only after the folder and output options pass.
std::string ReadRequest(const Arguments& args, DupsRequest& request) {
    if (args.Positionals().empty()) return "dups needs at least one FOLDER";
    if (std::string problem = EmptyPathProblem(args.Positionals(), "FOLDER"); !problem.empty()) return problem;
    for (const std::string& folder : args.Positionals()) request.folders.push_back(AbsolutePath(folder));
    if (std::string problem = ReadOutputOptions(args, {"text", "json"}, request.out); !problem.empty()) return problem;
    return SetSearchSettings(args);
}

// Checksum of the group's first file as eight zero-padded hex digits, so 0x1a2b gives "00001a2b".
// An empty group shows "00000000"; the 16-byte buffer holds the digits and the null.
std::string ChecksumText(const T4GROUP& group) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", group.files.empty() ? 0u : group.files.front()->ShownChecksum());
    return text;
}

// Size of the group's first file, or 0 for an empty group.
std::int64_t FileSize(const T4GROUP& group) {
    return group.files.empty() ? 0 : static_cast<std::int64_t>(group.files.front()->Size());
}

// A file with other names (hard links): those the search met, and how many it has in all.
std::string OtherNamesText(const T4REC& file) {
    // links 3 with one other name "/a/b" gives "3 names of one file, deleting one frees nothing;
    // also /a/b".
    std::string text = std::to_string(file.links) + " names of one file, deleting one frees nothing";
    for (const std::string& name : file.otherNames) text += "; also " + PrintableName(name);
    return text;
}

// Each group gets a header line and then one indented line per file. A summary line follows,
// preceded by a blank line only when groups were printed.
std::string DupsText(const KVRDuplicates& engine) {
    const bool content = engine.Options().content;
    std::string out;
    for (int i = 0; i < engine.GroupCount(); ++i) {
        const T4GROUP& group = *engine.GroupAt(i);
        out += "Group " + std::to_string(group.id) + "  " + PrintableName(group.name) + "  " +
               std::to_string(group.count) + " files of " + FormatValue(valuekind::kSize, FileSize(group));
        // The checksum is shown only when content was one of the criteria.
        if (content) out += "  checksum " + ChecksumText(group);
        out += "\n";
        for (const T4REC* file : group.files) {
            out += "  " + PrintableName(RecordPath(*file));
            if (file->HasOtherNames()) out += "  (" + OtherNamesText(*file) + ")";
            out += "\n";
        }
    }
    const DProps& state = engine.State();
    // For example, "12 <type> files in 4 groups; 300 files processed.", with the counts read from
    // the engine's state.
    out += (out.empty() ? "" : "\n") + std::to_string(state.GetInt64("files.found", 0)) + " " +
           state.GetString("type") + " files in " + std::to_string(engine.GroupCount()) + " groups; " +
           std::to_string(state.GetInt64("files.processed", 0)) + " files processed.\n";
    return out;
}

// The same data as DupsText, as one JSON object with a "groups" array.
std::string DupsJson(const KVRDuplicates& engine) {
    const bool content = engine.Options().content;
    const DProps& state = engine.State();
    JsonWriter json;
    json.BeginObject();
    json.Key("type");
    json.String(state.GetString("type"));
    json.Key("files_processed");
    json.Number(state.GetInt64("files.processed", 0));
    json.Key("files_found");
    json.Number(state.GetInt64("files.found", 0));
    json.Key("groups");
    json.BeginArray();
    for (int i = 0; i < engine.GroupCount(); ++i) {
        const T4GROUP& group = *engine.GroupAt(i);
        json.BeginObject();
        json.Key("id");
        json.Number(group.id);
        json.Key("name");
        json.String(group.name);
        json.Key("size");
        json.Number(FileSize(group));
        json.Key("count");
        json.Number(group.count);
        if (content) {
            json.Key("checksum");
            json.String(ChecksumText(group));
        }
        json.Key("files");
        json.BeginArray();
        for (const T4REC* file : group.files) json.String(RecordPath(*file));
        json.EndArray();
        // Files that keep other names (hard links): deleting them frees nothing.
        bool anyLinked = false;
        // A first pass decides whether to write "linked" at all, so the key is left out rather
        // than written as an empty array.
        for (const T4REC* file : group.files) anyLinked = anyLinked || file->HasOtherNames();
        if (anyLinked) {
            json.Key("linked");
            json.BeginArray();
            for (const T4REC* file : group.files) {
                if (!file->HasOtherNames()) continue;
                json.BeginObject();
                json.Key("file");
                json.String(RecordPath(*file));
                json.Key("links");
                json.Number(file->links);
                json.Key("other_names");
                json.BeginArray();
                for (const std::string& name : file->otherNames) json.String(name);
                json.EndArray();
                json.EndObject();
            }
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

}  // namespace

int RunDups(const Arguments& args, const CliContext& context) {
    (void)context;
    DupsRequest request;
    if (std::string problem = ReadRequest(args, request); !problem.empty()) return BadUsage(kCommand, problem);
    // Each folder is checked before the search; the first one that fails stops the command.
    for (const std::string& folder : request.folders)
        if (std::string problem = FolderProblem(folder); !problem.empty())
            return Fail("cannot search " + folder + ": " + problem);
    if (std::string problem = OutputFailure(request.out.output); !problem.empty()) return Fail(problem);

    TerminalProgress progress(TerminalProgress::Wanted(request.out.quiet));
    KVRDuplicates engine;
    engine.SetSearchFolders(request.folders);
    // The engine finds the progress display in its state under "progress"; progress outlives
    // Search because both live in this function.
    engine.State().PutPointer("progress", static_cast<DPropsCommand*>(&progress));
    // A false answer from Search is reported as a cancelled search.
    const bool finished = engine.Search();
    progress.Clear();
    if (!finished) return Fail("the search was cancelled");

    // The format was limited to "text" or "json" by ReadOutputOptions.
    const std::string text = request.out.format == "json" ? DupsJson(engine) : DupsText(engine);
    if (std::string problem = WriteFailure(request.out.output, text); !problem.empty()) return Fail(problem);
    return exitcode::kDone;
}
