// The treemap of a report of 300,000 folders (a tree made in memory, sizes spread over six
// decades, every folder with own files): the layout at 1920x1080 and the SVG document with
// its tile cap. The widget's paint is measured by the desktop program's view benchmark.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "model/DItem.h"
#include "ui/treemap/TreemapLayout.h"
#include "ui/treemap/TreemapSvg.h"

namespace {

constexpr int kTop = 100;
constexpr int kMiddle = 30;
constexpr int kLeaves = 100;  // 100 × 30 × 100 = 300,000 folders

std::uint64_t AddFolder(DItem* parent, const std::string& name, int level, std::mt19937& random) {
    DItem* folder = DItem::Create(parent, name);
    folder->props.PutString("path", name);
    std::uint64_t total = 0;
    if (level < 2) {
        const int children = level == 0 ? kMiddle : kLeaves;
        // The own files first, as a pseudo item.
        DItem* files = DItem::Create(folder, "** files **");
        EntryRecord& own = files->EnsureRecord();
        own.type = kEntryFilesOf;
        own.size = random() % 10000000;
        total += own.size;
        for (int i = 0; i < children; ++i) total += AddFolder(folder, name + "/" + std::to_string(i), level + 1, random);
    } else {
        std::uint64_t scale = 1;
        for (int d = static_cast<int>(random() % 7); d > 0; --d) scale *= 10;
        total = (random() % 1000) * scale;
    }
    EntryRecord& record = folder->EnsureRecord();
    record.type = kEntryFolder;
    record.size = total;
    return total;
}

std::unique_ptr<DItem> MakeReport() {
    auto root = std::make_unique<DItem>("/.");
    std::mt19937 random(11);
    std::uint64_t total = 0;
    for (int i = 0; i < kTop; ++i) total += AddFolder(root.get(), "/data/" + std::to_string(i), 0, random);
    EntryRecord& record = root->EnsureRecord();
    record.type = kEntryFolder;
    record.size = total;
    return root;
}

const DItem& Report() {
    static std::unique_ptr<DItem> root = MakeReport();
    return *root;
}

void BM_LayoutFullHd(benchmark::State& state) {
    const DItem& root = Report();
    TreemapOptions options;
    options.width = 1920;
    options.height = 1080;
    std::size_t tiles = 0;
    for (auto _ : state) {
        TreemapLayout layout(root, nullptr, options);
        tiles = layout.Tiles().size();
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_LayoutFullHd)->Unit(benchmark::kMillisecond);

void BM_SvgFullHd(benchmark::State& state) {
    const DItem& root = Report();
    TreemapOptions options;
    options.width = 1920;
    options.height = 1080;
    options.maxTiles = kTreemapSvgMaxTiles;
    std::size_t bytes = 0;
    for (auto _ : state) {
        TreemapLayout layout(root, nullptr, options);
        bytes = TreemapSvg(layout, options, "/data").size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SvgFullHd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
