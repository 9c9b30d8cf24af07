// The treemap of a report of 300,000 folders (a tree made in memory, sizes spread over six
// decades, every folder with own files): the layout at 1920x1080 and the SVG document with
// its tile cap. treemap_paint_bench measures the widget: layout and painting together.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "TreemapBenchReport.h"
#include "ui/treemap/TreemapLayout.h"
#include "ui/treemap/TreemapSvg.h"

namespace {

using treemapbench::Report;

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
