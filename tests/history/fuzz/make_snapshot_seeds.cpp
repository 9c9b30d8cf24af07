// Writes a starting corpus for fuzz_snapshot: the data file of a small report at each saving
// level and its container.
#include <cstdio>
#include <string>

#include "HistoryFixtures.h"
#include "history/HistoryFiles.h"
#include "history/KVRSnapshot.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!MakeFolders(folder)) return 1;
    histtest::HandReport report;
    histtest::BuildSample(report);
    for (int level = 0; level <= 2; ++level) {
        StringSink sink;
        SnapshotWriter(sink).Write(report.Source(), level);
        if (!WriteFileAtomically(JoinPath(folder, "level" + std::to_string(level) + ".dat"), sink.data)) return 1;
        KVRSnapshot saver;
        if (!saver.SaveSnapshot(JoinPath(folder, "container" + std::to_string(level) + ".dat"), report.Source(), level,
                                true))
            return 1;
    }
    return 0;
}
