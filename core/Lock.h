#pragma once
// Owner-aware locks shared by every object that several threads touch.
//
// A DLock knows which thread holds it. Its owner may call Lock again and gets true without
// nesting; one Unlock by the owner releases it completely. Every locked object checks the
// owner first, so a thread that holds an object's lock can call any of its operations.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "ThreadId.h"

// Milliseconds from a monotonic high-resolution clock.
std::int64_t TickMs();

// One step of the process-wide back-off used while waiting for a lock: dispatch at most one
// message, then every 64th call sleep 1 ms, every 10th call yield, otherwise go on at once.
void BackOff();

// The null lock: always "acquired", never held.
class Locker {
public:
    virtual ~Locker() = default;
    virtual bool Lock(int timeoutMs = -1) { (void)timeoutMs; return true; }
    virtual void Unlock() {}
    virtual bool IsLocked() const { return false; }
    virtual ThreadId Owner() const { return 0; }
};

class DLock : public Locker {
public:
    DLock() = default;
    DLock(const DLock&) = delete;
    DLock& operator=(const DLock&) = delete;
    // Waits until nobody holds the lock.
    ~DLock() override;

    // timeoutMs -1 or 0 waits without limit. Answers true at once for the owner.
    bool Lock(int timeoutMs = -1) override;
    // Full release by the owner; ignored when called by any other thread.
    void Unlock() override;
    bool IsLocked() const override;
    ThreadId Owner() const override;
    // Stores n when n >= 0; answers the stored value. The mark has no other use.
    int SetMark(int n);

    bool IsOwnedByCaller() const { return Owner() == CurrentThreadId(); }

private:
    bool TryEnter();

    std::timed_mutex mutex_;
    std::atomic<ThreadId> owner_{0};
    std::atomic<bool> taken_{false};
    std::atomic<int> mark_{0};
};

// Scoped guard: locks unless the calling thread already owns the lock, and unlocks only
// what it locked.
class DAutoLock {
public:
    explicit DAutoLock(Locker* lock, int timeoutMs = -1);
    explicit DAutoLock(Locker& lock, int timeoutMs = -1) : DAutoLock(&lock, timeoutMs) {}
    ~DAutoLock();
    DAutoLock(const DAutoLock&) = delete;
    DAutoLock& operator=(const DAutoLock&) = delete;

    bool Locked() const { return lockedByMe_; }

private:
    Locker* lock_;
    bool lockedByMe_ = false;
};

// A plain recursive lock with an entry counter (used by the log).
class ULock {
public:
    void Enter();
    void Leave();
    int Entries() const { return entries_.load(); }

private:
    std::recursive_mutex mutex_;
    std::atomic<int> entries_{0};
};

// Generic acquisition of an object's lock from outside: loop { when the lock is not held,
// try Lock(1) and answer true on success; when the deadline (timeoutMs > 0) passed, answer
// false; back off }.
bool LockWithin(Locker& lock, int timeoutMs);
