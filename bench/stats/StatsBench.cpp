// The cost of statistics on the scan's hot path: classifying one file into its folder's
// counters, the memory those counters take per folder, and the per-task and per-view work
// around them (building the tree, merging folders, filtering files).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/FileTime.h"
#include "stats/KVRStats.h"
#include "stats/TimeRanges.h"

namespace {

// Files are grouped into folders of this many consecutive entries in the benchmarks that follow.
constexpr int kFilesPerFolder = 50;

// Extensions in rough proportion to a developer's home folder.
const std::vector<std::pair<std::string, int>> kExtensionWeights = {
    {"txt", 6}, {"jpg", 8}, {"png", 6}, {"cpp", 5}, {"h", 5}, {"py", 4}, {"js", 6}, {"html", 3},
    {"pdf", 2}, {"so", 2},  {"o", 4},   {"json", 5}, {"xml", 3}, {"md", 2}, {"log", 2}, {"gz", 2},
    {"zip", 1}, {"mp3", 2}, {"mp4", 1}, {"", 6},    {"tmp", 1}, {"svg", 2}, {"css", 2}, {"sh", 2},
    {"ttf", 1}, {"ico", 1}, {"docx", 1}, {"xlsx", 1}, {"pyc", 3}, {"rs", 1}, {"go", 1}, {"java", 1},
};

// Answers at once, so the benchmark measures the statistics, not the desktop's database.
class InstantAssociations : public IAssociationSource {
public:
    std::string ApplicationName(std::string_view, std::string_view extension) override {
        // The answer depends only on the extension's length modulo 3: "txt" and the empty
        // extension give "Editor", "h" gives "Viewer", and "js" gives no application.
        return extension.size() % 3 == 0 ? "Editor" : extension.size() % 3 == 1 ? "Viewer" : "";
    }
    std::string DocumentTypeName(std::string_view extension) override { return std::string(extension) + " file"; }
};

std::vector<EntryRecord> MakeFiles(int count) {
    // The fixed seed makes every run and every benchmark build the same files.
    std::mt19937 random(42);
    std::vector<int> weights;
    for (const auto& [extension, weight] : kExtensionWeights) weights.push_back(weight);
    std::discrete_distribution<int> pickExtension(weights.begin(), weights.end());
    std::lognormal_distribution<double> pickSize(9.0, 2.5);  // median about 8 KB, long tail
    const FileTime now = CurrentLocalFileTime();
    // Ages are spread evenly over five years in FileTime ticks; each file's time is the current
    // local time minus its age.
    std::uniform_int_distribution<std::int64_t> pickAge(0, 5 * 365 * kTicksPerDay);
    std::vector<EntryRecord> files;
    files.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        EntryRecord file;
        const std::string& extension = kExtensionWeights[static_cast<size_t>(pickExtension(random))].first;
        // Every 97th name, starting with file 0, gets a "~" prefix; an empty extension gives a
        // name with no dot.
        file.name = (i % 97 == 0 ? "~file" : "file") + std::to_string(i) + (extension.empty() ? "" : "." + extension);
        file.extension = extension;
        file.type = kEntryFile;
        file.size = static_cast<std::uint64_t>(pickSize(random));
        file.modified = now - pickAge(random);
        files.push_back(std::move(file));
    }
    return files;
}

void ClassifyFiles(benchmark::State& state, bool extended) {
    InstantAssociations associations;
    KVRStats stats;
    stats.SetAssociationSource(&associations);
    stats.BuildCategories(extended);
    stats.PrepareRanges();
    const std::vector<EntryRecord> files = MakeFiles(4096);
    std::vector<std::unique_ptr<DItem>> folders;
    // One folder per 50 files plus one for the remainder: 4096 files give 82 folders, and the last
    // index, 4095, maps to folder 81.
    for (size_t i = 0; i < files.size() / kFilesPerFolder + 1; ++i) folders.push_back(std::make_unique<DItem>("f"));
    size_t next = 0;
    for (auto _ : state) {
        // Each iteration classifies the next file in turn, wrapping at 4096, into the folder that
        // holds its group of 50.
        const size_t index = next++ % files.size();
        benchmark::DoNotOptimize(stats.ScanItem(folders[index / kFilesPerFolder].get(), files[index], "/home/user/src"));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ClassifyFileBasic(benchmark::State& state) {
    ClassifyFiles(state, false);
}
BENCHMARK(BM_ClassifyFileBasic);

void BM_ClassifyFileExtended(benchmark::State& state) {
    ClassifyFiles(state, true);
}
BENCHMARK(BM_ClassifyFileExtended);

// Counters of folders holding kFilesPerFolder files each, after the folder's merge.
void BM_CountersPerFolder(benchmark::State& state) {
    // The argument picks the category set, 0 for basic and 1 for extended, as registered by Arg(0)
    // and Arg(1).
    const bool extended = state.range(0) != 0;
    InstantAssociations associations;
    KVRStats stats;
    stats.SetAssociationSource(&associations);
    stats.BuildCategories(extended);
    stats.PrepareRanges();
    // 64 folders of 50 files each, 3200 in all, each folder taking its own slice.
    const std::vector<EntryRecord> files = MakeFiles(kFilesPerFolder * 64);
    double bytes = 0;
    double categories = 0;
    for (auto _ : state) {
        // Reset each iteration, so the counters reported are those of the last iteration's 64
        // folders, averaged per folder.
        bytes = categories = 0;
        for (int f = 0; f < 64; ++f) {
            // A fresh folder each time, so its counters hold only its own 50 files when they are
            // measured.
            DItem folder("f");
            for (int i = 0; i < kFilesPerFolder; ++i) stats.ScanItem(&folder, files[static_cast<size_t>(f * kFilesPerFolder + i)], "/");
            stats.MergeSubfolders(&folder, false);
            const DStatsRec* counters = DStatsRec::Of(&folder);
            bytes += static_cast<double>(counters->MemoryBytes());
            categories += counters->Count();
        }
    }
    state.counters["bytes_per_folder"] = bytes / 64;
    state.counters["categories_per_folder"] = categories / 64;
}
BENCHMARK(BM_CountersPerFolder)->Arg(0)->Arg(1);

// Every scan task builds its own object.
void BM_BuildCategories(benchmark::State& state) {
    const bool extended = state.range(0) != 0;
    for (auto _ : state) {
        KVRStats stats;
        stats.BuildCategories(extended);
        stats.PrepareRanges();
        benchmark::DoNotOptimize(stats.Root());
    }
}
BENCHMARK(BM_BuildCategories)->Arg(0)->Arg(1);

// A scan worker's own copy of its task's statistics.
void BM_CloneStatistics(benchmark::State& state) {
    KVRStats source;
    source.BuildCategories(state.range(0) != 0);
    source.PrepareRanges();
    for (auto _ : state) {
        KVRStats copy;
        copy.CloneStatistics(&source);
        benchmark::DoNotOptimize(copy.Root());
    }
}
BENCHMARK(BM_CloneStatistics)->Arg(0)->Arg(1);

// Adding a subfolder's counters into its parent.
void BM_MergeSubfolder(benchmark::State& state) {
    InstantAssociations associations;
    KVRStats stats;
    stats.SetAssociationSource(&associations);
    stats.BuildCategories(true);
    stats.PrepareRanges();
    const std::vector<EntryRecord> files = MakeFiles(kFilesPerFolder * 2);
    DItem parent("p");
    DItem* child = DItem::Create(&parent, "c");
    // The parent and the child are filled from separate halves of the 100 files before any merge,
    // so only the merge is timed.
    for (int i = 0; i < kFilesPerFolder; ++i) stats.ScanItem(&parent, files[static_cast<size_t>(i)], "/");
    for (int i = kFilesPerFolder; i < 2 * kFilesPerFolder; ++i) stats.ScanItem(child, files[static_cast<size_t>(i)], "/");
    for (auto _ : state) stats.MergeSubfolders(&parent, false);
}
BENCHMARK(BM_MergeSubfolder);

// The file list's test of one file against a category.
void BM_FilterFile(benchmark::State& state) {
    KVRStats stats;
    stats.BuildCategories(false);
    stats.PrepareRanges();
    const std::vector<EntryRecord> files = MakeFiles(1024);
    size_t next = 0;
    // The same category is tested against files in turn, wrapping at 1024; no association source
    // is set here.
    for (auto _ : state) benchmark::DoNotOptimize(stats.FilterFile("images", files[next++ % files.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilterFile);

}  // namespace
