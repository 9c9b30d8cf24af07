#pragma once
// Worker threads with a fixed life cycle, command receivers run as threads, and pools that
// bound how many of them run at once.
//
// A DThread runs Initialize once, then Process while it answers true, then Finalize, on a
// thread of its own. Stopping is cooperative: Break sets a flag that the loop and long
// Process calls poll; nothing ever kills a thread. A finished object can be started again.
//
// Destruction rule for subclasses: ~DThread breaks the run and waits for it, but by then the
// subclass part of the object is already gone while the worker may still be inside one of
// its overrides. Every subclass that overrides Initialize, Process or Finalize therefore
// calls StopAndWait() first thing in its own destructor.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Command.h"
#include "Lock.h"
#include "Props.h"

// The one way threads of the engine wait for each other. Whoever changes state that others
// may wait for (a worker that ends or is asked to stop, a history whose save was filed ...)
// raises the signal; a waiter states its condition and re-checks it whenever the signal
// rises. A worker blocks in the kernel; the interface thread (the pump thread) never blocks:
// it waits in short slices and dispatches its messages between them.
class WaitSignal {
public:
    void Raise();
    // Waits until done() answers true; false when timeoutMs (>= 0) passed first. done() is
    // called without any lock of the signal held.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs = -1);

private:
    std::mutex mutex_;
    std::condition_variable raised_;
    std::uint64_t epoch_ = 0;
};

// The process-wide signal every DThread raises when its run ends and when it is broken.
WaitSignal& ThreadSignal();

// Root of every thread object.
class Thread {
public:
    virtual ~Thread() = default;
    virtual void StopAndWait() {}
    virtual int Run() = 0;
    // Threads are always started at normal priority; the argument is kept for callers that
    // pass one.
    virtual bool Start(int priority = 0) {
        (void)priority;
        return false;
    }
    virtual void Break() {}
    virtual bool IsRunning() const { return false; }
    virtual int Result() const { return 0; }
};

class DThread : public Thread {
public:
    DThread() = default;
    DThread(const DThread&) = delete;
    DThread& operator=(const DThread&) = delete;
    // Breaks the run and waits for it (see the destruction rule above).
    ~DThread() override;

    // Break, then wait until the run has ended. Called on the object's own thread it only
    // breaks: a thread cannot wait for itself.
    void StopAndWait() override;
    // The life cycle; runs on the new thread.
    int Run() final;
    // False when the object is already running or the system refuses a new thread.
    bool Start(int priority = 0) override;
    // Asks a running object to stop after the current Process call.
    void Break() override;
    bool IsRunning() const override { return running_.load(); }
    // 1 when the last run ended without a stop request (set by the default Finalize).
    int Result() const override { return result_.load(); }

    // Answers true; false ends the run before any Process call.
    virtual bool Initialize() { return true; }
    // One unit of work; true asks to be called again. Long units poll IsStopping().
    virtual bool Process();
    // Sets the result to "not stopped".
    virtual void Finalize();

    bool IsStopping() const { return stopping_.load(); }
    // Stores the name; when running, it becomes the system's name of the thread (cut to the
    // 15 bytes the system keeps, never inside a UTF-8 character).
    void SetName(std::string_view name);
    std::string Name() const;
    // CurrentThreadId() of the running worker; 0 when none or after Break.
    ThreadId ThreadIdentifier() const { return threadId_.load(); }
    // How many times Start has succeeded (lets a pool tell "finished" from "not yet run").
    // Start publishes it as its very last step.
    unsigned StartCount() const { return starts_.load(); }
    // Releases the system thread of a finished run; does nothing while running.
    void ReleaseFinishedThread();
    // Waits until the run has ended (joining its system thread); at once when nothing runs
    // or when called on the object's own thread.
    void WaitUntilFinished();
    // The lock that serialises Start and Break with Process.
    DLock& LockObject() { return lock_; }

    // Dispatches at most one pending message of the calling thread; with sleep set, sleeps
    // 1 ms on every 512th call in the process.
    static void Yield(bool sleep);
    // Sleeps about ms milliseconds (at most 1000) in shrinking steps, dispatching messages
    // between them; ms <= 0 only yields the processor. With every > 1 only every every-th
    // call in the process waits at all.
    static void Wait(int ms, int every);

protected:
    // Called by Start, under the object's lock, before the new thread exists.
    virtual void OnStart() {}
    // What Break does for this object's own thread, without any override's extras.
    void BreakThread();
    // True on the thread this object's run executes on.
    bool IsCallerOwnThread() const;

private:
    void ApplyNameToCallingThread();

    DLock lock_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int> result_{0};
    std::atomic<ThreadId> threadId_{0};
    std::atomic<unsigned> starts_{0};
    mutable std::mutex handleMutex_;  // guards handle_ and name_
    std::thread handle_;
    std::string name_;
};

// Runs a command receiver as a thread. The receiver gets "thread.initialize", then
// "thread.process" repeatedly, then "thread.finalize", each with the task's property list;
// it ends the work by putting "thread.stop" = 1 into that list.
class DThreadTask : public DThread {
public:
    explicit DThreadTask(DPropsCommand* receiver = nullptr) : receiver_(receiver) {}
    ~DThreadTask() override;

    bool Initialize() override;
    bool Process() override;
    void Finalize() override;

    DProps& Props() { return props_; }
    // The receiver is not owned; change it only while the task is not running.
    void SetReceiver(DPropsCommand* receiver) { receiver_.store(receiver); }
    DPropsCommand* Receiver() const { return receiver_.load(); }

protected:
    // A fresh start forgets the "thread.stop" of the previous run.
    void OnStart() override;

private:
    bool StopRequested() const;

    DProps props_;
    std::atomic<DPropsCommand*> receiver_;
};

// Runs a set of thread objects.
//
// Bounded mode (limit > 0): the pool's own thread starts the added threads in order, keeping
// at most limit of them running, and ends once all have finished.
// Unbounded mode (limit 0): whoever adds a thread starts it, before or after adding it; the
// pool forgets each one once it has run and finished (deleting the owned ones) and ends when
// stop-when-empty is set and nothing is left. Do not add a finished thread that is to be
// started again later: it counts as done.
// With no thread added at all the pool keeps running only while stop-when-empty is clear.
//
// A thread added with flag kOwned is the pool's, deleted when the pool forgets it: in
// unbounded mode once it has finished, in bounded mode when the run ends; Cleanup stops one
// that still runs before deleting it. Other threads belong to the caller, who must keep
// them alive until the pool has forgotten them (Cleanup, StopAndWait, or the pool's end).
class DThreadPool : public DThread {
public:
    static constexpr std::uint32_t kOwned = 1;

    explicit DThreadPool(bool stopWhenEmpty = true, int limit = 0);
    ~DThreadPool() override;

    // False for a null thread, one already added, or during a bounded run (a bounded run
    // schedules what was added before it started).
    bool Add(DThread* thread, std::uint32_t flags = 0);
    // Cleans up and sets the mode for the next run. False (changing nothing) for a negative
    // limit.
    virtual bool Configure(bool stopWhenEmpty, int limit);
    // Breaks every added thread and waits until each has stopped; then cleans up if asked.
    void StopAll(bool cleanup);
    // Forgets every added thread, deleting the owned ones (stopping any still running).
    void Cleanup();

    // Stops the pool's own thread and cleans up; threads the caller owns keep running.
    void StopAndWait() override;
    // Breaks the pool's own thread and every added thread.
    void Break() override;
    bool Initialize() override;
    bool Process() override;
    void Finalize() override;

    int Limit() const;
    // Threads started by all pools of the process and not yet seen finished.
    static int StartedThreads();

private:
    struct TaskEntry {
        std::uint32_t flags;
        DThread* thread;
    };
    enum class StartState { NotStarted, Started, Refused };
    struct ActiveEntry {
        StartState state;
        DThread* thread;
    };

    bool ProcessBounded();
    bool ProcessUnbounded();
    // Whether the pool's thread has work: a thread ended, or room for one more to start.
    bool SomethingToDo() const;
    void StartMore();

    mutable DLock poolLock_;  // guards everything below
    std::vector<TaskEntry> tasks_;
    std::vector<ActiveEntry> active_;
    int limit_;
    bool stopWhenEmpty_;
    int runningCount_ = 0;
    bool scheduling_ = false;  // a bounded run is between Initialize and Cleanup
    std::atomic<bool> breakingTasks_{false};  // Break asked to stop the threads too
};

// Processing-mode policy of a scan, from the report's "prior" value (0 background,
// 2 full load as stored by the options, 1 full load with small pools).

// Threads of the pool that runs the top-level folder tasks.
int TopLevelPoolLimit();
// Threads of each folder's pool for its subfolders in full load mode: 2 when prior is 1,
// otherwise 4 on machines with more than 4 processors and 2 on the others.
int FolderPoolLimit(int prior);
int FolderPoolLimit(int prior, int processors);
// Processors of the machine; 1 when the system does not say.
int ProcessorCount();
// Background mode: each top-level task walks its whole subtree on its own thread.
bool IsBackgroundMode(int prior);
