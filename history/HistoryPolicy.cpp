/*
 * Builds a HistoryPolicy from a settings list, falling back to showing the newest five, saving
 * automatically and level 2.
 */
#include "HistoryPolicy.h"

#include <algorithm>

HistoryPolicy HistoryPolicy::FromSettings(const DProps& settings) {
    HistoryPolicy policy;
    const int display = settings.GetInt("history.display", kNewestFive);
    policy.display = display >= kNewestFive && display <= kAll ? display : kNewestFive;
    policy.automaticSaving = settings.GetInt("history.type", 0) == 0;
    policy.level = std::clamp(settings.GetInt("history.level", 2), 0, 2);
    return policy;
}
