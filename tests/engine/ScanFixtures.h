#pragma once
// Shared helpers of the scanner tests: running a folder task, a full text picture of a
// report tree (to compare whole trees), and a generated random tree.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <sstream>
#include <string>

#include "TempTree.h"
#include "model/DItem.h"
#include "engine/KVRFolder.h"
#include "stats/DStatsRec.h"
#include "stats/KVRStats.h"

namespace scantest {

constexpr int kBackground = 0;
constexpr int kFullLoad = 2;

// Runs one folder task to the end on its own thread; pool (may be null) replaces the
// shared pool of full load scans.
inline std::unique_ptr<DItem> ScanFolder(const std::string& path, int prior, int stats = 0,
                                         IScanProgress* owner = nullptr, ScanPool* pool = nullptr,
                                         std::unique_ptr<KVRFolder>* keepTask = nullptr) {
    auto task = std::make_unique<KVRFolder>(owner);
    task->Props().Put("path", path);
    task->Props().PutLong("prior", prior);
    task->Props().PutLong("stats", stats);
    if (pool) task->SetScanPool(pool);
    if (!task->Setup(nullptr, false, true)) return nullptr;
    std::unique_ptr<DItem> item = task->TakeResultItem();
    if (keepTask) *keepTask = std::move(task);
    return item;
}

// Calls a function when a folder has been listed (the scan's progress report), to act on
// the tree while the scan runs.
class ProgressHook : public IScanProgress {
public:
    explicit ProgressHook(std::function<void(int)> onFolder) : onFolder_(std::move(onFolder)) {}
    void AddProgress(std::int64_t, std::int64_t, std::int64_t) override { onFolder_(++folders_); }

private:
    std::function<void(int)> onFolder_;
    std::atomic<int> folders_{0};
};

inline const DItem* Child(const DItem* item, const std::string& name) {
    for (const DItem* c = item ? item->FirstChild() : nullptr; c; c = c->Next())
        if (c->name == name) return c;
    return nullptr;
}

// Everything a report keeps about an item, one line per item in tree order (records,
// properties, statistics counters), so two trees compare as two texts.
inline void Describe(const DItem& item, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(item.Depth()) * 2, ' ') << '[' << item.name << ']';
    for (const char* key : {"path", "name", "base", "error", "error.text"})
        if (item.props.Has(key)) out << ' ' << key << '=' << item.props.GetString(key);
    if (const EntryRecord* r = item.Record()) {
        out << " type=" << r->type << " size=" << r->size << " disk=" << r->sizeOnDisk << " mod=" << r->modified
            << " cre=" << r->created << " files=" << r->Files() << " folders=" << r->Folders()
            << " rname=" << r->name << " present=" << r->present;
    }
    if (const DStatsRec* counters = DStatsRec::Of(&item)) {
        for (const auto& [key, c] : counters->InKeyOrder())
            out << " {" << key << ' ' << c.files << ' ' << c.size << ' ' << c.time << '}';
    }
    out << '\n';
    for (const DItem* child = item.FirstChild(); child; child = child->Next()) Describe(*child, out);
}

inline std::string Describe(const DItem* item) {
    if (!item) return "(none)";
    std::ostringstream out;
    Describe(*item, out);
    return out.str();
}

// The keys of the categories a statistics object created while scanning, sorted.
inline std::string DynamicCategories(const KVRStats* stats) {
    std::vector<std::string> keys;
    if (!stats || !stats->Root()) return {};
    stats->Root()->Walk([&](DItem* node) {
        if (node->key.rfind("ext.", 0) == 0 || node->key.rfind("ass.", 0) == 0) keys.push_back(node->key);
    });
    std::sort(keys.begin(), keys.end());
    std::string text;
    for (const std::string& key : keys) text += key + ' ';
    return text;
}

// A deterministic random tree: nested folders (some empty), files of many types, sizes and
// times, a few links.
inline void GenerateTree(const TempTree& tree, const std::string& top, int folders, int files, std::uint64_t seed) {
    std::uint64_t state = seed;
    auto next = [&state](std::uint64_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % n;
    };
    std::vector<std::string> paths{top};
    tree.Folder(top);
    for (int i = 1; i <= folders; ++i) {
        paths.push_back(paths[next(paths.size())] + "/d" + std::to_string(i));
        tree.Folder(paths.back());
    }
    const char* const extensions[] = {".txt", ".JPG", ".c", ".tar.gz", "", ".log", ".zip", ".mp4", ".weird~"};
    for (int i = 0; i < files; ++i) {
        const std::string& folder = paths[next(paths.size() / 2 + 1)];  // leave some folders empty
        const std::string name = (i % 17 == 0 ? "~f" : "f") + std::to_string(i) + extensions[next(9)];
        const std::uint64_t size = next(4) == 0 ? 0 : next(1u << (next(26) + 1));
        tree.File(folder + "/" + name, size, 1200000000 + static_cast<std::int64_t>(next(400000000)));
    }
    tree.Link(tree.Path(paths[1]), paths[2] + "/link to folder");
    tree.Link("/nonexistent", paths[3] + "/dangling");
    for (size_t i = 0; i < paths.size(); i += 7) tree.Touch(paths[i], 1300000000 + static_cast<std::int64_t>(i));
}

}  // namespace scantest
