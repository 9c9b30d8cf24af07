/*
 * Gives each thread a small id and builds DLock on a timed mutex with an atomic owner, so owner
 * checks and non-nesting re-entry need no mutex call. Waiting differs by thread: workers block in
 * the mutex, while the pump thread polls with BackOff so its messages keep flowing.
 */
#include "Lock.h"

#include <chrono>
#include <thread>

#include "Pump.h"

ThreadId CurrentThreadId() {
    static std::atomic<ThreadId> next{1};
    // Ids start at 1, so 0 stays free to mean "no owner"; each thread draws its id on its first
    // call and keeps it.
    thread_local ThreadId id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

std::int64_t TickMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void BackOff() {
    static std::atomic<std::uint64_t> calls{0};
    PumpOneMessage();
    // The counter is shared by every thread, so the 64/10 rhythm is process-wide; call 640 sleeps
    // rather than yields.
    std::uint64_t n = calls.fetch_add(1, std::memory_order_relaxed) + 1;
    if (n % 64 == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (n % 10 == 0) {
        std::this_thread::yield();
    }
}

DLock::~DLock() {
    // Whoever still holds the lock must finish before the lock goes away.
    while (owner_.load() != 0 && owner_.load() != CurrentThreadId()) {
        BackOff();
    }
    if (owner_.load() == CurrentThreadId()) Unlock();
}

bool DLock::TryEnter() {
    if (!mutex_.try_lock()) return false;
    owner_.store(CurrentThreadId());
    taken_.store(true);
    return true;
}

bool DLock::Lock(int timeoutMs) {
    if (IsOwnedByCaller()) return true;
    if (TryEnter()) return true;

    const bool unlimited = timeoutMs <= 0;
    if (!IsPumpThread()) {
        // A worker has no messages to dispatch: block in the kernel instead of spinning.
        bool ok = unlimited ? (mutex_.lock(), true)
                            : mutex_.try_lock_for(std::chrono::milliseconds(timeoutMs));
        if (!ok) return false;
        owner_.store(CurrentThreadId());
        taken_.store(true);
        return true;
    }
    // The interface thread keeps dispatching its messages while it waits.
    const std::int64_t deadline = TickMs() + timeoutMs;
    for (;;) {
        BackOff();
        if (TryEnter()) return true;
        if (!unlimited && TickMs() >= deadline) return false;
    }
}

void DLock::Unlock() {
    if (!IsOwnedByCaller()) return;
    // Owner and flag are cleared before the mutex is released, so the thread that acquires it next
    // cannot have its owner overwritten.
    taken_.store(false);
    owner_.store(0);
    mutex_.unlock();
}

bool DLock::IsLocked() const {
    return taken_.load() || owner_.load() != 0;
}

ThreadId DLock::Owner() const {
    return owner_.load();
}

int DLock::SetMark(int n) {
    if (n >= 0) mark_.store(n);
    return mark_.load();
}

DAutoLock::DAutoLock(Locker* lock, int timeoutMs) : lock_(lock) {
    // When the caller already owns the lock, nothing is locked here and the destructor unlocks
    // nothing.
    if (lock_ && lock_->Owner() != CurrentThreadId()) {
        lockedByMe_ = lock_->Lock(timeoutMs);
    }
}

DAutoLock::~DAutoLock() {
    if (lock_ && lockedByMe_) lock_->Unlock();
}

void ULock::Enter() {
    mutex_.lock();
    ++entries_;
}

void ULock::Leave() {
    --entries_;
    mutex_.unlock();
}

bool LockWithin(Locker& lock, int timeoutMs) {
    // A deadline of 0 stands for no limit.
    const std::int64_t deadline = timeoutMs > 0 ? TickMs() + timeoutMs : 0;
    for (;;) {
        if (!lock.IsLocked() && lock.Lock(1)) return true;
        if (deadline != 0 && TickMs() >= deadline) return false;
        BackOff();
    }
}
