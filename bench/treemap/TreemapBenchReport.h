#pragma once
// A report of 300,000 folders made in memory for the treemap benchmarks: 100 × 30 × 100
// folders, sizes spread over six decades, every folder above the leaves with own files.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "model/DItem.h"

namespace treemapbench {

constexpr int kTop = 100;
constexpr int kMiddle = 30;
constexpr int kLeaves = 100;  // 100 × 30 × 100 = 300,000 folders

inline std::uint64_t AddFolder(DItem* parent, const std::string& name, int level, std::mt19937& random) {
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

inline std::unique_ptr<DItem> MakeReport() {
    auto root = std::make_unique<DItem>("/.");
    std::mt19937 random(11);
    std::uint64_t total = 0;
    for (int i = 0; i < kTop; ++i) total += AddFolder(root.get(), "/data/" + std::to_string(i), 0, random);
    EntryRecord& record = root->EnsureRecord();
    record.type = kEntryFolder;
    record.size = total;
    return root;
}

inline const DItem& Report() {
    static std::unique_ptr<DItem> root = MakeReport();
    return *root;
}

}  // namespace treemapbench
