/*
 * Builds one folder's subtree in parallel on a scan pool. Run lists the task's folder on the
 * calling thread through RunJob, and each job lists its folder, creates its subfolders' items and
 * submits a job for each. Complete climbs from a finished job towards the root, collecting and
 * deleting each job whose pending count of child jobs has dropped to zero. When the climb reaches
 * the root it sets a flag and signals the condition variable that Run waits on. Run then collects
 * the root, merges each pool worker's lazily made statistics copy and link notes into the task,
 * and drops the worker tools.
 */
#include "FullLoadScan.h"

#include <atomic>
#include <chrono>

#include "engine/FolderLister.h"
#include "engine/FolderTotals.h"
#include "engine/KVRFolder.h"
#include "engine/ScanPool.h"
#include "stats/KVRStats.h"

// Child jobs are heap-allocated and deleted by Complete once collected. The root job lives on
// Run's stack, so Complete never deletes root_.
struct FullLoadScan::Job : IPoolJob {
    Job(FullLoadScan& owner, Job* parentJob, DItem* folderItem, std::string folderPath, const OwnFolderEntry& ownEntry)
        : scan(owner), parent(parentJob), item(folderItem), path(std::move(folderPath)), own(ownEntry) {}
    // The tools are those of whichever pool worker runs the job, fetched on that worker's thread.
    void Run() override { scan.RunJob(*this, scan.WorkerTools()); }

    FullLoadScan& scan;
    Job* parent;
    DItem* item;
    std::string path;
    OwnFolderEntry own;           // the folder's own entry, for an empty subtree
    std::atomic<int> pending{0};  // subfolder jobs not yet complete
    bool listedSubfolders = false;
};

FullLoadScan::FullLoadScan(KVRFolder& task, ScanPool& pool) : task_(task), pool_(pool) {
    workerTools_.resize(static_cast<size_t>(pool.Workers()));
    taskTools_.lister = std::make_unique<FolderLister>();
}

FullLoadScan::~FullLoadScan() = default;

FullLoadScan::Tools& FullLoadScan::WorkerTools() {
    // Only the worker itself ever touches its slot.
    std::unique_ptr<Tools>& slot = workerTools_[static_cast<size_t>(pool_.CurrentWorker())];
    if (!slot) {
        slot = std::make_unique<Tools>();
        slot->lister = std::make_unique<FolderLister>();
        if (task_.stats_) {
            slot->stats = std::make_unique<KVRStats>();
            // The copy starts from the task's statistics, so every worker counts into the same
            // categories that Run merges back later.
            slot->stats->CloneStatistics(task_.stats_.get());
        }
    }
    return *slot;
}

std::unique_ptr<DItem> FullLoadScan::Run(const std::string& path) {
    std::unique_ptr<DItem> rootItem(DItem::Create(nullptr, LastPathComponent(path)));
    rootItem->SetTotals({});
    task_.StartSubtree(*rootItem, path);
    Job root(*this, nullptr, rootItem.get(), path, task_.ownEntry_);
    root_ = &root;
    // With no copy here, the root's listing and collection count straight into task_.stats_
    // (RunJob and Collect pick that for root_). The merge loop below therefore covers only the
    // workers.
    taskTools_.stats.reset();  // the task thread counts into the task's own statistics
    RunJob(root, taskTools_);
    {
        // Jobs watch the stop flag themselves; the wait only needs to outlast them.
        std::unique_lock<std::mutex> lock(doneMutex_);
        // rootChildrenDone_ becomes true in Complete, either at once when the root has no
        // subfolders to run, or when its last child job finishes.
        doneSignal_.wait(lock, [&] { return rootChildrenDone_; });
    }
    Collect(root, taskTools_);
    root_ = nullptr;

    // Only the dynamic categories are merged here; the folder counters were already merged folder
    // by folder in Collect.
    if (task_.stats_) {
        for (auto& tools : workerTools_)
            if (tools && tools->stats) task_.stats_->MergeDynamicCategories(*tools->stats);
    }
    if (!task_.IsStopping()) {
        // Notes are kept only from an unstopped scan; on a stop the task thread's notes are still
        // cleared on the next line.
        task_.linkNotes_.Append(std::move(taskTools_.lister->LinkNotes()));
        for (auto& tools : workerTools_)
            if (tools) task_.linkNotes_.Append(std::move(tools->lister->LinkNotes()));
    }
    taskTools_.lister->LinkNotes().Clear();
    workerTools_.clear();
    // A stopped scan destroys the half-built tree and delivers null.
    if (task_.IsStopping()) return nullptr;
    return rootItem;
}

void FullLoadScan::RunJob(Job& job, Tools& tools) {
    KVRStats* stats = &job == root_ ? task_.stats_.get() : tools.stats.get();
    // A stopped job still goes through Complete, so every parent's pending count drains and Run's
    // wait ends.
    if (task_.IsStopping()) {
        Complete(&job, tools);
        return;
    }
    task_.status_.Put("status", job.path);
    if (stats) stats->ScanEnter();

    FolderListing listing;
    tools.lister->List(job.path, task_.mask_, job.item, stats, true, &task_, listing);
    task_.ReportProgress(listing);
    if (listing.error) MarkListingError(*job.item, listing.error);
    else if (listing.record.Files() > 0) task_.AddPseudoItem(*job.item, listing);

    job.listedSubfolders = !listing.subfolders.empty();
    // A folder with a listing error, no subfolders, or a stop pending is complete right away,
    // without creating child items.
    if (listing.error || !job.listedSubfolders || task_.IsStopping()) {
        Complete(&job, tools);
        return;
    }
    // Every child exists, in listing order, before any of them can complete the folder.
    std::vector<Job*> children;
    children.reserve(listing.subfolders.size());
    for (const ListedSubfolder& subfolder : listing.subfolders) {
        DItem* child = DItem::Create(job.item, subfolder.name);
        children.push_back(new Job(*this, &job, child, JoinPath(job.path, subfolder.name), subfolder.entry));
    }
    // The count is stored before any child is submitted. If a fast child finished first, fetch_sub
    // would start from 0, the parent would never see 1, and Run would wait forever.
    job.pending.store(static_cast<int>(children.size()));
    for (Job* child : children) pool_.Submit(child);
}

void FullLoadScan::Complete(Job* job, Tools& tools) {
    while (job) {
        if (job == root_) {
            std::lock_guard<std::mutex> lock(doneMutex_);
            rootChildrenDone_ = true;
            doneSignal_.notify_all();
            return;
        }
        Collect(*job, tools);
        Job* parent = job->parent;
        // The parent pointer is read before the delete, because the job's memory goes with it.
        delete job;
        // fetch_sub answers the value before subtracting. With three children the finishing jobs
        // see 3, 2 and 1, and only the third goes on to complete the parent.
        if (parent->pending.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        job = parent;
    }
}

void FullLoadScan::Collect(Job& job, Tools& tools) {
    // On a stop nothing is computed; Run throws the tree away anyway.
    if (task_.IsStopping()) return;  // a stopped scan delivers nothing
    ComputeFolderTotals(*job.item, job.own);
    KVRStats* stats = &job == root_ ? task_.stats_.get() : tools.stats.get();
    if (stats) stats->MergeSubfolders(job.item, false);
    DItem* first = job.item->FirstChild();
    // A folder without subfolders keeps no pseudo item, matching background mode, which adds one
    // only to folders with subfolders. It is removed only after the totals and statistics merge
    // have run.
    if (!job.listedSubfolders && first && IsPseudoItem(*first)) DItem::Delete(first);
}
