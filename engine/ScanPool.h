#pragma once
// The shared pool that runs the folder jobs of full load scans: one pool for the whole
// process, whatever the number of reports and folders. Each worker takes its
// own newest job first (depth first, so few folders are open at once) and steals the
// oldest job of another worker when it has none.
//
// Jobs never block: a folder job lists its folder, hands its subfolders to the pool and
// returns; the last subfolder to finish completes its parent.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IPoolJob {
public:
    virtual ~IPoolJob() = default;
    // Runs once on a pool worker. The job is not owned by the pool.
    virtual void Run() = 0;
};

class ScanPool {
public:
    explicit ScanPool(int workers);
    ScanPool(const ScanPool&) = delete;
    ScanPool& operator=(const ScanPool&) = delete;
    // Runs the jobs still queued, then ends the workers.
    ~ScanPool();

    // The process-wide pool of a processing mode: mode 1 (full load with small pools) gets
    // a pool of at most 2 workers, every other mode one worker per processor but at least
    // 16, so a scan on a cold cache keeps many reads waiting on the disk at once.
    static ScanPool& ForMode(int prior);

    // Queues a job; from a worker of this pool, on that worker's own queue.
    void Submit(IPoolJob* job);
    int Workers() const { return static_cast<int>(queues_.size()); }
    // The index of the calling thread among this pool's workers, -1 for other threads.
    int CurrentWorker() const;

private:
    struct Queue {
        std::mutex mutex;
        std::deque<IPoolJob*> jobs;
    };

    void WorkerLoop(int index);
    IPoolJob* TakeJob(int index);

    std::vector<std::unique_ptr<Queue>> queues_;
    std::vector<std::thread> threads_;
    std::atomic<long> queued_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<unsigned> nextQueue_{0};
    std::mutex sleepMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;  // guarded by sleepMutex_
};
