// The treemap view of a report of 300,000 folders on the offscreen platform at 1920x1080:
// what a person waits for when the map is shown or resized, the layout and the painting of
// every tile into the view's picture together.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "TreemapBenchReport.h"
#include "views/treemap/TreemapWidget.h"

namespace {

void BM_LayoutAndPaintFullHd(benchmark::State& state) {
    const DItem& root = treemapbench::Report();
    TreemapWidget map;
    map.resize(1920, 1080);
    for (auto _ : state) {
        map.SetContent(&root, nullptr, {});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayoutAndPaintFullHd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
