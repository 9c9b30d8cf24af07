// folvane-scanbench: one report build of a folder, timed, as the report object runs it.
//
//   folvane-scanbench DIR [--mode background|full] [--stats 0|1|2] [--repeat N]
//
// Prints, per run, the wall time, the totals the report found and the folder items it
// keeps, then the process's peak resident memory. Run one mode per process so the peak
// memory belongs to that mode.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/FolderTotals.h"
#include "engine/ReportScan.h"
#include "stats/KVRStats.h"

int main(int argc, char** argv) {
    std::string root;
    int prior = 2;
    int stats = 1;
    int repeat = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mode" && i + 1 < argc) prior = std::string(argv[++i]) == "background" ? 0 : 2;
        else if (arg == "--stats" && i + 1 < argc) stats = std::atoi(argv[++i]);
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::atoi(argv[++i]);
        else if (root.empty()) root = arg;
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: folvane-scanbench DIR [--mode background|full] [--stats 0|1|2] [--repeat N]\n");
        return 2;
    }
    for (int run = 0; run < repeat; ++run) {
        KVRStats reportStats;
        if (stats) {
            reportStats.BuildCategories(stats == 2);
            reportStats.PrepareRanges();
        }
        ScanCounters progress;
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<DItem> tree = ScanReportTree({root, "", stats, prior}, &progress, stats ? &reportStats : nullptr);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!tree) {
            std::fprintf(stderr, "folvane-scanbench: %s is not a folder\n", root.c_str());
            return 1;
        }
        int folderItems = 0, pseudoItems = 0;
        tree->Walk([&](DItem* item) { ++(IsPseudoItem(*item) ? pseudoItems : folderItems); });
        std::printf("%s stats %d: %.3f s  folders %lld files %lld bytes %llu  items %d (+%d pseudo)\n",
                    prior == 0 ? "background" : "full load", stats, seconds,
                    static_cast<long long>(progress.Folders()), static_cast<long long>(tree->Record()->Files()),
                    static_cast<unsigned long long>(tree->Record()->size), folderItems, pseudoItems);
        // After the last run the process ends: the system takes the memory back at once, as
        // a command-line scan does, instead of freeing the tree item by item.
        if (run + 1 == repeat) (void)tree.release();
    }
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
