// folvane-scanbench: one report build of a folder, timed, as the report object runs it.
//
//   folvane-scanbench DIR [--mode background|full] [--stats 0|1|2] [--repeat N] [--snapshot FILE]
//
// Prints, per run, the wall time, the totals the report found and the folder items it
// keeps, then what the report holds in memory per folder (items, names, side blocks and
// statistics counters, as the items count them, and the growth of the resident memory
// during the build) and the process's peak resident memory. With --snapshot it also saves
// the report as a level-0 snapshot to FILE (the data file's path; the container gets ".bin")
// and reads the tree back, timing both. Run one mode per process so the peak memory belongs
// to that mode.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/FolderTotals.h"
#include "engine/ReportScan.h"
#include "history/KVRSnapshot.h"
#include "stats/KVRStats.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The resident memory of the process now, in bytes (0 when it cannot be read).
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0;
}

void SaveAndLoad(DItem& tree, const std::string& dataFile) {
    DProps props;
    props.Put("path", tree.props.GetString("path"));
    props.PutInt64("time", 133'000'000'000'000'000);
    props.PutLong("status", 1);
    KVRSnapshot saver;
    auto start = std::chrono::steady_clock::now();
    const bool saved = saver.SaveSnapshot(dataFile, SnapshotSource{&tree, &props}, 0, true);
    const double saveSeconds = Seconds(start);
    if (!saved) {
        std::fprintf(stderr, "folvane-scanbench: cannot save %s\n", dataFile.c_str());
        return;
    }
    KVRSnapshot reader;
    reader.Describe(dataFile + ".bin");
    start = std::chrono::steady_clock::now();
    const bool compared = reader.LoadForComparison(dataFile + ".bin");
    const double compareSeconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    const bool read = reader.OpenSnapshot(false);
    const double readSeconds = Seconds(start);
    std::printf("snapshot level 0: saved %.3f s (%lld bytes), loaded for comparison %.3f s%s, tree read %.3f s%s\n",
                saveSeconds, static_cast<long long>(saver.Props().GetInt64("file.size")), compareSeconds,
                compared ? "" : " (failed)", readSeconds, read ? "" : " (failed)");
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, snapshot;
    int prior = 2;
    int stats = 1;
    int repeat = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mode" && i + 1 < argc) prior = std::string(argv[++i]) == "background" ? 0 : 2;
        else if (arg == "--stats" && i + 1 < argc) stats = std::atoi(argv[++i]);
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::atoi(argv[++i]);
        else if (arg == "--snapshot" && i + 1 < argc) snapshot = argv[++i];
        else if (root.empty()) root = arg;
    }
    if (root.empty()) {
        std::fprintf(stderr,
                     "usage: folvane-scanbench DIR [--mode background|full] [--stats 0|1|2] [--repeat N] "
                     "[--snapshot FILE]\n");
        return 2;
    }
    for (int run = 0; run < repeat; ++run) {
        KVRStats reportStats;
        if (stats) {
            reportStats.BuildCategories(stats == 2);
            reportStats.PrepareRanges();
        }
        ScanCounters progress;
        const double residentBefore = ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<DItem> tree = ScanReportTree({root, "", stats, prior}, &progress, stats ? &reportStats : nullptr);
        const double seconds = Seconds(start);
        const double residentGrowth = ResidentBytes() - residentBefore;
        if (!tree) {
            std::fprintf(stderr, "folvane-scanbench: %s is not a folder\n", root.c_str());
            return 1;
        }
        int folderItems = 0, pseudoItems = 0;
        double itemBytes = 0, counterBytes = 0;
        tree->Walk([&](DItem* item) {
            ++(IsPseudoItem(*item) ? pseudoItems : folderItems);
            itemBytes += static_cast<double>(item->MemoryBytes());
            if (const DStatsRec* counters = item->Counters()) counterBytes += static_cast<double>(counters->MemoryBytes());
        });
        std::printf("%s stats %d: %.3f s  folders %lld files %lld bytes %llu  items %d (+%d pseudo)\n",
                    prior == 0 ? "background" : "full load", stats, seconds,
                    static_cast<long long>(progress.Folders()), static_cast<long long>(tree->Totals().Files()),
                    static_cast<unsigned long long>(tree->Totals().size), folderItems, pseudoItems);
        std::printf("per folder: %.0f bytes in items (of which %.0f counters); resident growth %.0f bytes\n",
                    itemBytes / folderItems, counterBytes / folderItems, residentGrowth / folderItems);
        if (!snapshot.empty() && run + 1 == repeat) SaveAndLoad(*tree, snapshot);
        // After the last run the process ends: the system takes the memory back at once, as
        // a command-line scan does, instead of freeing the tree item by item.
        if (run + 1 == repeat) (void)tree.release();
    }
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
