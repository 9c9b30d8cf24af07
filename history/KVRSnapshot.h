#pragma once
// One snapshot of a report: saving it, loading its nodes for comparison, and reading its
// tree for viewing. Each operation can run on the object's own thread; one runs at a time.
//
// Properties (Props()):
//   "processingMode"   0 save, 1 load for comparison, 2 read the tree for viewing
//   "file.dat", "file.bin"   the data file and the container
//   "level", "type", "time", "size", "name", "file.size", "path"   the descriptor (see
//                      SnapshotName.h); loading for comparison replaces "path", "desc",
//                      "time" and "encoding" by the file's header values
//   "ready"            1 once a save succeeded or the nodes were loaded for comparison
//   "tree.ready"       1 once the tree was read for viewing
//
// Failures are written to the program's log with the prefix "ERR >> ".
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Thread.h"
#include "model/DItem.h"
#include "history/SnapshotReader.h"
#include "history/SnapshotWriter.h"

class KVRSnapshot : public DThread {
public:
    static constexpr int kModeSave = 0;
    static constexpr int kModeCompare = 1;
    static constexpr int kModeView = 2;

    // Answers of FindFolder.
    static constexpr int kFolderFound = 0;
    static constexpr int kFolderAbsent = 1;
    static constexpr int kFolderNoData = 2;  // the snapshot was cut above the folder
    static constexpr int kFolderUnknown = -1;  // no folder, or the snapshot is not loaded

    KVRSnapshot();
    ~KVRSnapshot() override;

    DProps& Props() { return props_; }
    const DProps& Props() const { return props_; }

    // Fills the descriptor from the container's path alone.
    void Describe(const std::string& containerPath);

    // --- Saving ---

    // Writes the report as a data file and, with pack, into its container (the data file's
    // path with ".bin" appended); without pack the data file itself is the result. When the
    // container cannot be made, the data file is left at its path instead and the save
    // fails. A cancelled save leaves nothing behind. Runs on the calling thread.
    bool SaveSnapshot(const std::string& dataFilePath, const SnapshotSource& report, int level, bool pack);
    // The same with "file.dat" and "level", packed, on the object's thread.
    bool StartSave(const SnapshotSource& report);

    // --- Loading for comparison ---

    // Reads the container (or a plain data file at that path): its header into the
    // properties and every node into the key map. Runs on the calling thread.
    bool LoadForComparison(const std::string& containerPath);
    // The same for "file.bin" on the object's thread.
    bool StartLoadForComparison();
    // Looks a report folder up: kFolderFound with its values copied to out, kFolderAbsent,
    // kFolderNoData when the snapshot was cut above the item's depth, kFolderUnknown.
    int FindFolder(const DItem* item, SnapshotNodeValues* out) const;
    bool IsReady() const { return ready_.load(); }

    // --- Reading the tree for viewing ---

    // Reads the header on the calling thread, then the tree on the object's thread. With
    // noWait it answers at once whether reading started; otherwise it waits and answers
    // whether the tree was read.
    bool OpenSnapshot(bool noWait);
    bool IsTreeReady() const { return treeReady_.load(); }
    // The tree read for viewing (null until it is ready); owned by this object.
    const DItem* Tree() const { return treeReady_.load() ? tree_.get() : nullptr; }
    DItem* Tree() { return treeReady_.load() ? tree_.get() : nullptr; }
    // Stops any running operation and drops the tree.
    void ReleaseTree();

    // Thread body.
    bool Process() override;
    void Finalize() override;

private:
    // The bytes of the data file: the data file itself when it exists, else the container's
    // entry. False (logged) when neither can be read.
    bool ReadDataForViewing(std::string& data);
    // The thread's part of OpenSnapshot.
    bool ReadTreeForViewing();
    void SetReady(bool ready);

    DProps props_;
    DLock operationLock_;  // one operation at a time (not the thread's own lock: Break must not wait)
    SnapshotSource saveSource_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> treeReady_{false};
    bool lastRunSucceeded_ = false;

    // Comparison: the nodes by key and the level the file was cut at.
    mutable DLock mapLock_;
    SnapshotNodeMap nodes_;
    int loadedLevel_ = 0;

    // Viewing: the data being read and the tree read from it.
    std::string viewData_;
    std::unique_ptr<DItem> tree_;
};
