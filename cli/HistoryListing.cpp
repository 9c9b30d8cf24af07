/*
 * Builds the listing by handing the history store a props record that holds the folder's path and
 * its computed identity. It then copies each loaded snapshot's time, type, level and sizes into a
 * SnapshotInfo whose index is its position in the store's list. The two helpers turn type and
 * level into words.
 */
#include "HistoryListing.h"

#include "core/Language.h"
#include "core/Settings.h"
#include "engine/ReportIdentity.h"
#include "history/KVRHistory.h"

HistoryListing ListHistory(const std::string& reportFolder, const std::string& historyRoot) {
    HistoryListing listing;
    // With no history root nothing is computed: the listing keeps an empty history folder and no
    // snapshots.
    if (historyRoot.empty()) return listing;
    DProps props;
    props.Put("path", reportFolder);
    ComputeReportIdentity(props, reportFolder);
    listing.historyFolder = KVRHistory::HistoryFolderOf(historyRoot, props);

    KVRHistory history(historyRoot);
    // The list is complete when this answers; the loads it starts are cancelled with it.
    if (!history.LoadHistory(SnapshotSource{nullptr, &props}, true)) return listing;
    // The store's list lock is held for the whole copy, so Count and At see one unchanging list.
    DAutoLock guard(history.ListLock());
    for (int i = 0; i < history.Count(); ++i) {
        const DProps& snapshot = history.At(i)->Props();
        SnapshotInfo info;
        info.index = i;
        info.time = snapshot.GetInt64("time", 0);
        info.type = snapshot.GetInt("type", 0);
        info.level = snapshot.GetInt("level", 0);
        info.size = snapshot.GetInt64("size", 0);
        info.containerSize = snapshot.GetInt64("file.size", 0);
        info.file = snapshot.GetString("file.bin");
        listing.snapshots.push_back(std::move(info));
    }
    return listing;
}

std::string SnapshotTypeName(int type) { return type == 1 ? "permanent" : "temporary"; }

std::string SnapshotLevelText(int level) {
    const std::vector<std::string> names =
        ParseList(LangText("messages", "history.levels",
                           "{ \"all folders\", \"root level only\", \"up to second level\" }"));
    if (level >= 0 && level < static_cast<int>(names.size())) return names[static_cast<std::size_t>(level)];
    return std::to_string(level);
}
