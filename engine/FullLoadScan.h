#pragma once
// The full load scan of one folder task: the folder's subtree as a graph of folder jobs on
// the shared scan pool. A job lists its folder, creates its subfolders' items in listing
// order and hands them to the pool as jobs of their own; the job of the last subfolder to
// finish completes the folder (totals, statistics merge), and so on up to the task's
// folder, which the task's own thread completes.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/DItem.h"

class KVRFolder;
class KVRStats;
class FolderLister;
class ScanPool;

class FullLoadScan {
public:
    FullLoadScan(KVRFolder& task, ScanPool& pool);
    ~FullLoadScan();
    FullLoadScan(const FullLoadScan&) = delete;
    FullLoadScan& operator=(const FullLoadScan&) = delete;

    // Builds the subtree of path and waits for it; null when the task was stopped.
    std::unique_ptr<DItem> Run(const std::string& path);

private:
    struct Job;
    // What one thread needs to list folders: its own file system and finder, and its own
    // copy of the task's statistics.
    struct Tools {
        std::unique_ptr<FolderLister> lister;
        std::unique_ptr<KVRStats> stats;
    };

    void RunJob(Job& job, Tools& tools);
    void Complete(Job* job, Tools& tools);
    void Collect(Job& job, Tools& tools);
    Tools& WorkerTools();

    KVRFolder& task_;
    ScanPool& pool_;
    Tools taskTools_;                           // the task thread's (its own statistics)
    std::vector<std::unique_ptr<Tools>> workerTools_;  // one per pool worker, made on first use
    Job* root_ = nullptr;
    std::mutex doneMutex_;
    std::condition_variable doneSignal_;
    bool rootChildrenDone_ = false;
};
