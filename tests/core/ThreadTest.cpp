#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Command.h"
#include "core/Thread.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls until pred holds; false when it did not within the timeout.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = Clock::now() + timeout;
    while (!pred()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::string OsNameOfCallingThread() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// A worker that counts its life-cycle calls. Process runs `units` times (forever when
// negative) and holds back while the gate is closed.
class CountingThread : public DThread {
public:
    explicit CountingThread(int units = -1) : units_(units) {}
    ~CountingThread() override { StopAndWait(); }

    bool Initialize() override {
        ++initializes;
        return true;
    }
    bool Process() override {
        while (!gateOpen && !IsStopping()) std::this_thread::sleep_for(1ms);
        const int n = ++processes;
        {
            std::lock_guard guard(nameMutex);
            osName = OsNameOfCallingThread();
        }
        std::this_thread::sleep_for(1ms);
        return units_ < 0 || n % units_ != 0;
    }
    void Finalize() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(finalizeDelayMs));
        DThread::Finalize();
        ++finalizes;
    }
    std::string LastOsName() {
        std::lock_guard guard(nameMutex);
        return osName;
    }

    std::atomic<int> initializes{0}, processes{0}, finalizes{0};
    std::atomic<bool> gateOpen{true};
    int finalizeDelayMs = 0;

private:
    const int units_;
    std::mutex nameMutex;
    std::string osName;
};

TEST(DThreadTest, StartOnRunningObjectAnswersFalseAndStartsNothing) {
    CountingThread worker;
    worker.gateOpen = false;
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitFor([&] { return worker.initializes == 1; }));
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.Start());

    worker.StopAndWait();
    EXPECT_EQ(worker.initializes, 1);
    EXPECT_EQ(worker.finalizes, 1);
    EXPECT_EQ(worker.Result(), 0);  // it was stopped
}

TEST(DThreadTest, FinishedObjectCanBeStartedAgain) {
    CountingThread worker(3);
    for (int run = 1; run <= 3; ++run) {
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
        EXPECT_EQ(worker.initializes, run);
        EXPECT_EQ(worker.processes, 3 * run);
        EXPECT_EQ(worker.finalizes, run);
        EXPECT_EQ(worker.Result(), 1);
        EXPECT_FALSE(worker.IsStopping());
    }
}

TEST(DThreadTest, StopAndWaitReturnsOnlyAfterFinalizeHasRun) {
    CountingThread worker;
    worker.finalizeDelayMs = 50;
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitFor([&] { return worker.processes > 0; }));
    worker.StopAndWait();
    EXPECT_EQ(worker.finalizes, 1);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.ThreadIdentifier(), 0u);
}

TEST(DThreadTest, BreakStopsAnEndlessProcessLoop) {
    // Also right after Start, before the new thread got going: the request must not be lost.
    for (bool breakAtOnce : {true, false}) {
        for (int round = 0; round < 10; ++round) {
            CountingThread worker;
            ASSERT_TRUE(worker.Start());
            if (!breakAtOnce) {
                ASSERT_TRUE(WaitFor([&] { return worker.processes > 3; }));
            }
            worker.Break();
            ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); })) << "breakAtOnce=" << breakAtOnce;
            EXPECT_EQ(worker.Result(), 0);
            EXPECT_EQ(worker.finalizes, 1);
        }
    }
}

TEST(DThreadTest, StopAndWaitCalledByTheWorkerItselfOnlyBreaks) {
    class SelfStopping : public DThread {
    public:
        ~SelfStopping() override { StopAndWait(); }
        bool Process() override {
            StopAndWait();
            return true;
        }
    } worker;
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(worker.Result(), 0);
}

TEST(DThreadTest, DestroyingARunningObjectStopsIt) {
    auto worker = std::make_unique<CountingThread>();
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(WaitFor([&] { return worker->processes > 0; }));
    worker.reset();  // must neither hang nor race (checked by the sanitizer builds)
    SUCCEED();
}

TEST(DThreadTest, NameReachesTheSystemCutToFifteenBytes) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"scan", "scan"},
        {"folvane-scan-worker-1", "folvane-scan-wo"},
        {"abcdefghijklmn\xC3\xA9", "abcdefghijklmn"},  // never half a UTF-8 character
    };
    for (const Case& c : cases) {
        CountingThread worker(1);
        worker.SetName(c.name);
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
        EXPECT_EQ(worker.LastOsName(), c.expected);
        EXPECT_EQ(worker.Name(), c.name);
    }

    CountingThread renamed;
    ASSERT_TRUE(renamed.Start());
    renamed.SetName("renamed-live");
    EXPECT_TRUE(WaitFor([&] { return renamed.LastOsName() == "renamed-live"; }));
}

TEST(DThreadTest, WaitIsCappedAtOneSecondAndEveryNthCallOnlyWaits) {
    auto start = Clock::now();
    DThread::Wait(5000, 1);
    auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 3s);

    // Only one call in a million waits: this one returns at once.
    start = Clock::now();
    DThread::Wait(1000, 1000000);
    EXPECT_LT(Clock::now() - start, 500ms);
}

// ---------------------------------------------------------------------------------------

// Receiver that records the commands it gets and puts "thread.stop" = 1 at a chosen point.
class RecordingReceiver : public DPropsCommand {
public:
    // stopAtProcess 0: stop during "thread.initialize"; n > 0: during the n-th "thread.process".
    explicit RecordingReceiver(int stopAtProcess) : stopAtProcess_(stopAtProcess) {}

    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        std::lock_guard guard(mutex_);
        commands_.emplace_back(command);
        if (command == cmd::kThreadInitialize) processCalls_ = 0;
        const bool stopNow = (command == cmd::kThreadInitialize && stopAtProcess_ == 0) ||
                             (command == cmd::kThreadProcess && ++processCalls_ == stopAtProcess_);
        if (stopNow) props->PutLong(cmd::kThreadStop, 1);
        return 1;
    }
    std::vector<std::string> TakeCommands() {
        std::lock_guard guard(mutex_);
        return std::exchange(commands_, {});
    }

private:
    const int stopAtProcess_;
    int processCalls_ = 0;
    std::mutex mutex_;
    std::vector<std::string> commands_;
};

TEST(DThreadTaskTest, ReceiverEndsTheWorkWithThreadStop) {
    using Commands = std::vector<std::string>;
    struct Case {
        int stopAtProcess;
        Commands expected;
    };
    const Case cases[] = {
        {0, {"thread.initialize", "thread.finalize"}},
        {3, {"thread.initialize", "thread.process", "thread.process", "thread.process", "thread.finalize"}},
    };
    for (const Case& c : cases) {
        RecordingReceiver receiver(c.stopAtProcess);
        DThreadTask task(&receiver);
        // A restart forgets the previous run's "thread.stop" and runs the same way again.
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(task.Start());
            ASSERT_TRUE(WaitFor([&] { return !task.IsRunning(); }));
            EXPECT_EQ(receiver.TakeCommands(), c.expected) << "stopAtProcess=" << c.stopAtProcess;
            EXPECT_EQ(task.Props().GetInt(cmd::kThreadStop), 1);
            EXPECT_EQ(task.Result(), 1);
        }
    }
}

TEST(DThreadTaskTest, WithoutReceiverEndsAtOnce) {
    DThreadTask task;
    ASSERT_TRUE(task.Start());
    EXPECT_TRUE(WaitFor([&] { return !task.IsRunning(); }));
}

// ---------------------------------------------------------------------------------------

// Shared instruments of the pool tests.
struct PoolProbe {
    std::atomic<int> running{0};
    std::atomic<int> highWater{0};
    std::atomic<int> finished{0};
    std::atomic<int> deleted{0};
};

// One unit of work that measures how many of its kind run at once. It lingers until a peer
// has been seen running (or a second passed), so a limit above one is really exercised.
class ProbeThread : public DThread {
public:
    explicit ProbeThread(PoolProbe& probe, bool endless = false) : probe_(probe), endless_(endless) {}
    ~ProbeThread() override {
        StopAndWait();
        ++probe_.deleted;
    }
    bool Initialize() override {
        const int now = ++probe_.running;
        int seen = probe_.highWater.load();
        while (now > seen && !probe_.highWater.compare_exchange_weak(seen, now)) {
        }
        return true;
    }
    bool Process() override {
        const auto giveUp = Clock::now() + 1s;
        while (probe_.highWater < 2 && Clock::now() < giveUp && !IsStopping()) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(2ms);
        return endless_;
    }
    void Finalize() override {
        --probe_.running;
        ++probe_.finished;
        DThread::Finalize();
    }

private:
    PoolProbe& probe_;
    const bool endless_;
};

TEST(DThreadPoolTest, BoundedPoolKeepsToItsLimitAndEndsWhenAllFinished) {
    PoolProbe probe;
    std::vector<std::unique_ptr<ProbeThread>> threads;
    for (int i = 0; i < 5; ++i) threads.push_back(std::make_unique<ProbeThread>(probe));
    const int startedBefore = DThreadPool::StartedThreads();

    DThreadPool pool;
    ASSERT_TRUE(pool.Configure(true, 2));
    for (auto& thread : threads) ASSERT_TRUE(pool.Add(thread.get()));

    // Driven by hand so the answer of Process can be checked against the work done.
    ASSERT_TRUE(pool.Initialize());
    const auto deadline = Clock::now() + 20s;
    auto allFinished = [&] {
        for (auto& thread : threads)
            if (thread->IsRunning()) return false;
        return probe.finished == 5;
    };
    for (;;) {
        const bool doneBefore = allFinished();
        if (!pool.Process()) break;
        ASSERT_FALSE(doneBefore) << "Process still answered true after all had finished";
        ASSERT_LT(Clock::now(), deadline);
    }
    EXPECT_EQ(probe.finished, 5);
    EXPECT_EQ(probe.highWater, 2);
    EXPECT_EQ(DThreadPool::StartedThreads(), startedBefore);
    pool.Finalize();

    // The same pool runs a second batch on its own thread.
    for (auto& thread : threads) ASSERT_TRUE(pool.Add(thread.get()));
    ASSERT_TRUE(pool.Start());
    ASSERT_TRUE(WaitFor([&] { return !pool.IsRunning(); }, 20s));
    EXPECT_EQ(probe.finished, 10);
    EXPECT_EQ(probe.highWater, 2);
    EXPECT_EQ(pool.Result(), 1);
    EXPECT_EQ(probe.deleted, 0);  // not the pool's
}

// Endless work that stops only when told to; the first one to run breaks the whole pool,
// the way a progress hook inside a task stops a build.
class BreakingThread : public DThread {
public:
    BreakingThread(DThreadPool& pool, std::atomic<bool>& breakSent) : pool_(pool), breakSent_(breakSent) {}
    ~BreakingThread() override { StopAndWait(); }
    bool Process() override {
        if (!breakSent_.exchange(true)) pool_.Break();
        std::this_thread::sleep_for(1ms);
        return true;
    }

private:
    DThreadPool& pool_;
    std::atomic<bool>& breakSent_;
};

TEST(DThreadPoolTest, BreakFromInsideATaskStopsEveryTaskOfTheRun) {
    for (int round = 0; round < 50; ++round) {
        DThreadPool pool(true, 8);
        std::atomic<bool> breakSent{false};
        std::vector<std::unique_ptr<BreakingThread>> threads;
        for (int i = 0; i < 6; ++i) {
            threads.push_back(std::make_unique<BreakingThread>(pool, breakSent));
            ASSERT_TRUE(pool.Add(threads.back().get()));
        }
        ASSERT_TRUE(pool.Start());
        const auto giveUp = Clock::now() + 20s;
        auto anyRunning = [&] {
            if (pool.IsRunning()) return true;
            for (auto& t : threads)
                if (t->IsRunning()) return true;
            return false;
        };
        while (anyRunning() && Clock::now() < giveUp) std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(anyRunning()) << "round " << round;  // endless tasks end only when broken
    }
}

TEST(DThreadPoolTest, AddRefusesNullDuplicatesAndLateThreadsAndBadLimits) {
    PoolProbe probe;
    ProbeThread endless(probe, true), late(probe);
    DThreadPool pool(true, 1);
    EXPECT_FALSE(pool.Add(nullptr));
    EXPECT_FALSE(pool.Add(&pool));
    ASSERT_TRUE(pool.Add(&endless));
    EXPECT_FALSE(pool.Add(&endless));
    EXPECT_FALSE(pool.Configure(true, -1));
    EXPECT_EQ(pool.Limit(), 1);

    ASSERT_TRUE(pool.Start());
    ASSERT_TRUE(WaitFor([&] { return endless.IsRunning(); }));
    EXPECT_FALSE(pool.Add(&late));  // the running batch was fixed at its start

    pool.Break();
    ASSERT_TRUE(WaitFor([&] { return !pool.IsRunning() && !endless.IsRunning(); }));
    EXPECT_EQ(pool.Result(), 0);
}

// Waiting threads sleep until the state they wait for is announced; they never miss an
// announcement made between their check and their sleep.
TEST(WaitSignalTest, WaitersWakeWhenTheSignalRises) {
    WaitSignal signal;
    EXPECT_TRUE(signal.WaitUntil([] { return true; }, 0));
    const auto start = Clock::now();
    EXPECT_FALSE(signal.WaitUntil([] { return false; }, 50));
    EXPECT_GE(Clock::now() - start, 50ms);

    std::atomic<bool> done{false};
    std::thread announcer([&] {
        std::this_thread::sleep_for(20ms);
        done = true;
        signal.Raise();
    });
    EXPECT_TRUE(signal.WaitUntil([&] { return done.load(); }, 10000));
    announcer.join();
}

TEST(DThreadPoolTest, EmptyPoolRunsOnlyWithoutStopWhenEmpty) {
    DThreadPool stopsWhenEmpty(true, 2), keepsRunning(false, 2);
    EXPECT_FALSE(stopsWhenEmpty.Process());
    EXPECT_TRUE(keepsRunning.Process());
    DThreadPool unbounded(false, 0);
    EXPECT_TRUE(unbounded.Process());
}

TEST(DThreadPoolTest, UnboundedPoolDeletesOwnedThreadsOnceTheyHaveRun) {
    PoolProbe probe;
    DThreadPool pool(true, 0);
    std::vector<ProbeThread*> threads;
    for (int i = 0; i < 3; ++i) {
        threads.push_back(new ProbeThread(probe));
        ASSERT_TRUE(pool.Add(threads.back(), DThreadPool::kOwned));
    }
    // Started before adding: also the pool's once it has finished.
    auto* early = new ProbeThread(probe);
    ASSERT_TRUE(early->Start());
    ASSERT_TRUE(pool.Add(early, DThreadPool::kOwned));

    ASSERT_TRUE(pool.Start());
    // Threads not yet started are waiting for their starter, not finished.
    std::this_thread::sleep_for(30ms);
    EXPECT_LE(probe.deleted, 1);
    EXPECT_TRUE(pool.IsRunning());

    for (ProbeThread* thread : threads) ASSERT_TRUE(thread->Start());  // the pool may delete it from here on
    EXPECT_TRUE(WaitFor([&] { return probe.deleted == 4; }));
    EXPECT_TRUE(WaitFor([&] { return !pool.IsRunning(); }));
    EXPECT_EQ(probe.finished, 4);
}

TEST(DThreadPoolTest, StopAllAndDestructionStopTheThreads) {
    PoolProbe probe;
    ProbeThread caller1(probe, true), caller2(probe, true);
    {
        DThreadPool pool(false, 0);
        auto* owned = new ProbeThread(probe, true);
        ASSERT_TRUE(owned->Start());
        ASSERT_TRUE(pool.Add(owned, DThreadPool::kOwned));
        ASSERT_TRUE(caller1.Start());
        ASSERT_TRUE(pool.Add(&caller1));
        ASSERT_TRUE(pool.Start());

        pool.StopAll(false);  // the pool's thread may now delete the stopped owned one
        EXPECT_FALSE(caller1.IsRunning());
        EXPECT_TRUE(pool.IsRunning());  // the pool itself was not asked to stop

        ASSERT_TRUE(caller2.Start());
        ASSERT_TRUE(pool.Add(&caller2));
        // Destroying the pool deletes what it owns and leaves the caller's threads alone.
    }
    EXPECT_EQ(probe.deleted, 1);
    EXPECT_TRUE(caller2.IsRunning());
    caller2.StopAndWait();

    // A running owned thread is stopped before the pool deletes it.
    {
        DThreadPool pool(true, 0);
        auto* owned = new ProbeThread(probe, true);
        ASSERT_TRUE(owned->Start());
        ASSERT_TRUE(pool.Add(owned, DThreadPool::kOwned));
        pool.Cleanup();
        EXPECT_EQ(probe.deleted, 2);
    }
}

TEST(ProcessingModeTest, PoolLimitsFollowThePriorAndTheMachine) {
    struct Case {
        int prior;
        int processors;
        int limit;
    };
    const Case cases[] = {
        {1, 16, 2}, {1, 2, 2}, {2, 5, 4}, {2, 4, 2}, {7, 8, 4}, {-3, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderPoolLimit(c.prior, c.processors), c.limit) << c.prior << "/" << c.processors;
    }
    EXPECT_EQ(TopLevelPoolLimit(), 8);
    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_TRUE(IsBackgroundMode(0));
    EXPECT_FALSE(IsBackgroundMode(2));
    EXPECT_FALSE(IsBackgroundMode(1));
}

}  // namespace
