#pragma once
// Spaces the progress records of report builds: a display redrawn more often than this
// only costs the scan time, and several reports building at once share one budget.
#include <atomic>
#include <cstdint>
#include <limits>

class ProgressThrottle {
public:
    static constexpr std::int64_t kIntervalMs = 300;

    // True when at least kIntervalMs have passed since the last successful claim (or there
    // was none); the claim then takes nowMs as its time. Safe from any thread: of two
    // threads claiming at the same moment only one succeeds.
    bool TryClaim(std::int64_t nowMs);

    // The throttle all reports of the process share.
    static ProgressThrottle& Shared();

private:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min();
    std::atomic<std::int64_t> last_{kNever};
};
