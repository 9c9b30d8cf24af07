#pragma once
// A small fixed set of reader threads that run one batch of jobs at a time: RunAll hands
// out the job numbers 0..count-1 and returns when all are done.
//
// The content check reads in lock-step: every file of a run reads one chunk, then the runs
// are compared, then the next chunk. That means many short batches, so the helper threads
// are made once and wait between batches instead of being started for every chunk, and the
// caller of RunAll reads too: a batch of a few files never waits for a helper to wake up,
// as the caller takes whatever no helper has taken yet.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ReaderPool {
public:
    // job(index, reader): reader is the number (0..Readers()-1) of the thread that runs it;
    // the caller of RunAll is the last one.
    using Job = std::function<void(std::size_t index, int reader)>;

    // readers: how many threads read at most, the caller of RunAll included (at least 1).
    explicit ReaderPool(int readers);
    ~ReaderPool();
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    // Runs job for every index below count and waits for all of them. Once stop is set no
    // further index is handed out (those already running finish).
    void RunAll(std::size_t count, const Job& job, const std::atomic<bool>* stop);
    int Readers() const { return static_cast<int>(helpers_.size()) + 1; }

private:
    void HelperLoop(int reader);
    // Runs jobs of the current batch until none is left to take.
    void TakeJobs(int reader);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> helpers_;
    // The current batch, all guarded by mutex_. No job is taken while job_ is null.
    const Job* job_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    std::size_t count_ = 0;
    std::size_t taken_ = 0;
    std::size_t done_ = 0;
    std::uint64_t batch_ = 0;
    bool shuttingDown_ = false;
};
