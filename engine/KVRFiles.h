#pragma once
// Lists files again from disk for the file list views (a report keeps no per-file data).
//
// Two kinds of pass, one per start:
//  - a folder listing (no category source): the files of "path" matching "mask" that the
//    filter receiver does not refuse, and its subfolders unless "files" is set; the event
//    receiver hears "folder.enter", "stats.item" for every file taken and "folder.leave";
//    then notification 22 is posted;
//  - a category listing (a report item and statistics given): the files of category "rule"
//    in the item's folder and every folder below it that holds some, each folder's listing
//    ending once it has given as many files as the statistics counted there; then
//    notification 23 is posted.
//
// Receivers (all optional, not owned) are called on the task's thread: "filter.item" with
// "kvrx" (the entry record, a pointer valid during the call) answers 1 to refuse an entry;
// "stats.item" carries "kvrx" and "path".
#include <cstdint>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/NotifyCodes.h"
#include "core/Thread.h"
#include "engine/DFSPosix.h"
#include "model/DItem.h"

class KVRStats;

struct FileListTotals {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    std::int64_t bytesOnDisk = 0;
    std::int64_t modified = 0;  // the latest
    std::int64_t folders = 0;
};

class KVRFiles : public DThread {
public:

    KVRFiles();
    ~KVRFiles() override;

    // "path", "mask" ("*.*" when empty), "files" (1: no folders), "rule" (category key).
    DProps& Props() { return props_; }
    // The report item to start a category listing from and the statistics that classify
    // its files; a null item makes the next pass a folder listing.
    void SetCategorySource(const DItem* item, const KVRStats* stats);
    void SetFilterReceiver(DPropsCommand* receiver) { filter_ = receiver; }
    void SetEventReceiver(DPropsCommand* receiver) { events_ = receiver; }
    // Where the end of a pass is posted.
    void SetNotifyChannel(INotifyChannel* channel) { channel_ = channel; }

    // One pass; answers false.
    bool Process() override;

    // The last pass's results; read them once the thread has finished.
    const std::vector<EntryRecord>& Files() const { return files_; }
    const std::vector<EntryRecord>& Folders() const { return folders_; }
    const FileListTotals& Totals() const { return totals_; }

private:
    void ListFolder(const std::string& path);
    void ListCategory(const DItem& item, const std::string& rule);
    // Lists one folder's files of the category, at most limit of them.
    void ListCategoryFolder(const std::string& path, const std::string& rule, std::int64_t limit);
    void AddFile(const EntryRecord& file);
    bool Refused(const EntryRecord& entry);
    void Post(int code);

    DProps props_;
    DProps scratch_;
    const DItem* item_ = nullptr;
    const KVRStats* stats_ = nullptr;
    DPropsCommand* filter_ = nullptr;
    DPropsCommand* events_ = nullptr;
    INotifyChannel* channel_ = nullptr;
    DFSPosix fileSystem_;
    std::vector<EntryRecord> files_;
    std::vector<EntryRecord> folders_;
    FileListTotals totals_;
};
