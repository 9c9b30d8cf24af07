/*
 * Runs batches of numbered jobs on helper threads and the caller together. RunAll publishes a
 * batch under the mutex and bumps batch_; helpers waiting in HelperLoop wake on the new number,
 * and every thread claims indexes in TakeJobs until none remain. RunAll returns once every taken
 * job is done.
 */
#include "dups/ReaderPool.h"

#include <algorithm>

ReaderPool::ReaderPool(int readers) {
    // The caller counts as a reader, so readers 4 makes helpers 0..2 and the caller is 3; a value
    // of 0 or less still gives one reader and no helper.
    const int helpers = std::max(1, readers) - 1;
    helpers_.reserve(static_cast<std::size_t>(helpers));
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this, i] { HelperLoop(i); });
}

ReaderPool::~ReaderPool() {
    {
        std::lock_guard guard(mutex_);
        shuttingDown_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void ReaderPool::RunAll(std::size_t count, const Job& job, const std::atomic<bool>* stop) {
    if (count == 0) return;
    {
        std::lock_guard guard(mutex_);
        job_ = &job;
        stop_ = stop;
        count_ = count;
        taken_ = 0;
        done_ = 0;
        ++batch_;
    }
    // A single job wakes no helper; the caller takes it itself.
    if (count > 1) wake_.notify_all();
    TakeJobs(Readers() - 1);
    std::unique_lock lock(mutex_);
    // The wait is on done_ == taken_, not count_: after a stop, untaken jobs never run, and the
    // wait ends once the running ones finish.
    finished_.wait(lock, [this] { return done_ == taken_; });
    // Under the same lock as the last check: a helper that comes late takes nothing.
    job_ = nullptr;
}

void ReaderPool::TakeJobs(int reader) {
    for (;;) {
        const Job* job;
        std::size_t index;
        {
            std::lock_guard guard(mutex_);
            if (!job_ || taken_ >= count_ || (stop_ && stop_->load())) return;
            job = job_;
            index = taken_++;
        }
        (*job)(index, reader);
        std::lock_guard guard(mutex_);
        if (++done_ == taken_) finished_.notify_all();
    }
}

void ReaderPool::HelperLoop(int reader) {
    std::uint64_t seenBatch = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // A helper compares batch numbers, so spurious wakeups are ignored and a batch it
            // missed is not run again.
            wake_.wait(lock, [&] { return shuttingDown_ || batch_ != seenBatch; });
            if (shuttingDown_) return;
            seenBatch = batch_;
        }
        TakeJobs(reader);
    }
}
