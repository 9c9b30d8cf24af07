// The duplicates dialog's lists with 100,000 groups (about 250,000 files in 25,000 folders),
// on the offscreen platform. What runs off the interface thread after a search: copying the
// results into the dialog's own model, filling the group list's row store, and ordering it
// by each of its five columns with typed keys. Beside it, what stays on the interface
// thread: handing the rows to the list and the folders to the tree, and sorting the tree.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dups/T4REC.h"
#include "ui/lists/DCListData.h"
#include "ui/lists/DCTree.h"
#include "views/dups/DupsResultModel.h"
#include "views/dups/DupsTexts.h"
#include "views/dups/WinDUPListDups.h"
#include "views/dups/WinDUPTreeDirs.h"

namespace {

constexpr int kGroups = 100000;
constexpr int kFolders = 25000;

// Engine-shaped results: folder records under one root, file records with entries, the
// groups and the folder entries over them.
struct Results {
    std::vector<std::unique_ptr<T4REC>> folders;
    std::vector<std::unique_ptr<T4REC>> files;
    std::vector<std::unique_ptr<T4GROUP>> groups;
    std::vector<std::unique_ptr<T4GROUP>> folderEntries;
    std::vector<const T4GROUP*> groupList;
    std::vector<const T4GROUP*> folderList;

    Results() {
        std::mt19937 random(11);
        static const char* kWords[] = {"report", "photo", "backup", "invoice", "draft", "scan", "song", "notes"};
        static const char* kExtensions[] = {"dat", "jpg", "pdf", "mp3", "txt", "png"};
        auto root = std::make_unique<T4REC>();
        root->name = "/home/someone/archive";
        folders.push_back(std::move(root));
        for (int i = 0; i < kFolders; ++i) {
            auto folder = std::make_unique<T4REC>();
            folder->parent = folders[static_cast<std::size_t>(random() % folders.size())].get();
            folder->name = std::string(kWords[random() % 8]) + "-" + std::to_string(i);
            folders.push_back(std::move(folder));
        }
        std::vector<T4GROUP*> entryOf(folders.size(), nullptr);
        for (int g = 0; g < kGroups; ++g) {
            auto group = std::make_unique<T4GROUP>();
            group->id = g + 1;
            const std::string extension = kExtensions[random() % 6];
            const std::uint64_t size = 1000 + random() % 50000000;
            const int copies = 2 + static_cast<int>(random() % 3);
            for (int c = 0; c < copies; ++c) {
                auto file = std::make_unique<T4REC>();
                const std::size_t folderIndex = 1 + random() % kFolders;
                file->parent = folders[folderIndex].get();
                file->name = std::string(kWords[random() % 8]) + "-" + std::to_string(random() % 1000000) + "." + extension;
                file->entry = std::make_unique<EntryRecord>();
                file->entry->size = size;
                file->entry->extension = extension;
                file->group = group.get();
                if (c == 0) {
                    group->name = file->name;
                    group->secondText = extension;
                }
                group->count++;
                group->size += static_cast<std::int64_t>(size);
                group->files.push_back(file.get());
                T4GROUP*& entry = entryOf[folderIndex];
                if (!entry) {
                    folderEntries.push_back(std::make_unique<T4GROUP>());
                    entry = folderEntries.back().get();
                    entry->folder = file->parent;
                    entry->name = RecordPath(*file->parent);
                }
                entry->count++;
                entry->size += static_cast<std::int64_t>(size);
                entry->files.push_back(file.get());
                files.push_back(std::move(file));
            }
            groups.push_back(std::move(group));
        }
        for (const auto& group : groups) groupList.push_back(group.get());
        for (const auto& entry : folderEntries) folderList.push_back(entry.get());
    }
};

const Results& SharedResults() {
    static const Results results;
    return results;
}

dupsui::Texts& Texts() {
    static dupsui::Texts texts;
    return texts;
}

// The window the lists live in; released by main before the application object goes.
std::unique_ptr<QWidget>& WindowSlot() {
    static std::unique_ptr<QWidget> window;
    return window;
}

QWidget& Window() {
    std::unique_ptr<QWidget>& window = WindowSlot();
    if (!window) {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
    }
    return *window;
}

void BM_ModelFromResults(benchmark::State& state) {
    const Results& results = SharedResults();
    for (auto _ : state) {
        auto model = DupsResultModel::FromLists(results.groupList, results.folderList);
        benchmark::DoNotOptimize(model);
    }
    state.counters["groups"] = kGroups;
    state.counters["files"] = static_cast<double>(results.files.size());
}
BENCHMARK(BM_ModelFromResults)->Unit(benchmark::kMillisecond);

// What a search hands off the interface thread: the copy, the row store, and the order of
// the column the list shows (the group number at first).
void BM_ResultsOffInterfaceThread(benchmark::State& state) {
    const Results& results = SharedResults();
    WinDUPListDups list(Texts(), &Window());
    for (auto _ : state) {
        auto model = DupsResultModel::FromLists(results.groupList, results.folderList);
        std::unique_ptr<DCListData> store = list.MakeStore(*model);
        store->SetSortState(1);
        store->Sort();
        benchmark::DoNotOptimize(store);
    }
    state.counters["groups"] = kGroups;
}
BENCHMARK(BM_ResultsOffInterfaceThread)->Unit(benchmark::kMillisecond);

// One header click: 100,000 rows ordered by one column (1 number, 2 name, 3 files, 4 size,
// 5 type) on the store's thread.
void BM_GroupListSortColumn(benchmark::State& state) {
    const Results& results = SharedResults();
    auto model = DupsResultModel::FromLists(results.groupList, results.folderList);
    WinDUPListDups list(Texts(), &Window());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DCListData> store = list.MakeStore(*model);
        store->SetSortState(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        store->Sort();
        benchmark::DoNotOptimize(store);
    }
}
BENCHMARK(BM_GroupListSortColumn)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// On the interface thread: the list takes the rows (its store orders the first column on
// its own thread meanwhile) and the tree takes one row per folder.
void BM_InterfaceThreadHandOver(benchmark::State& state) {
    const Results& results = SharedResults();
    auto model = DupsResultModel::FromLists(results.groupList, results.folderList);
    WinDUPListDups list(Texts(), &Window());
    WinDUPTreeDirs tree(Texts(), &Window());
    list.resize(600, 400);
    tree.resize(600, 400);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DCListData> store = list.MakeStore(*model);
        state.ResumeTiming();
        list.SetRows(model.get(), std::move(store));
        tree.SetModel(model.get());
        QApplication::processEvents();
    }
    list.SetRows(nullptr, nullptr);
    tree.SetModel(nullptr);
    state.counters["folders"] = model->FolderCount();
}
BENCHMARK(BM_InterfaceThreadHandOver)->Unit(benchmark::kMillisecond);

// A click on the tree's size column: 25,000 folder rows ordered on the interface thread.
void BM_TreeSortBySize(benchmark::State& state) {
    const Results& results = SharedResults();
    auto model = DupsResultModel::FromLists(results.groupList, results.folderList);
    WinDUPTreeDirs tree(Texts(), &Window());
    tree.resize(600, 400);
    tree.SetModel(model.get());
    DProps click;
    click.PutLong("column", 3);
    for (auto _ : state) {
        tree.OnCommand("sort.by", &click);
        tree.Tree().SortTree(nullptr, false);
    }
    tree.SetModel(nullptr);
}
BENCHMARK(BM_TreeSortBySize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    WindowSlot().reset();
    benchmark::Shutdown();
    return 0;
}
