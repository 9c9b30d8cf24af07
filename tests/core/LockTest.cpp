/*
 * Tests the locks. DLock tracks an owning thread, does not count nested locking, and supports
 * timed waits. A waiting lock runs a pump hook, which lets another thread be released while the
 * lock is still blocked. DAutoLock releases only a hold it took itself. DProps entries stay
 * consistent under concurrent writers, and ULock counts nested entries.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Lock.h"
#include "core/Props.h"
#include "core/Pump.h"

namespace {

TEST(DLockTest, OwnerRelocksWithoutNestingAndOneUnlockReleases) {
    DLock lock;
    EXPECT_FALSE(lock.IsLocked());
    ASSERT_TRUE(lock.Lock());
    EXPECT_EQ(lock.Owner(), CurrentThreadId());
    // The owner locking again succeeds at once without nesting, so the single Unlock below frees
    // the lock.
    EXPECT_TRUE(lock.Lock(5));
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(lock.Owner(), 0u);
    EXPECT_EQ(lock.SetMark(4), 4);
    // SetMark(-1) answers the mark set before, 4.
    EXPECT_EQ(lock.SetMark(-1), 4);
}

TEST(DLockTest, TimedLockFailsWhileAnotherThreadHoldsIt) {
    DLock lock;
    std::atomic<bool> held{false}, release{false};
    // The atomics form a handshake: the main thread waits until the holder owns the lock and later
    // lets it go.
    std::thread holder([&] {
        lock.Lock();
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.Unlock();
    });
    while (!held) std::this_thread::yield();

    // An Unlock from a thread that is not the owner is ignored, so the lock stays held.
    lock.Unlock();  // not the owner: ignored
    EXPECT_TRUE(lock.IsLocked());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock.Lock(100));
    // A timed Lock that fails waits about its full 100 ms; 90 ms leaves room for clock slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_FALSE(LockWithin(lock, 20));

    release = true;
    holder.join();
    EXPECT_TRUE(LockWithin(lock, 1000));
    lock.Unlock();
}

TEST(DLockTest, AutoLockUnlocksOnlyWhatItLocked) {
    DLock lock;
    lock.Lock();
    {
        DAutoLock inner(lock);
        // The lock is already held by this thread, so the guard took nothing, reports false and
        // will not unlock on leaving.
        EXPECT_FALSE(inner.Locked());
    }
    EXPECT_TRUE(lock.IsLocked());  // the outer hold survives the inner guard
    lock.Unlock();
    {
        DAutoLock guard(lock);
        EXPECT_TRUE(guard.Locked());
        EXPECT_TRUE(lock.IsLocked());
    }
    EXPECT_FALSE(lock.IsLocked());
}

TEST(DLockTest, PumpThreadDispatchesWhileWaiting) {
    DLock lock;
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        lock.Lock();
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.Unlock();
    });
    while (!held) std::this_thread::yield();

    int pumped = 0;
    // The holder lets go only on the 20th hook call, so Lock can return only if the hook ran while
    // it was waiting.
    SetPumpHook([&] {
        if (++pumped == 20) release = true;
    });
    EXPECT_TRUE(lock.Lock());
    EXPECT_GE(pumped, 20);
    lock.Unlock();
    SetPumpHook({});
    holder.join();
}

TEST(DLockTest, PropsStayConsistentUnderConcurrentWriters) {
    DProps shared;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&shared, t] {
            for (int i = 0; i < kEach; ++i) {
                shared.PutLong("t" + std::to_string(t) + "." + std::to_string(i), i);
                shared.PutLong("counter", i);
            }
        });
    }
    for (auto& th : threads) th.join();
    // 4 threads times 500 distinct keys plus the one shared "counter" key gives 2001; any lost
    // insert lowers the count.
    EXPECT_EQ(shared.Count(), kThreads * kEach + 1);
}

TEST(ULockTest, ReentrantAndCounted) {
    ULock lock;
    lock.Enter();
    lock.Enter();
    EXPECT_EQ(lock.Entries(), 2);
    lock.Leave();
    lock.Leave();
    EXPECT_EQ(lock.Entries(), 0);
}

}  // namespace
