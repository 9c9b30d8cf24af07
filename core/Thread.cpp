#include "Thread.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "Pump.h"

namespace {

// The DThread whose Run executes on this thread, so an object can tell that it is being
// asked to wait for itself.
thread_local const DThread* runningHere = nullptr;

// Threads started by bounded pools and not yet seen finished.
std::atomic<int> startedPoolThreads{0};

// Linux keeps 15 bytes of a thread's name; cut before a UTF-8 character that would not fit.
std::string SystemThreadName(const std::string& name) {
    constexpr size_t kMaxBytes = 15;
    if (name.size() <= kMaxBytes) return name;
    size_t cut = kMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// DThread

// ---------------------------------------------------------------------------------------
// WaitSignal

void WaitSignal::Raise() {
    {
        std::lock_guard guard(mutex_);
        ++epoch_;
    }
    raised_.notify_all();
}

bool WaitSignal::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool limited = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    // The interface thread dispatches its messages every few milliseconds while it waits.
    constexpr auto kPumpSlice = std::chrono::milliseconds(5);
    const bool pumping = IsPumpThread();
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard guard(mutex_);
            seen = epoch_;
        }
        // Read after the epoch: a change made from here on raises the epoch past seen.
        if (done()) return true;
        if (limited && Clock::now() >= deadline) return false;
        if (pumping) PumpOneMessage();
        std::unique_lock lock(mutex_);
        auto raised = [&] { return epoch_ != seen; };
        if (pumping) {
            Clock::time_point until = Clock::now() + kPumpSlice;
            if (limited && deadline < until) until = deadline;
            raised_.wait_until(lock, until, raised);
        } else if (limited) {
            raised_.wait_until(lock, deadline, raised);
        } else {
            raised_.wait(lock, raised);
        }
    }
}

WaitSignal& ThreadSignal() {
    static WaitSignal* signal = new WaitSignal;  // never destroyed: threads may end at exit
    return *signal;
}

// ---------------------------------------------------------------------------------------
// DThread

DThread::~DThread() {
    BreakThread();
    WaitUntilFinished();
    std::lock_guard guard(handleMutex_);
    // Only an object deleted by its own worker lands here with the worker still alive.
    if (handle_.joinable()) handle_.detach();
}

void DThread::StopAndWait() {
    Break();
    WaitUntilFinished();
}

void DThread::WaitUntilFinished() {
    if (IsCallerOwnThread()) return;
    if (!IsPumpThread()) {
        // A worker simply joins the run's system thread.
        std::thread finished;
        {
            std::lock_guard guard(handleMutex_);
            if (handle_.joinable() && handle_.get_id() != std::this_thread::get_id()) finished = std::move(handle_);
        }
        if (finished.joinable()) finished.join();
    }
    // Another waiter may have taken the system thread; the run still announces its end.
    ThreadSignal().WaitUntil([this] { return !running_.load(); });
    ReleaseFinishedThread();
}

void DThread::ReleaseFinishedThread() {
    std::lock_guard guard(handleMutex_);
    if (running_.load() || !handle_.joinable()) return;
    if (handle_.get_id() == std::this_thread::get_id()) return;
    handle_.join();
}

int DThread::Run() {
    const DThread* outer = runningHere;
    runningHere = this;
    // Start has set running and cleared stopping and result. Stopping is not cleared again
    // here: a Break that arrives before the new thread gets going must not be lost.
    running_.store(true);
    threadId_.store(CurrentThreadId());
    ApplyNameToCallingThread();

    if (Initialize() && running_.load()) {
        while (!IsStopping() && Process()) {
            Yield(false);
            if (!running_.load()) break;
        }
    }
    Finalize();

    const int result = result_.load();
    threadId_.store(0);
    stopping_.store(false);
    // The last touch of the object: from here on it may be restarted or destroyed.
    running_.store(false);
    runningHere = outer;
    ThreadSignal().Raise();
    return result;
}

bool DThread::Start(int priority) {
    (void)priority;  // every thread runs at normal priority
    bool started = false;
    {
        DAutoLock guard(lock_);
        if (running_.load()) return false;
        OnStart();

        std::lock_guard handleGuard(handleMutex_);
        // The previous run has ended; collect its system thread before making a new one.
        if (handle_.joinable()) handle_.join();
        running_.store(true);
        stopping_.store(false);
        result_.store(0);
        try {
            handle_ = std::thread([this] { Run(); });
            started = true;
        } catch (const std::system_error&) {
            running_.store(false);
        }
    }
    // Published after the locks are released: once a pool sees the count move and the run
    // ended, it may delete the object.
    if (started) starts_.fetch_add(1);
    return started;
}

void DThread::Break() {
    BreakThread();
}

void DThread::BreakThread() {
    if (!running_.load()) return;
    stopping_.store(true);
    // Whoever waits for this object (its own run included) re-checks now.
    ThreadSignal().Raise();
    // Lets a Process unit that holds the lock finish before the caller goes on.
    { DAutoLock guard(lock_); }
    threadId_.store(0);
}

bool DThread::Process() {
    DAutoLock guard(lock_);
    return false;
}

void DThread::Finalize() {
    result_.store(IsStopping() ? 0 : 1);
}

void DThread::SetName(std::string_view name) {
    std::lock_guard guard(handleMutex_);
    name_ = std::string(name);
    if (name_.empty() || !running_.load()) return;
    const std::string systemName = SystemThreadName(name_);
    if (IsCallerOwnThread()) {
        pthread_setname_np(pthread_self(), systemName.c_str());
    } else if (handle_.joinable()) {
        // The handle stays valid until joined, and joining needs the mutex we hold.
        pthread_setname_np(handle_.native_handle(), systemName.c_str());
    }
}

std::string DThread::Name() const {
    std::lock_guard guard(handleMutex_);
    return name_;
}

void DThread::ApplyNameToCallingThread() {
    std::lock_guard guard(handleMutex_);
    if (!name_.empty()) pthread_setname_np(pthread_self(), SystemThreadName(name_).c_str());
}

bool DThread::IsCallerOwnThread() const {
    return runningHere == this;
}

void DThread::Yield(bool sleep) {
    static std::atomic<std::uint64_t> calls{0};
    PumpOneMessage();
    if (!sleep) return;
    if ((calls.fetch_add(1, std::memory_order_relaxed) + 1) % 512 == 0) SleepMs(1);
}

void DThread::Wait(int ms, int every) {
    static std::atomic<std::uint64_t> calls{0};
    if (every > 1) {
        const std::uint64_t n = calls.fetch_add(1, std::memory_order_relaxed) + 1;
        if (n % static_cast<std::uint64_t>(every) != 0) return;
    }
    PumpOneMessage();
    if (ms <= 0) {
        std::this_thread::yield();
        return;
    }
    // Halving steps keep a waiting interface thread dispatching more often near the end.
    int step = std::min(ms, 1000);
    for (int i = 0; i < step; ++i) {
        step = step / 2 + 1;
        SleepMs(step);
        PumpOneMessage();
    }
}

// ---------------------------------------------------------------------------------------
// DThreadTask

DThreadTask::~DThreadTask() {
    StopAndWait();
}

void DThreadTask::OnStart() {
    DAutoLock guard(props_.LockObject());
    const int stop = props_.Find(cmd::kThreadStop);
    if (stop >= 0) props_.RemoveAt(stop);
}

bool DThreadTask::StopRequested() const {
    return props_.GetInt(cmd::kThreadStop) == 1;
}

bool DThreadTask::Initialize() {
    DPropsCommand* receiver = receiver_.load();
    if (!receiver) return false;
    receiver->OnCommand(cmd::kThreadInitialize, &props_);
    return !StopRequested();
}

bool DThreadTask::Process() {
    DPropsCommand* receiver = receiver_.load();
    if (!receiver) return false;
    receiver->OnCommand(cmd::kThreadProcess, &props_);
    return !StopRequested();
}

void DThreadTask::Finalize() {
    DThread::Finalize();
    if (DPropsCommand* receiver = receiver_.load()) receiver->OnCommand(cmd::kThreadFinalize, &props_);
}

// ---------------------------------------------------------------------------------------
// DThreadPool

DThreadPool::DThreadPool(bool stopWhenEmpty, int limit)
    : limit_(std::max(limit, 0)), stopWhenEmpty_(stopWhenEmpty) {}

DThreadPool::~DThreadPool() {
    StopAndWait();
}

bool DThreadPool::Add(DThread* thread, std::uint32_t flags) {
    if (!thread || thread == this) return false;
    DAutoLock guard(poolLock_);
    // A bounded run schedules what was added before it started; refuse rather than have a
    // thread forgotten unrun when the run ends.
    if (scheduling_) return false;
    for (const TaskEntry& entry : tasks_) {
        if (entry.thread == thread) return false;
    }
    tasks_.push_back({flags, thread});
    return true;
}

bool DThreadPool::Configure(bool stopWhenEmpty, int limit) {
    if (limit < 0) return false;
    Cleanup();
    DAutoLock guard(poolLock_);
    stopWhenEmpty_ = stopWhenEmpty;
    limit_ = limit;
    runningCount_ = 0;
    return true;
}

void DThreadPool::StopAll(bool cleanup) {
    {
        // Held throughout so the pool's own thread cannot delete a thread we wait for.
        DAutoLock guard(poolLock_);
        std::vector<DThread*> threads;
        for (const TaskEntry& entry : tasks_) threads.push_back(entry.thread);
        for (DThread* thread : threads) thread->Break();
        for (DThread* thread : threads) ThreadSignal().WaitUntil([thread] { return !thread->IsRunning(); });
    }
    if (cleanup) Cleanup();
}

void DThreadPool::Cleanup() {
    std::vector<DThread*> owned;
    {
        DAutoLock guard(poolLock_);
        for (const ActiveEntry& entry : active_) {
            if (entry.state == StartState::Started) startedPoolThreads.fetch_sub(1);
        }
        active_.clear();
        for (const TaskEntry& entry : tasks_) {
            if (entry.flags & kOwned) owned.push_back(entry.thread);
        }
        tasks_.clear();
        runningCount_ = 0;
        scheduling_ = false;
    }
    // Nobody can reach these any more. The destructor stops one that is still running.
    for (DThread* thread : owned) delete thread;
}

void DThreadPool::StopAndWait() {
    BreakThread();
    WaitUntilFinished();
    Cleanup();
}

void DThreadPool::Break() {
    // The pool's own flag first, without waiting for the pool lock: StartMore checks it before
    // every start, so nothing more is started. If the pool's thread gets to its Finalize before
    // this call gets the lock, Finalize breaks the threads itself.
    breakingTasks_.store(true);
    BreakThread();
    DAutoLock guard(poolLock_);
    for (const TaskEntry& entry : tasks_) entry.thread->Break();
}

bool DThreadPool::Initialize() {
    DAutoLock guard(poolLock_);
    runningCount_ = 0;
    if (limit_ > 0) {
        for (const ActiveEntry& entry : active_) {
            if (entry.state == StartState::Started) startedPoolThreads.fetch_sub(1);
        }
        active_.clear();
        for (const TaskEntry& entry : tasks_) active_.push_back({StartState::NotStarted, entry.thread});
        scheduling_ = true;
        StartMore();
    }
    return true;
}

void DThreadPool::StartMore() {
    int free = limit_ - runningCount_;
    for (ActiveEntry& entry : active_) {
        if (free <= 0 || IsStopping()) return;
        if (entry.state != StartState::NotStarted) continue;
        if (entry.thread->Start(0)) {
            entry.state = StartState::Started;
            startedPoolThreads.fetch_add(1);
        } else {
            // Already running on someone else's start, or no thread could be made: either
            // way the next walk sees whether it runs.
            entry.state = StartState::Refused;
        }
        ++runningCount_;
        --free;
    }
}

bool DThreadPool::Process() {
    const bool more = Limit() > 0 ? ProcessBounded() : ProcessUnbounded();
    // The pool's thread only watches the others: it sleeps until one of them ends. (A call
    // from elsewhere only takes stock.)
    if (more && IsCallerOwnThread()) ThreadSignal().WaitUntil([this] { return IsStopping() || SomethingToDo(); });
    return more;
}

bool DThreadPool::SomethingToDo() const {
    DAutoLock guard(poolLock_);
    if (limit_ > 0) {
        int running = 0;
        bool waiting = false;
        for (const ActiveEntry& entry : active_) {
            if (entry.state == StartState::NotStarted) {
                waiting = true;
            } else if (entry.thread->IsRunning()) {
                ++running;
            } else {
                return true;  // finished: to be collected
            }
        }
        return waiting && running < limit_;
    }
    for (const TaskEntry& entry : tasks_)
        if (entry.thread->StartCount() > 0 && !entry.thread->IsRunning()) return true;
    return stopWhenEmpty_ && tasks_.empty();
}

bool DThreadPool::ProcessBounded() {
    DAutoLock guard(poolLock_);
    if (tasks_.empty()) return !stopWhenEmpty_;
    runningCount_ = 0;
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->state == StartState::NotStarted) {
            ++it;
        } else if (it->thread->IsRunning()) {
            ++runningCount_;
            ++it;
        } else {
            if (it->state == StartState::Started) startedPoolThreads.fetch_sub(1);
            it->thread->ReleaseFinishedThread();
            it = active_.erase(it);
        }
    }
    StartMore();
    return !active_.empty();
}

bool DThreadPool::ProcessUnbounded() {
    std::vector<DThread*> finishedOwned;
    bool more = false;
    {
        DAutoLock guard(poolLock_);
        for (auto it = tasks_.begin(); it != tasks_.end();) {
            // A thread never started is waiting for its starter, not finished. Read the count
            // first: Start sets running before it publishes the count.
            const bool hasRun = it->thread->StartCount() > 0;
            if (hasRun && !it->thread->IsRunning()) {
                if (it->flags & kOwned) finishedOwned.push_back(it->thread);
                it = tasks_.erase(it);
            } else {
                ++it;
            }
        }
        more = !stopWhenEmpty_ || !tasks_.empty();
    }
    for (DThread* thread : finishedOwned) delete thread;
    return more;
}

void DThreadPool::Finalize() {
    // A broken pool may get here before its Break has told the threads: they must not be
    // forgotten still running. (StopAndWait stops the pool alone and leaves them be.)
    if (breakingTasks_.exchange(false)) {
        DAutoLock guard(poolLock_);
        for (const TaskEntry& entry : tasks_) entry.thread->Break();
    }
    Cleanup();
    DThread::Finalize();
}

int DThreadPool::Limit() const {
    DAutoLock guard(poolLock_);
    return limit_;
}

int DThreadPool::StartedThreads() {
    return startedPoolThreads.load();
}

// ---------------------------------------------------------------------------------------
// Processing-mode policy

int TopLevelPoolLimit() {
    return 8;
}

int FolderPoolLimit(int prior, int processors) {
    if (prior == 1) return 2;
    return processors > 4 ? 4 : 2;
}

int FolderPoolLimit(int prior) {
    return FolderPoolLimit(prior, ProcessorCount());
}

int ProcessorCount() {
    unsigned count = std::thread::hardware_concurrency();
    if (count == 0) {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        count = online > 0 ? static_cast<unsigned>(online) : 1;
    }
    return static_cast<int>(count);
}

bool IsBackgroundMode(int prior) {
    return prior == 0;
}
