// folvane-cli scan FOLDER: builds the folder's report as the desktop program does and
// prints it; with --save it also goes into the folder's history.
#include <algorithm>
#include <climits>
#include <cmath>

#include "Commands.h"
#include "core/NotifyCodes.h"
#include "Diagnostics.h"
#include "ExitCodes.h"
#include "FolderOptionsFile.h"
#include "OutputFile.h"
#include "ScanFormats.h"
#include "TerminalProgress.h"
#include "core/Language.h"
#include "report/KVRProject.h"
#include "history/KVRHistory.h"
#include "stats/KVRStats.h"

namespace {

constexpr std::string_view kCommand = "scan";

struct ScanRequest {
    std::string folder;
    int prior = 2;  // full load
    int stats = 1;
    OutputOptions out;  // --format, --output, --quiet
    int depth = 1;
    int width = 1280;  // the treemap's picture (--size, svg only)
    int height = 800;
    bool save = false;
    bool permanent = false;
    int level = 2;
};

// "1920x1080": two whole numbers joined by "x", each within the picture limits.
bool ParsePictureSize(const std::string& text, int& width, int& height) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    auto w = ParseWholeNumber(text.substr(0, cross), 16, 16384);
    auto h = ParseWholeNumber(text.substr(cross + 1), 16, 16384);
    if (!w || !h) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// Fills request from the arguments; answers the usage problem, empty when there is none.
std::string ReadRequest(const Arguments& args, ScanRequest& request) {
    if (args.Positionals().size() != 1) return "scan needs exactly one FOLDER";
    if (std::string problem = EmptyPathProblem(args.Positionals(), "FOLDER"); !problem.empty()) return problem;
    request.folder = AbsolutePath(args.Positionals()[0]);
    if (args.Has("mode")) {
        auto mode = CheckChoice(args.Value("mode"), {"full", "background"});
        if (!mode) return "--mode must be 'full' or 'background'";
        request.prior = *mode == "full" ? 2 : 0;
    }
    if (args.Has("stats")) {
        auto stats = ParseWholeNumber(args.Value("stats"), 0, 2);
        if (!stats) return "--stats must be 0, 1 or 2";
        request.stats = static_cast<int>(*stats);
    }
    if (std::string problem = ReadOutputOptions(args, {"text", "json", "html", "svg"}, request.out);
        !problem.empty())
        return problem;
    // A terminal shows the top of the tree; a machine-readable report and a picture hold all
    // of it.
    request.depth = request.out.format == "json" || request.out.format == "svg" ? -1 : 1;
    if (args.Has("depth")) {
        auto depth = ParseWholeNumber(args.Value("depth"), 0, INT_MAX);
        if (!depth) return "--depth must be a whole number from 0 to " + std::to_string(INT_MAX);
        request.depth = static_cast<int>(*depth);
    }
    if (args.Has("size")) {
        if (request.out.format != "svg") return "--size sets the picture of --format=svg";
        if (!ParsePictureSize(args.Value("size"), request.width, request.height))
            return "--size must be WIDTHxHEIGHT, each from 16 to 16384 pixels";
    }
    request.save = args.Has("save");
    if (request.save) {
        auto type = CheckChoice(args.Value("save"), {"", "temporary", "permanent"});
        if (!type) return "--save takes 'temporary' or 'permanent'";
        request.permanent = *type == "permanent";
    }
    request.level = std::clamp(GlobalSettings().GetInt("history.level", 2), 0, 2);
    if (args.Has("level")) {
        if (!request.save) return "--level sets the level of a saved snapshot: use it with --save";
        auto level = ParseWholeNumber(args.Value("level"), 0, 2);
        if (!level) return "--level must be 0, 1 or 2";
        request.level = static_cast<int>(*level);
    }
    return {};
}

// Whether the build's automatic save to history reported success.
bool AutomaticSaveSucceeded(NotifyQueue& notifications) {
    bool saved = false;
    notifications.Drain([&](const Notification& notification) {
        if (notification.code == notify::kReportSaved) saved = true;
    });
    return saved;
}

std::string Render(const ScanRequest& request, const ScanResult& result) {
    if (request.out.format == "json") return ScanJson(result);
    if (request.out.format == "html") return ScanHtml(result);
    if (request.out.format == "svg") return ScanSvg(result, request.width, request.height);
    return ScanText(result);
}

}  // namespace

int RunScan(const Arguments& args, const CliContext& context) {
    ScanRequest request;
    if (std::string problem = ReadRequest(args, request); !problem.empty()) return BadUsage(kCommand, problem);
    if (std::string problem = FolderProblem(request.folder); !problem.empty())
        return Fail("cannot scan " + request.folder + ": " + problem);
    if (std::string problem = OutputFailure(request.out.output); !problem.empty()) return Fail(problem);
    if (request.save && context.historyRoot.empty())
        return Fail("cannot save: no application data folder (neither XDG_DATA_HOME nor HOME is set)");

    // The receivers outlive the report: it still posts when it is destroyed.
    NotifyQueue notifications;
    TerminalProgress progress(TerminalProgress::Wanted(request.out.quiet));
    KVRProject report(nullptr, context.historyRoot);
    report.SetNotifyChannel(&notifications);
    report.SetProgressDisplay(&progress);

    DProps& props = report.Props();
    props.Put("path", request.folder);
    props.PutLong("stats", request.stats);
    props.PutLong("prior", request.prior);
    props.PutLong("track", 0);
    // Only a temporary save goes the way of the program's automatic saving; anything else
    // must not touch the history.
    const bool automaticSave = request.save && !request.permanent;
    props.PutLong("temp", automaticSave ? 0 : 1);
    HistoryPolicy policy = HistoryPolicy::FromSettings(GlobalSettings());
    policy.automaticSaving = automaticSave;
    policy.level = request.level;
    report.SetHistoryPolicy(policy);
    // The progress runs against the file count of the folder's last scan, as in the program.
    const FolderOptionsFile folderOptions(context.dataFolder);
    DProps remembered;
    if (folderOptions.Lookup(report.Signature(), remembered) && remembered.GetInt64("files", 0) > 0) {
        report.FolderOptions().CopyFrom(&remembered);
        props.PutInt64("range", std::llround(static_cast<double>(remembered.GetInt64("files")) * 1.05));
    } else {
        props.Put("marquee", "1");
    }

    if (!report.Build(true)) return Fail("cannot scan " + request.folder);
    WaitForBuild(report);
    progress.Clear();
    DItem* root = report.Root();
    if (!root) return Fail("cannot scan " + request.folder);
    if (const std::string error = ItemError(*root); !error.empty())
        return Fail("cannot scan " + request.folder + ": " + error);

    const bool complete = props.GetInt("status", 0) == 1;
    std::string saveProblem;
    if (request.save) {
        bool saved = false;
        if (request.permanent && complete) {
            report.History().WaitUntilIdle();
            saved = report.History().SaveReport(SnapshotSource{root, &props}, 1, request.level, false);
        } else if (automaticSave) {
            saved = AutomaticSaveSucceeded(notifications);
        }
        if (!saved) saveProblem = "the snapshot of " + request.folder + " could not be saved to its history";
        else saveProblem = folderOptions.Remember(props, report.ScannedFiles(), report.ScannedBytes());
    }

    ScanResult result;
    // A folder named through a link is reported as the folder it leads to.
    result.path = props.GetString("path", request.folder);
    result.time = props.GetInt64("time", 0);
    result.status = complete ? 1 : 0;
    result.root = root;
    result.depth = request.depth;
    result.folders = CountFolders(*root);
    result.hasStatistics = request.stats != 0;
    if (result.hasStatistics) {
        result.categories = CategoryTable(report.Statistics(), root);
        result.statistics = &report.Statistics();
    }

    if (request.out.format == "json") {
        // The whole tree can be large: it goes out as it is written.
        OutputStream out;
        std::string problem = out.Open(request.out.output);
        if (problem.empty()) {
            WriteScanJson(result, [&out](std::string_view piece) { out.Write(piece); });
            problem = out.Finish();
        }
        if (!problem.empty())
            return Fail("cannot write " + (request.out.output.empty() ? std::string("the result") : request.out.output) +
                        ": " + problem);
    } else {
        const std::string text = Render(request, result);
        if (std::string problem = WriteFailure(request.out.output, text); !problem.empty()) return Fail(problem);
    }
    if (!saveProblem.empty()) return Fail(saveProblem);
    return exitcode::kDone;
}
