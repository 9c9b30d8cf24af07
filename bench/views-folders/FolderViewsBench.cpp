// folvane-folderviews-bench: the folder tree, the folder list and the file list over a big
// report, on the offscreen platform, timed as a person meets them.
//
//   folvane-folderviews-bench [--folders N] [--crowded K] [--files M] [--seed S] [--keep]
//                             [--tree DIR]
//
// Generates a folder tree of N folders (each new folder below a random earlier one, so the
// depth grows like log N; every other folder holds a file), one "crowded" folder with K
// subfolders holding the biggest files (the tree's biggest branch) and a folder of M files,
// builds a report of it, and measures:
//   - the folder list built for the report (as when switching to it), then ordered by size
//     and by name;
//   - the folder tree rebuilt, and its biggest branch expanded;
//   - the file list of the folder of M files (listed and ordered by name), then ordered by size.
// For each step: the wall time until its result shows and the processor time the program
// spent on it (all threads), and the longest step of the interface thread meanwhile: a 1 ms
// timer's longest gap, as wall time (how long a click would have waited) and as the
// interface thread's own processor time in that gap. On a shared, loaded machine the wall
// figures include the time the threads waited for a processor; the processor figures do
// not.
//
// The tree goes to a new folder below $TMPDIR (or /tmp) and is removed afterwards unless
// --keep is given; --tree measures a tree kept from an earlier run instead. The collation is the environment's (LC_ALL, LC_COLLATE, LANG).
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <fcntl.h>
#include <ftw.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "platform/DesktopShell.h"
#include "report/KVRProject.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/lists/DCTree.h"
#include "views/ViewHost.h"
#include "views/filelist/WinFileList.h"
#include "views/folders/WinDirList.h"
#include "views/folders/WinDirTree.h"

namespace {

struct Options {
    int folders = 300000;
    int crowded = 20000;
    int files = 100000;
    unsigned long long seed = 1;
    bool keep = false;
    std::string tree;  // an earlier run's tree
};

// splitmix64: the same tree on every machine.
class Random {
public:
    explicit Random(unsigned long long seed) : state_(seed) {}
    unsigned long long Next() {
        unsigned long long z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned long long Below(unsigned long long n) { return n == 0 ? 0 : Next() % n; }

private:
    unsigned long long state_;
};

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

bool MakeFile(const std::string& path, long long size, long long seconds) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    struct timespec times[2] {};
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
    ::futimens(fd, times);
    ::close(fd);
    return sized;
}

const char* const kWords[] = {"src", "lib", "doc", "share", "cache", "photos", "backup", "Mail",
                              "build", "node", "Übersicht", "data", "tmp", "Projects", "assets", "locale"};

std::string FolderName(Random& random, int number) {
    return std::string(kWords[random.Below(16)]) + "-" + std::to_string(number);
}

// The tree described above; false when the file system refused.
bool Generate(const std::string& root, const Options& options) {
    Random random(options.seed);
    std::vector<std::string> folders{root};
    folders.reserve(static_cast<std::size_t>(options.folders) + 2);
    const long long now = 1700000000;
    for (int i = 1; i < options.folders; ++i) {
        const std::string& parent = folders[random.Below(folders.size())];
        std::string path = parent + "/" + FolderName(random, i);
        if (!MakeFolder(path)) return false;
        if (random.Below(2) == 0 &&
            !MakeFile(path + "/f" + std::to_string(i) + ".dat", static_cast<long long>(random.Below(1 << 20)),
                      now - static_cast<long long>(random.Below(100000000))))
            return false;
        folders.push_back(std::move(path));
    }
    const std::string crowded = root + "/crowded";
    if (!MakeFolder(crowded)) return false;
    for (int i = 0; i < options.crowded; ++i) {
        const std::string path = crowded + "/" + FolderName(random, i);
        if (!MakeFolder(path) || !MakeFile(path + "/big.bin", 1ll << 30, now)) return false;
    }
    const std::string many = root + "/many-files";
    if (!MakeFolder(many)) return false;
    for (int i = 0; i < options.files; ++i) {
        const std::string name = std::string(kWords[random.Below(16)]) + "-" + std::to_string(random.Below(10000000)) +
                                 (i % 3 == 0 ? ".txt" : ".jpg");
        if (!MakeFile(many + "/" + name, static_cast<long long>(random.Below(1 << 24)), now - i)) return false;
    }
    return true;
}

void RemoveTree(const std::string& root) {
    ::nftw(root.c_str(), [](const char* path, const struct stat*, int type, struct FTW*) {
        return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
    }, 64, FTW_DEPTH | FTW_PHYS);
}

// The program around the views: a current report and nothing that waits for a person.
class BenchShell : public IDesktopShell {
public:
    bool Open(const std::string&, std::string_view, std::string*) override { return true; }
    bool HasDefaultApplication(const std::string&) override { return true; }
    bool MoveToTrash(const std::string&, std::string* error) override {
        if (error) *error = "not in a benchmark";
        return false;
    }
};

class BenchHost : public IViewHost {
public:
    KVRProject* CurrentReport() override { return report; }
    DItem* FolderFilter() const override { return nullptr; }
    bool FilesFilter() const override { return false; }
    bool IsBuilding() const override { return false; }
    bool IsModal() const override { return false; }
    void SendNotify(int, std::int64_t, std::int64_t) override {}
    void PostNotify(int, std::int64_t, std::int64_t) override {}
    void BeginBusy() override {}
    void EndBusy(bool) override {}
    void SetJobStatus(const std::string&, int, int) override {}
    void ShowStatusMessage(const std::string&, int, bool) override {}
    void BeginModal() override {}
    void EndModal() override {}
    IDialogRunner& DialogRunner() override { return runner; }
    int ShowMessage(QWidget*, const DProps&) override { return 0; }
    int FileExistsPrompt(QWidget*, const DProps&) override { return 0; }
    IDesktopShell& Shell() override { return shell; }
    void SelectFile(const std::string& path) override { selected = path; }
    std::string SelectedFile() const override { return selected; }
    void DropPaths(const std::vector<std::string>&) override {}
    std::string StaticFilesText() const override { return "** files **"; }
    std::string DataFolder() const override { return {}; }

    KVRProject* report = nullptr;
    std::string selected;
    BenchShell shell;
    ModalDialogRunner runner;
};

double CpuMs(clockid_t clock) {
    struct timespec now {};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest time the interface thread was busy while a step ran: a timer asks for every
// millisecond, and the longest wait between two of its calls is the longest step.
class Responsiveness {
public:
    Responsiveness() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        longestWall_ = longestCpu_ = 0;
        clock_.start();
        lastWall_ = 0;
        lastCpu_ = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        timer_.start();
    }
    void Stop() {
        Tick();
        timer_.stop();
    }
    double LongestWallMs() const { return longestWall_; }
    double LongestCpuMs() const { return longestCpu_; }

private:
    void Tick() {
        const double wall = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        const double cpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        longestWall_ = std::max(longestWall_, wall - lastWall_);
        longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
        lastWall_ = wall;
        lastCpu_ = cpu;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    double lastWall_ = 0, lastCpu_ = 0;
    double longestWall_ = 0, longestCpu_ = 0;
};

struct Figure {
    std::string step;
    double wallMs = 0;
    double cpuMs = 0;
    double longestInterfaceWallMs = 0;
    double longestInterfaceCpuMs = 0;
};

// Runs the step (its part on the interface thread), then processes events until done holds.
Figure Measure(const std::string& name, const std::function<void()>& step, const std::function<bool()>& done) {
    Responsiveness probe;
    QElapsedTimer wall;
    probe.Start();
    const double cpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    wall.start();
    step();
    while (!done()) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    Figure figure;
    figure.step = name;
    figure.wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    figure.cpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    // A last round of events: the result's own handling on the interface thread counts too.
    QApplication::processEvents();
    probe.Stop();
    figure.longestInterfaceWallMs = probe.LongestWallMs();
    figure.longestInterfaceCpuMs = probe.LongestCpuMs();
    return figure;
}

void Click(DPropsCommand& view, int column) {
    DProps props;
    props.PutLong("column", column);
    view.OnCommand("sort.by", &props);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() { return i + 1 < argc ? std::atoll(argv[++i]) : 0ll; };
        if (arg == "--folders") options.folders = static_cast<int>(next());
        else if (arg == "--crowded") options.crowded = static_cast<int>(next());
        else if (arg == "--files") options.files = static_cast<int>(next());
        else if (arg == "--seed") options.seed = static_cast<unsigned long long>(next());
        else if (arg == "--keep") options.keep = true;
        else if (arg == "--tree" && i + 1 < argc) options.tree = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--folders N] [--crowded K] [--files M] [--seed S] [--keep]\n", argv[0]);
            return 2;
        }
    }
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/folvane-folderviews-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string root = options.tree;
    if (root.empty()) {
        root = pattern + "/tree";
        std::printf("generating %d folders (+%d crowded, a folder of %d files) in %s ...\n", options.folders,
                    options.crowded, options.files, root.c_str());
        std::fflush(stdout);
        if (!MakeFolder(root) || !Generate(root, options)) {
            std::perror("generate");
            RemoveTree(pattern);
            return 1;
        }
    }

    KVRProject report(nullptr, pattern + "/HISTORY");
    report.Props().Put("path", root);
    report.Props().PutLong("stats", 1);
    report.Props().PutLong("prior", 2);
    report.Props().PutLong("temp", 1);
    QElapsedTimer scan;
    scan.start();
    if (!report.Build(false)) {
        std::fprintf(stderr, "the report could not be built\n");
        RemoveTree(pattern);
        return 1;
    }
    std::printf("report built in %.0f ms: %lld folders, %lld files; collation locale %s\n",
                static_cast<double>(scan.elapsed()), static_cast<long long>(report.ScannedFolders()),
                static_cast<long long>(report.ScannedFiles()), std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "(environment)");

    BenchHost host;
    host.report = &report;
    QWidget pane;
    pane.resize(420, 700);
    WinDirList list(host, &pane);
    WinDirTree tree(host, &pane);
    WinFileList files(host, &pane);
    list.Widget()->resize(420, 700);
    tree.Widget()->resize(420, 700);
    files.Widget()->resize(600, 700);
    pane.show();

    std::vector<Figure> figures;
    auto listIdle = [&] { return !list.IsWorking(); };
    figures.push_back(Measure("folder list: built for the report", [&] { list.OnNotify(notify::kReportListChanged, 0, 0); }, listIdle));
    const int rows = list.List().RowCount();
    figures.push_back(Measure("folder list: ordered by size", [&] { Click(list, 3); }, listIdle));
    // A rebuild keeps the size order; the name column is then new.
    list.OnNotify(notify::kReportListChanged, 0, 0);
    while (list.IsWorking()) QApplication::processEvents(QEventLoop::AllEvents, 1);
    figures.push_back(Measure("folder list: ordered by name", [&] { Click(list, 1); }, listIdle));

    figures.push_back(Measure("folder tree: rebuilt for the report", [&] { tree.OnNotify(notify::kReportListChanged, 0, 0); },
                              [] { return true; }));
    DCTreeItem biggest = nullptr;
    for (DCTreeItem row : tree.Tree().ChildItems(tree.Tree().FirstRootItem())) {
        const auto* item = static_cast<const DItem*>(tree.Tree().ItemData(row));
        const auto* best = biggest ? static_cast<const DItem*>(tree.Tree().ItemData(biggest)) : nullptr;
        if (!best || item->Record()->size > best->Record()->size) biggest = row;
    }
    figures.push_back(Measure("folder tree: biggest branch (" + tree.Tree().ItemLabel(biggest) + ") expanded",
                              [&] { tree.Tree().ExpandItem(biggest, DCExpand::Expand); }, [] { return true; }));
    const std::size_t branchRows = tree.Tree().ChildItems(biggest).size();

    auto filesIdle = [&] { return !files.IsWorking(); };
    report.SelectFolder(root + "/many-files", false);
    figures.push_back(Measure("file list: listed and ordered by name", [&] { files.OnNotify(notify::kFolderSelected, 0, 0); }, filesIdle));
    const int fileRows = files.List().RowCount();
    figures.push_back(Measure("file list: ordered by size", [&] { Click(files, 3); }, filesIdle));

    std::printf("\n%-52s %9s %9s %16s %16s\n", "step", "wall ms", "cpu ms", "longest UI wall", "longest UI cpu");
    for (const Figure& figure : figures)
        std::printf("%-52s %9.1f %9.1f %16.1f %16.1f\n", figure.step.c_str(), figure.wallMs, figure.cpuMs,
                    figure.longestInterfaceWallMs, figure.longestInterfaceCpuMs);
    std::printf("\nfolder list rows: %d; biggest branch rows: %zu; file list rows: %d\n", rows, branchRows, fileRows);

    if (options.keep || !options.tree.empty()) {
        RemoveTree(pattern + "/HISTORY");
        ::rmdir(pattern.c_str());
        if (options.tree.empty()) std::printf("tree kept in %s\n", root.c_str());
    } else {
        RemoveTree(pattern);
    }
    return 0;
}
