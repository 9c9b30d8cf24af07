#include "ScanPool.h"

#include <algorithm>

#include "core/Thread.h"

namespace {

// Which pool the calling thread works for, and as which worker.
thread_local const ScanPool* t_pool = nullptr;
thread_local int t_worker = -1;

// A first scan of a disk waits on the disk far more than it computes: with more folders
// read at once the device and the kernel can overlap the reads. On a warm cache the extra
// workers only share the processors (measured within noise of one per processor).
constexpr int kMinFullLoadWorkers = 16;

}  // namespace

ScanPool::ScanPool(int workers) {
    workers = std::max(1, workers);
    for (int i = 0; i < workers; ++i) queues_.push_back(std::make_unique<Queue>());
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { WorkerLoop(i); });
}

ScanPool::~ScanPool() {
    {
        std::lock_guard<std::mutex> lock(sleepMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

ScanPool& ScanPool::ForMode(int prior) {
    static ScanPool small(std::min(2, ProcessorCount()));
    static ScanPool full(std::max(kMinFullLoadWorkers, ProcessorCount()));
    return prior == 1 ? small : full;
}

int ScanPool::CurrentWorker() const { return t_pool == this ? t_worker : -1; }

void ScanPool::Submit(IPoolJob* job) {
    int index = CurrentWorker();
    if (index < 0) index = static_cast<int>(nextQueue_.fetch_add(1) % queues_.size());
    {
        std::lock_guard<std::mutex> lock(queues_[index]->mutex);
        queues_[index]->jobs.push_back(job);
    }
    queued_.fetch_add(1);
    // A worker going to sleep counts itself before it checks queued_, so either it sees
    // this job or this sees it sleeping.
    if (sleepers_.load() > 0) {
        std::lock_guard<std::mutex> lock(sleepMutex_);
        wake_.notify_one();
    }
}

IPoolJob* ScanPool::TakeJob(int index) {
    {
        Queue& own = *queues_[index];
        std::lock_guard<std::mutex> lock(own.mutex);
        if (!own.jobs.empty()) {
            IPoolJob* job = own.jobs.back();
            own.jobs.pop_back();
            return job;
        }
    }
    const int count = static_cast<int>(queues_.size());
    for (int step = 1; step < count; ++step) {
        Queue& other = *queues_[(index + step) % count];
        std::lock_guard<std::mutex> lock(other.mutex);
        if (!other.jobs.empty()) {
            IPoolJob* job = other.jobs.front();
            other.jobs.pop_front();
            return job;
        }
    }
    return nullptr;
}

void ScanPool::WorkerLoop(int index) {
    t_pool = this;
    t_worker = index;
    for (;;) {
        if (IPoolJob* job = TakeJob(index)) {
            queued_.fetch_sub(1);
            job->Run();
            continue;
        }
        std::unique_lock<std::mutex> lock(sleepMutex_);
        sleepers_.fetch_add(1);
        wake_.wait(lock, [&] { return stopping_ || queued_.load() > 0; });
        sleepers_.fetch_sub(1);
        if (stopping_ && queued_.load() == 0) return;
    }
}
