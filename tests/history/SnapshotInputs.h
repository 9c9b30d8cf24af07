#pragma once
// Runs bytes through the snapshot readers the way the program meets a file: a ZIP container
// is inflated first, anything else is taken as the data file; then the header, the node map
// and the tree. Shared by the mutation test and the libFuzzer target.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "history/SnapshotContainer.h"
#include "history/SnapshotReader.h"

// Whether the bytes read as a whole snapshot. Reading the nodes as a map and as a tree
// walks the same structure, so the two must agree; a disagreement aborts.
inline bool ReadSnapshotInput(std::string_view bytes) {
    std::string entry;
    std::string_view data = bytes;
    if (LooksLikeZip(bytes)) {
        if (ReadContainerEntry(bytes, kMaxSnapshotDataBytes, entry) != 0) return false;
        data = entry;
    }
    SnapshotHeader header;
    SnapshotReader mapReader(data);
    if (!mapReader.ReadHeader(header)) return false;
    SnapshotNodeMap map;
    const bool mapRead = mapReader.ReadNodeMap(map) == SnapshotReader::Outcome::Complete;
    map.Seal();
    map.Find(0);

    SnapshotReader treeReader(data);
    treeReader.ReadHeader(header);
    std::unique_ptr<DItem> root;
    const bool treeRead =
        treeReader.ReadTree(header.path, header.level, "** files **", root) == SnapshotReader::Outcome::Complete;
    if (mapRead != treeRead) std::abort();
    return mapRead;
}
