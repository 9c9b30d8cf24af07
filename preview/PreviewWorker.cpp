/*
 * Runs at most one preview job at a time on a thread started at first use, keyed by generation
 * numbers. Cancel bumps generation_ and the shared liveGeneration_, raises the running job's stop
 * flag and drops the pending job. Submit then queues the new job, which Loop takes under the mutex
 * and runs unlocked. Deliver wraps a result so that it runs only while liveGeneration_ still
 * equals that job's generation.
 */
#include "preview/PreviewWorker.h"

#include <pthread.h>

#include <QMetaObject>
#include <QThread>
#include <exception>
#include <limits>

namespace {

// Stored at destruction; generations count up from 1 by one per Cancel, so queued results never
// match it.
constexpr std::uint64_t kNoGeneration = std::numeric_limits<std::uint64_t>::max();

}  // namespace

PreviewWorker::PreviewWorker(QObject* receiver, std::string name)
    : receiver_(receiver), name_(std::move(name)), liveGeneration_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

PreviewWorker::~PreviewWorker() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        quit_ = true;
        // The running job is told to stop; the join below waits for it to return.
        if (runningStop_) runningStop_->store(true);
        pending_ = nullptr;
        pendingStop_.reset();
    }
    // Results still queued for the interface thread find no generation to match.
    liveGeneration_->store(kNoGeneration);
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t PreviewWorker::Cancel() {
    std::lock_guard<std::mutex> guard(mutex_);
    // Each call gives a new number; the first Cancel gives 1.
    const std::uint64_t generation = ++generation_;
    liveGeneration_->store(generation);
    if (runningStop_) runningStop_->store(true);
    pending_ = nullptr;
    pendingStop_.reset();
    changed_.notify_all();
    return generation;
}

std::uint64_t PreviewWorker::Submit(Job job) {
    const std::uint64_t generation = Cancel();
    std::lock_guard<std::mutex> guard(mutex_);
    // Once destruction has begun, the job is dropped.
    if (quit_) return generation;
    pending_ = std::move(job);
    pendingGeneration_ = generation;
    pendingStop_ = std::make_shared<std::atomic<bool>>(false);
    // The thread starts on the first Submit; RunHere never starts it.
    if (!thread_.joinable()) thread_ = std::thread(&PreviewWorker::Loop, this);
    changed_.notify_all();
    return generation;
}

std::uint64_t PreviewWorker::RunHere(const Job& job) {
    const std::uint64_t generation = Cancel();
    // A fresh local flag that Cancel never raises, so a foreground job runs to its end.
    const StopFlag stop = std::make_shared<std::atomic<bool>>(false);
    try {
        job(generation, stop);
    } catch (const std::exception&) {
        // A job reports its own failures; one that throws shows nothing.
    }
    return generation;
}

bool PreviewWorker::IsBusy() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return running_ || pending_ != nullptr;
}

void PreviewWorker::WaitIdle() const {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !running_ && pending_ == nullptr; });
}

void PreviewWorker::Deliver(std::uint64_t generation, std::function<void()> apply) {
    // Without a receiver, the result is dropped.
    if (!receiver_) return;
    // The shared pointer copy keeps the counter alive for queued calls that run after the worker
    // is gone.
    std::shared_ptr<std::atomic<std::uint64_t>> live = liveGeneration_;
    auto run = [live, generation, apply = std::move(apply)] {
        if (live->load() == generation) apply();
    };
    // On the receiver's thread the call runs at once but is still checked against the generation.
    if (QThread::currentThread() == receiver_->thread()) {
        run();
        return;
    }
    QMetaObject::invokeMethod(receiver_, std::move(run), Qt::QueuedConnection);
}

void PreviewWorker::Loop() {
    ::pthread_setname_np(::pthread_self(), name_.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || pending_ != nullptr; });
        if (quit_) break;
        // Taking the job empties pending_, so IsBusy relies on running_ and a new Submit can queue
        // behind it.
        Job job = std::move(pending_);
        pending_ = nullptr;
        const std::uint64_t generation = pendingGeneration_;
        runningStop_ = std::move(pendingStop_);
        const StopFlag stop = runningStop_;
        running_ = true;
        // The mutex is released while the job runs, so Cancel and Submit never wait for it.
        lock.unlock();
        try {
            job(generation, stop);
        } catch (const std::exception&) {
            // A job reports its own failures; one that throws (out of memory) shows nothing.
        }
        job = nullptr;  // its captured data goes now, on the worker
        lock.lock();
        running_ = false;
        runningStop_.reset();
        // Wakes WaitIdle.
        changed_.notify_all();
    }
}
