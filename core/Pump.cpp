/*
 * Keeps one process-wide pump hook and the id of the thread that installed it. PumpOneMessage
 * copies the hook under the mutex and runs it outside, so the hook may itself call SetPumpHook
 * without deadlocking.
 */
#include "Pump.h"

#include <atomic>
#include <mutex>

#include "ThreadId.h"

namespace {
std::mutex hookMutex;
std::function<void()> pumpHook;
std::atomic<ThreadId> pumpThread{0};
thread_local bool insidePump = false;
}  // namespace

void SetPumpHook(std::function<void()> hook) {
    std::lock_guard guard(hookMutex);
    pumpHook = std::move(hook);
    // Id 0 means no pumping thread, so removing the hook makes IsPumpThread false everywhere.
    pumpThread = pumpHook ? CurrentThreadId() : 0;
}

bool IsPumpThread() {
    ThreadId t = pumpThread.load(std::memory_order_relaxed);
    return t != 0 && t == CurrentThreadId();
}

void PumpOneMessage() {
    // Only the installing thread pumps, and never from inside its own pump call.
    if (!IsPumpThread() || insidePump) return;
    std::function<void()> hook;
    {
        std::lock_guard guard(hookMutex);
        hook = pumpHook;
    }
    if (!hook) return;
    insidePump = true;
    hook();
    insidePump = false;
}
