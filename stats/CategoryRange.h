#pragma once
// The bounds of one time or size category, precomputed as plain integers so that testing a
// file is a few compares.
#include <cstdint>
#include <limits>
#include <string>

#include "stats/CategoryKeys.h"

class DItem;

struct CategoryRange {
    // How a lower bound applies.
    static constexpr std::int64_t kAbove = 0;    // value > lower
    static constexpr std::int64_t kAtLeast = 1;  // value >= lower
    static constexpr std::int64_t kExactly = 2;  // value == lower (sizes only)
    // How an upper bound applies.
    static constexpr std::int64_t kBelow = 0;    // value < upper
    static constexpr std::int64_t kAtMost = 1;   // value <= upper
    // A size bound with this value is no bound.
    static constexpr std::int64_t kNoSizeBound = std::numeric_limits<std::int64_t>::min();

    std::int64_t lower = 0;
    std::int64_t lowerMode = 0;
    std::int64_t upper = 0;
    std::int64_t upperMode = 0;
    DItem* node = nullptr;
    std::string key;
    CategoryId id = 0;

    // Time test: a time of 0 (unknown) never matches; a bound of 0 is no bound.
    bool AcceptsTime(std::int64_t time) const {
        if (time == 0) return false;
        if (lower != 0 && (lowerMode != 0 ? time < lower : time <= lower)) return false;
        if (upper != 0 && (upperMode != 0 ? time > upper : time >= upper)) return false;
        return true;
    }

    // Size test: kNoSizeBound is no bound.
    bool AcceptsSize(std::int64_t size) const {
        if (lower != kNoSizeBound) {
            if (lowerMode == kExactly) {
                if (size != lower) return false;
            } else if (lowerMode == kAtLeast ? size < lower : size <= lower) {
                return false;
            }
        }
        if (upper != kNoSizeBound && (upperMode != 0 ? size > upper : size >= upper)) return false;
        return true;
    }
};
