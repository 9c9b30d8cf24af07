#pragma once
// The one worker thread of a preview view. A person holding an arrow key down moves through
// hundreds of files a minute: each new file replaces the job that waits and asks the running
// one to stop, so at most one file is read at a time and at most one waits, whatever the pace.
//
// A job reads and decodes on the worker and hands its result to the interface thread with a
// queued call (Deliver); it captures copies, never the view. Each job carries the generation
// it was submitted under, and the view applies a result only while that generation is still
// its current one, so a stopped or replaced job can never show a stale file. The destructor
// stops the running job and waits for it: a worker never outlives its view.
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class PreviewWorker {
public:
    // What a running job polls: true once it was replaced, cancelled or the worker is going.
    using StopFlag = std::shared_ptr<const std::atomic<bool>>;
    // A job gets the generation it runs under (for Deliver) and its stop flag.
    using Job = std::function<void(std::uint64_t generation, const StopFlag& stop)>;

    // receiver: the object whose thread (the interface thread) receives the results.
    PreviewWorker(QObject* receiver, std::string name);
    ~PreviewWorker();
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // Starts a new generation: the running job is asked to stop, a waiting one is dropped,
    // and results of earlier generations are ignored from now on. Never waits.
    std::uint64_t Cancel();
    // Cancel, then queues job under the new generation (starting the thread on first use).
    // Answers that generation.
    std::uint64_t Submit(Job job);
    // Runs job at once on the calling thread under a new generation (a foreground load).
    std::uint64_t RunHere(const Job& job);

    std::uint64_t Generation() const { return generation_.load(); }
    bool IsCurrent(std::uint64_t generation) const { return generation == generation_.load(); }
    // True while a job runs or waits.
    bool IsBusy() const;
    // Blocks until no job runs or waits (tests and benchmarks).
    void WaitIdle() const;

    // Hands apply to the interface thread; it runs there only while the receiver lives and
    // the generation is still current. Called from jobs (any thread); on the interface thread
    // itself (a foreground load) apply runs at once.
    void Deliver(std::uint64_t generation, std::function<void()> apply);

private:
    void Loop();

    QObject* receiver_;
    std::string name_;
    std::atomic<std::uint64_t> generation_{0};
    // Shared with Deliver's queued calls, which may run after the worker is gone.
    std::shared_ptr<std::atomic<std::uint64_t>> liveGeneration_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Job pending_;
    std::uint64_t pendingGeneration_ = 0;
    std::shared_ptr<std::atomic<bool>> pendingStop_;
    std::shared_ptr<std::atomic<bool>> runningStop_;
    bool running_ = false;
    bool quit_ = false;
    std::thread thread_;
};
