#pragma once
// The criteria and exclusions of a duplicate search, read from the global settings
// ("dups.opt.*", "dups.exc.*") at the start of every search.
#include <string>

#include "core/Props.h"

struct DupsOptions {
    bool size = true;  // always compared; the value only counts towards the label
    bool extension = true;
    bool time = true;
    bool name = false;
    bool content = false;
    bool excludeEmpty = true;
    bool excludeSystem = true;
    // True when all five criteria values were exactly 1 each (they add up to 5): the
    // result is called "duplicate" files, otherwise "similar" files.
    bool allCriteria = false;

    // Each value is read as its leading decimal number (0 when there is none); a criterion
    // or exclusion is on when its number is not 0. Missing entries take the defaults.
    static DupsOptions FromSettings(const DProps& settings);
};

// The label text of the search ("type.duplicate" or "type.similar" of "dialog.dups").
std::string DupsTypeText(const DupsOptions& options);
