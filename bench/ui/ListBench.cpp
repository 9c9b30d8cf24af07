// The list and tree controls with big contents, on the offscreen platform: a list of a
// million owner-data rows (first paint, a page of scrolling, selecting all, sorting a text
// and a number column through DCListData), and a tree node with 100,000 children (expanding
// it, sorting them). Sorting runs on the store's own thread with typed keys; the named
// "sort" command is measured on smaller sets beside it, to show what the keys save.
#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ui/lists/DCList.h"
#include "ui/lists/DCListData.h"
#include "ui/lists/DCListView.h"
#include "ui/lists/DCTree.h"
#include "ui/lists/DCTreeView.h"

namespace {

// Used both as the big list's row count and as the number of records each sort of the store
// orders.
constexpr int kListRows = 1000000;
constexpr int kTreeChildren = 100000;

// The row payload for the store and the tree: its name and size are the only fields that the sort
// command and the typed keys read.
struct FileRecord : DCItemData {
    std::string name;
    std::int64_t size = 0;
};

// Names like a download folder's, in random order; sizes spread over six decades.
std::vector<std::unique_ptr<FileRecord>> MakeRecords(int count) {
    // A fixed seed, so every call with the same count yields the same records in the same order,
    // and keyed and command sorts see identical data.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(0, 9999999);
    std::uniform_int_distribution<int> decade(0, 6);
    static const char* kWords[] = {"report", "photo", "backup", "invoice", "draft", "scan", "song", "notes"};
    std::vector<std::unique_ptr<FileRecord>> records;
    records.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<FileRecord>();
        // One of eight words, a dash, a number up to 9,999,999 and ".dat", so names repeat their
        // word often and differ mostly in the digits.
        record->name = std::string(kWords[random() % 8]) + "-" + std::to_string(number(random)) + ".dat";
        std::int64_t scale = 1;
        for (int d = decade(random); d > 0; --d) scale *= 10;
        // A value of 0–999 times ten to the power 0–6, so sizes range from 0 to 999,000,000; for
        // example, 42 with decade 3 gives 42,000.
        record->size = static_cast<std::int64_t>(random() % 1000) * scale;
        records.push_back(std::move(record));
    }
    return records;
}

// A view's answers: cell texts for the rows on screen, typed keys or the "sort" command
// (the store's "comes first" convention for DCListData, the signed one for the tree).
class BenchOwner : public DPropsCommand, public IDCSortKeys {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command == "item.data") {
            const int index = props->GetInt("index", 0);
            // Cell texts come from the row index alone, not from any record: index 1000 shows
            // "report-1000.dat" and "23 KB", since 1000 % 977 is 23.
            props->Put("0", "report-" + std::to_string(index) + ".dat");
            props->Put("1", std::to_string(index % 977) + " KB");
            return 1;
        }
        if (command == "item.expand") {
            auto* item = static_cast<DCTreeItem>(props->GetPointer("item"));
            // Inserts every record of the shared vector under the item being expanded; tree and
            // children must be set beforehand, as BigTree does.
            for (auto& record : *children) tree->InsertItem(item, record->name, record.get());
            return 1;
        }
        if (command == "sort") {
            auto* a = static_cast<FileRecord*>(props->GetPointer("data1"));
            auto* b = static_cast<FileRecord*>(props->GetPointer("data2"));
            const int result = a->name.compare(b->name);
            // The store created with the name "bench.data" gets a 1/0 answer whether a comes
            // before b; any other caller gets the signed comparison, reversed when descending is
            // set.
            if (props->GetString("from") == "bench.data") return result < 0;
            return descending ? -result : result;
        }
        return 0;
    }
    bool SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                  std::vector<DCSortKey>& keys) override {
        // Returning false leaves the sort to the "sort" command, which is how the ByCommand
        // benchmarks are measured.
        if (!useKeys) return false;
        // Column 0 or below sorts by name; any other column sorts by size. The number half is 0
        // for names, and the text half is empty for sizes.
        const bool byName = request.column <= 0;
        order.textFirst = byName;
        order.textDescending = descending;
        keys.reserve(rows.size());
        for (void* row : rows) {
            auto* record = static_cast<FileRecord*>(row);
            if (byName) keys.push_back({0, record->name});
            else keys.push_back({record->size, {}});
        }
        return true;
    }

    DCTree* tree = nullptr;
    std::vector<std::unique_ptr<FileRecord>>* children = nullptr;
    bool useKeys = true;
    bool descending = false;
};

// One window for every list and tree in the program, kept in a static and shown again if it is
// hidden.
QWidget& Window() {
    static QWidget window;
    if (!window.isVisible()) {
        window.resize(900, 700);
        window.show();
    }
    return window;
}

std::unique_ptr<DCList> MakeBigList(BenchOwner& owner) {
    auto list = std::make_unique<DCList>();
    list->Settings().PutLong("style", 1875);
    list->Settings().Put("columns", "Name,Location,Size,Files");
    list->Settings().Put("columns.width", "40,60,80px,60px");
    list->HostWindow(&Window(), "bench.list", QRect(0, 0, 880, 680), &owner);
    // The rows are owner data: no record exists for them, and every visible cell is asked for
    // through "item.data".
    list->SetRowCount(kListRows);
    return list;
}

void BM_ListFirstPaint(benchmark::State& state) {
    BenchOwner owner;
    for (auto _ : state) {
        auto list = MakeBigList(owner);
        // Grabbing the viewport forces a real paint; since the list is made inside the loop,
        // creation and hosting are timed too.
        QPixmap shot = list->View()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_ListFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ListScrollPage(benchmark::State& state) {
    BenchOwner owner;
    auto list = MakeBigList(owner);
    QScrollBar* bar = list->View()->verticalScrollBar();
    for (auto _ : state) {
        // The same list advances one page per iteration, so the position keeps growing; at the
        // scroll bar's maximum, Qt clamps the value and the same page is painted again.
        bar->setValue(bar->value() + bar->pageStep());
        QPixmap shot = list->View()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_ListScrollPage)->Unit(benchmark::kMillisecond);

void BM_ListSelectAll(benchmark::State& state) {
    BenchOwner owner;
    auto list = MakeBigList(owner);
    // Clears bit 512 of the style used by MakeBigList, then hosts the list again and resets the
    // row count after the change.
    list->Settings().PutLong("style", 1875 & ~512);
    list->HostWindow(&Window(), "bench.list", QRect(0, 0, 880, 680), &owner);
    list->SetRowCount(kListRows);
    for (auto _ : state) {
        list->SelectAll();
        QPixmap shot = list->View()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
        // Clearing the selection is untimed, so every timed SelectAll starts from an empty
        // selection.
        state.PauseTiming();
        list->ClearSelection();
        state.ResumeTiming();
    }
    state.counters["selected"] = static_cast<double>(kListRows);
}
BENCHMARK(BM_ListSelectAll)->Unit(benchmark::kMillisecond);

// Sorts column (0 names, 1 sizes) of a store of rows records on the store's thread and
// waits for the order, as a view does while the wait cursor shows.
void SortStore(benchmark::State& state, int column, int rows, bool useKeys) {
    BenchOwner owner;
    owner.useKeys = useKeys;
    for (auto _ : state) {
        state.PauseTiming();
        // Building the store and its million records happens with timing paused; only the
        // background sort and the wait are measured.
        DCListData store(&owner, 2, "bench.data");
        store.SetKeySource(&owner);
        for (auto& record : MakeRecords(rows)) store.AddRow(std::move(record));
        // The sort state is the column plus one (1 for names, 2 for sizes), and RowAt below takes
        // the same number.
        store.SetSortState(column + 1);
        state.ResumeTiming();
        store.SortInBackground();
        while (store.IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        benchmark::DoNotOptimize(store.RowAt(0, column + 1));
        state.PauseTiming();
        store.Clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_ListDataSortText(benchmark::State& state) { SortStore(state, 0, kListRows, true); }
void BM_ListDataSortNumber(benchmark::State& state) { SortStore(state, 1, kListRows, true); }
// The command path runs on 100,000 rows rather than a million, taken from the Arg below.
void BM_ListDataSortTextByCommand(benchmark::State& state) { SortStore(state, 0, static_cast<int>(state.range(0)), false); }
BENCHMARK(BM_ListDataSortText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListDataSortNumber)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListDataSortTextByCommand)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Ordering typed keys alone, on the calling thread: the core of every fast sort above.
void BM_OrderKeys(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool byText = state.range(1) != 0;
    std::vector<DCSortKey> keys;
    // Every key carries the size, but only the text runs also carry the name; textFirst then picks
    // which half orders them.
    for (auto& record : MakeRecords(rows)) keys.push_back({record->size, byText ? record->name : std::string()});
    DCSortOrder order;
    order.textFirst = byText;
    std::vector<std::uint32_t> positions;
    for (auto _ : state) {
        OrderByKeys(order, keys, positions);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["rows"] = rows;
}
// Text keys at 100,000 and at a million rows, and number keys at a million.
BENCHMARK(BM_OrderKeys)->Args({100000, 1})->Args({1000000, 1})->Args({1000000, 0})->Unit(benchmark::kMillisecond);

struct BigTree {
    BenchOwner owner;
    // Declared before tree, so the records and the owner outlive the tree that points to them,
    // since members are destroyed in reverse order.
    std::vector<std::unique_ptr<FileRecord>> children = MakeRecords(kTreeChildren);
    FileRecord rootRecord;
    DCTree tree;
    DCTreeItem root = nullptr;

    BigTree() {
        owner.tree = &tree;
        owner.children = &children;
        tree.SetKeySource(&owner);
        tree.Settings().PutLong("style", 79);
        tree.Settings().Put("columns", "Folders,Size,Time");
        tree.Settings().Put("columns.width", "100,80px,90px");
        tree.HostWindow(&Window(), "bench.tree", QRect(0, 0, 880, 680), &owner);
        rootRecord.name = "/.";
        // The root carries rootRecord as its data; its 100,000 children appear only on expansion,
        // through the owner.
        root = tree.InsertItem(nullptr, "/.", &rootRecord, -1, true);
    }
};

void BM_TreeExpand(benchmark::State& state) {
    BigTree big;
    for (auto _ : state) {
        big.tree.ExpandItem(big.root, DCExpand::Expand);
        QPixmap shot = big.tree.View()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
        state.PauseTiming();
        // Collapsing is untimed, so each timed Expand starts from a collapsed root.
        big.tree.ExpandItem(big.root, DCExpand::Collapse);
        state.ResumeTiming();
    }
    state.counters["children"] = kTreeChildren;
}
BENCHMARK(BM_TreeExpand)->Unit(benchmark::kMillisecond);

void TreeSort(benchmark::State& state, bool useKeys) {
    BigTree big;
    big.tree.ExpandItem(big.root, DCExpand::Expand);
    big.owner.useKeys = useKeys;
    for (auto _ : state) {
        // Flipping the direction each iteration makes every sort reverse the previous order
        // instead of re-sorting rows that are already in order; the keys and the command both read
        // this flag.
        big.owner.descending = !big.owner.descending;
        big.tree.SortTree(big.root, false);
        QPixmap shot = big.tree.View()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
    }
    state.counters["children"] = kTreeChildren;
}
void BM_TreeSort(benchmark::State& state) { TreeSort(state, true); }
void BM_TreeSortByCommand(benchmark::State& state) { TreeSort(state, false); }
BENCHMARK(BM_TreeSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeSortByCommand)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication exists, so the widgets render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; anything left over ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
