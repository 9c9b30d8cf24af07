// The diagrams' ring charts with big contents, on the offscreen platform, in a window of
// full-HD size: the folder rings of a folder with 10,000 subfolders (two levels below it),
// and the file type rings of a report of 300,000 folders. Each is measured building (the
// items and their labels) and painting (the first paint, which draws the rings image and
// places the labels, and a repaint from that image). The chart's memory is its rings image:
// the window's size, whatever the number of items.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/FileTime.h"
#include "model/DItem.h"
#include "stats/KVRStats.h"
#include "stats/TimeRanges.h"
#include "ui/charts/DCCPie.h"
#include "views/diagrams/DiagramBuilder.h"

namespace {

// The chart's window, its rings image and the benchmark's own paint target all use this size; the
// target alone is 1600 × 960 × 4 bytes = 6,144,000 bytes, about 5.9 MB.
constexpr int kWidth = 1600;
constexpr int kHeight = 960;
// WideFolder gives each of these folders three parts with one deep folder each, so the tree holds
// 10,000 + 30,000 + 30,000 = 70,000 items below the root.
constexpr int kSubfolders = 10000;
constexpr int kReportFolders = 300000;

// The name is the text after the last '/', so "/data/folder7/part2" gives "part2"; a path without
// '/' makes rfind return npos, npos + 1 wraps to 0, and the whole path becomes the name.
DItem* AddFolder(DItem* parent, const std::string& path, std::uint64_t size, std::int64_t files) {
    DItem* item = DItem::Create(parent, path.substr(path.rfind('/') + 1));
    EntryRecord& record = item->EnsureRecord();
    record.type = kEntryFolder;
    record.size = size;
    record.SetFiles(files);
    item->props.Put("path", path);
    item->props.Put("name", item->name);
    return item;
}

// Adds child sizes up into their folders.
std::uint64_t SumSizes(DItem* folder) {
    // A folder without children keeps the size it was made with; a folder with children has its
    // size and file count replaced by the sums over its children.
    if (!folder->FirstChild()) return folder->Record()->size;
    std::uint64_t total = 0;
    std::int64_t files = 0;
    for (DItem* child = folder->FirstChild(); child; child = child->Next()) {
        total += SumSizes(child);
        files += child->Record()->Files();
    }
    folder->Record()->size = total;
    folder->Record()->SetFiles(files);
    return total;
}

// A folder of 10,000 subfolders of very different sizes, each with a few of its own.
std::unique_ptr<DItem> WideFolder() {
    // The fixed seed builds the same tree on every run. A lognormal of 14 and 3 has a median of
    // e^14, about 1.2 million bytes, but spreads over many orders of magnitude.
    std::mt19937 random(11);
    std::lognormal_distribution<double> size(14.0, 3.0);
    // The root gets no size of its own here; SumSizes fills it in from all 10,000 subfolders.
    auto root = std::make_unique<DItem>("/.");
    root->EnsureRecord().type = kEntryFolder;
    root->props.Put("path", "/data");
    for (int i = 0; i < kSubfolders; ++i) {
        DItem* folder = AddFolder(root.get(), "/data/folder" + std::to_string(i), 0, 0);
        for (int j = 0; j < 3; ++j) {
            DItem* sub = AddFolder(folder, folder->props.GetString("path") + "/part" + std::to_string(j),
                                   static_cast<std::uint64_t>(size(random)), 10);
            AddFolder(sub, sub->props.GetString("path") + "/deep", static_cast<std::uint64_t>(size(random)), 5);
        }
    }
    SumSizes(root.get());
    return root;
}

// The most segments the rings can take: 190 subfolders just above the smallest share shown,
// each split in two, twice.
std::unique_ptr<DItem> DenseFolder() {
    // 190 × 2 × 2 = 760 leaves of 1,000 bytes make 760,000 bytes, so each top folder holds 4,000
    // bytes, 1/190 or about 0.53 % of the whole.
    auto root = std::make_unique<DItem>("/.");
    root->EnsureRecord().type = kEntryFolder;
    root->props.Put("path", "/data");
    for (int i = 0; i < 190; ++i) {
        DItem* folder = AddFolder(root.get(), "/data/folder" + std::to_string(i), 0, 0);
        for (int j = 0; j < 2; ++j) {
            DItem* sub = AddFolder(folder, folder->props.GetString("path") + "/part" + std::to_string(j), 0, 0);
            for (int k = 0; k < 2; ++k) AddFolder(sub, sub->props.GetString("path") + "/leaf" + std::to_string(k), 1000, 1);
        }
    }
    SumSizes(root.get());
    return root;
}

// Holds the window the pie is hosted in, the pie itself, and the image that Paint draws into; the
// settings are put before HostWindow.
struct Chart {
    QWidget window;
    DCCPie pie;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
    Chart() {
        window.resize(kWidth, kHeight);
        pie.Settings().Put("color.back", "#FAFAFF");
        pie.Settings().Put("font.label", "text.1b");
        pie.HostWindow(&window, "bench", QRect(0, 0, kWidth, kHeight), nullptr);
    }
    int Build(int type, const DItem* folder, KVRStats* stats) {
        // Clearing first makes every Build start from an empty chart, so repeated calls measure
        // the same work. The builder's result is reported as the "items" counter.
        pie.Clear();
        DiagramRequest request;
        request.type = type;
        request.labelMode = diagram::kMoreLabels;
        request.folder = folder;
        request.stats = stats;
        request.chartWidth = kWidth;
        request.chartHeight = kHeight;
        return DiagramBuilder(pie).Build(request);
    }
    void Paint() {
        // The painter ends when it goes out of scope at the end of Paint, so every call draws into
        // the same image.
        QPainter painter(&image);
        pie.Draw(painter);
    }
};

void ReportChart(benchmark::State& state, const Chart& chart, int items) {
    state.counters["items"] = items;
    // Labels is called on a non-const pie, hence the const_cast; the image size in bytes is
    // divided by 1024 × 1024 to give MB.
    state.counters["labels"] = const_cast<Chart&>(chart).pie.Labels().Count();
    state.counters["image.MB"] = static_cast<double>(chart.pie.RingImageBytes()) / (1024.0 * 1024.0);
}

void BM_SubfolderRingsBuild(benchmark::State& state) {
    const std::unique_ptr<DItem> root = WideFolder();
    Chart chart;
    int items = 0;
    for (auto _ : state) items = chart.Build(diagram::kSubfolders, root.get(), nullptr);
    // One paint after the timed builds, so the labels and the rings image exist when the counters
    // are read.
    chart.Paint();
    ReportChart(state, chart, items);
}
BENCHMARK(BM_SubfolderRingsBuild)->Unit(benchmark::kMillisecond);

void BM_SubfolderRingsFirstPaint(benchmark::State& state) {
    const std::unique_ptr<DItem> root = WideFolder();
    Chart chart;
    int items = 0;
    for (auto _ : state) {
        // The build is left out of the timing, so each iteration times only the first paint after
        // a fresh build.
        state.PauseTiming();
        items = chart.Build(diagram::kSubfolders, root.get(), nullptr);
        state.ResumeTiming();
        chart.Paint();
    }
    ReportChart(state, chart, items);
}
BENCHMARK(BM_SubfolderRingsFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SubfolderRingsRepaint(benchmark::State& state) {
    const std::unique_ptr<DItem> root = WideFolder();
    Chart chart;
    // Build and first paint happen once before the loop; the loop times repaints only.
    const int items = chart.Build(diagram::kSubfolders, root.get(), nullptr);
    chart.Paint();
    for (auto _ : state) chart.Paint();
    ReportChart(state, chart, items);
}
BENCHMARK(BM_SubfolderRingsRepaint)->Unit(benchmark::kMillisecond);

void BM_DenseRingsBuildAndFirstPaint(benchmark::State& state) {
    const std::unique_ptr<DItem> root = DenseFolder();
    Chart chart;
    int items = 0;
    for (auto _ : state) {
        // Build and first paint are timed together here, unlike the subfolder benchmarks.
        items = chart.Build(diagram::kSubfolders, root.get(), nullptr);
        chart.Paint();
    }
    ReportChart(state, chart, items);
}
BENCHMARK(BM_DenseRingsBuildAndFirstPaint)->Unit(benchmark::kMillisecond);

// A report of 300,000 folders (300 top folders of 1,000), each with three counted files.
struct BigReport {
    std::unique_ptr<DItem> root = std::make_unique<DItem>("/.");
    KVRStats stats;
    BigReport() {
        // Categories and ranges are prepared before any file is scanned into the statistics.
        stats.BuildCategories(false);
        stats.PrepareRanges();
        root->EnsureRecord().type = kEntryFolder;
        root->props.Put("path", "/data");
        static const char* kExtensions[] = {"jpg", "txt", "zip", "cpp", "mp4", "log", "png", "pdf", "", "dll"};
        std::mt19937 random(5);
        std::lognormal_distribution<double> size(10.0, 2.5);
        const FileTime now = CurrentLocalFileTime();
        int made = 0;
        // Each top folder counts as one made folder and gets up to 999 children, so every top
        // stands for 1,000 folders and 300 tops reach 300,000; the inner test stops the last top
        // early if needed.
        for (int top = 0; made < kReportFolders; ++top) {
            DItem* parent = AddFolder(root.get(), "/data/top" + std::to_string(top), 0, 0);
            ++made;
            for (int i = 0; i < 999 && made < kReportFolders; ++i, ++made) {
                const std::string path = parent->props.GetString("path") + "/f" + std::to_string(i);
                DItem* folder = AddFolder(parent, path, 0, 3);
                std::uint64_t total = 0;
                for (int f = 0; f < 3; ++f) {
                    EntryRecord file;
                    // random() % 10 picks one of the ten extensions, the empty one included.
                    file.extension = kExtensions[random() % 10];
                    file.name = "file" + std::to_string(f) + "." + file.extension;
                    file.type = kEntryFile;
                    file.size = static_cast<std::uint64_t>(size(random));
                    // Modification times fall up to 999 days before the current local time.
                    file.modified = now - static_cast<FileTime>(random() % 1000) * kTicksPerDay;
                    stats.ScanItem(folder, file, path);
                    total += file.size;
                }
                // A folder's size is the sum of its three files; SumSizes then adds these up into
                // the top folders and the root.
                folder->Record()->size = total;
            }
        }
        SumSizes(root.get());
        // Merging runs only after every size is summed.
        stats.MergeSubfolders(root.get(), true);
    }
};

BigReport& Report() {
    // A function-local static is built once, on the first call, and shared by both file type
    // benchmarks; each calls it before its timed loop.
    static BigReport report;
    return report;
}

// What the view does for a new current folder: a fresh copy of the statistics, the
// values of the folder, the rings.
void BM_TypeRingsBuild(benchmark::State& state) {
    BigReport& report = Report();
    Chart chart;
    int items = 0;
    for (auto _ : state) {
        // A fresh copy in every iteration, as the view makes for a new current folder, so no
        // iteration sees values filled in by a previous one.
        KVRStats copy;
        copy.CloneStatistics(&report.stats);
        copy.FillValues(report.root.get());
        items = chart.Build(diagram::kFileTypes, report.root.get(), &copy);
    }
    chart.Paint();
    ReportChart(state, chart, items);
    state.counters["folders"] = kReportFolders;
}
BENCHMARK(BM_TypeRingsBuild)->Unit(benchmark::kMillisecond);

void BM_TypeRingsFirstPaint(benchmark::State& state) {
    BigReport& report = Report();
    // Here the copy and its values are made once, outside the loop, since only painting is
    // measured.
    KVRStats copy;
    copy.CloneStatistics(&report.stats);
    copy.FillValues(report.root.get());
    Chart chart;
    int items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        items = chart.Build(diagram::kFileTypes, report.root.get(), &copy);
        state.ResumeTiming();
        chart.Paint();
    }
    ReportChart(state, chart, items);
}
BENCHMARK(BM_TypeRingsFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform must be set before QApplication is created; the widgets need the application
    // object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize takes the benchmark's own options out of argv; anything left over ends the run
    // with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
