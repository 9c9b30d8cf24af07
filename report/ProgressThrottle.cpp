/*
 * Lets callers claim a progress slot at most once per kIntervalMs, using a compare-exchange on the
 * last claim time.
 */
#include "ProgressThrottle.h"

bool ProgressThrottle::TryClaim(std::int64_t nowMs) {
    std::int64_t last = last_.load();
    for (;;) {
        if (last != kNever && nowMs - last < kIntervalMs) return false;
        // A failed exchange reloads last, so the interval check runs again against the newer
        // claim.
        if (last_.compare_exchange_weak(last, nowMs)) return true;
    }
}

ProgressThrottle& ProgressThrottle::Shared() {
    static ProgressThrottle throttle;
    return throttle;
}
