/*
 * Turns the "dups.opt.*" and "dups.exc.*" settings into a DupsOptions and picks the search's label
 * from the result.
 */
#include "dups/DupsOptions.h"

#include <cstdint>

#include "core/Language.h"

namespace {

// A missing key gives def. A key that is present always goes through LeadingInt64 and never falls
// back to def, even when its text starts with no number.
std::int64_t SettingNumber(const DProps& settings, const char* key, std::int64_t def) {
    if (!settings.Has(key)) return def;
    return LeadingInt64(settings.GetString(key));
}

}  // namespace

DupsOptions DupsOptions::FromSettings(const DProps& settings) {
    const std::int64_t size = SettingNumber(settings, "dups.opt.size", 1);
    const std::int64_t extension = SettingNumber(settings, "dups.opt.ext", 1);
    const std::int64_t time = SettingNumber(settings, "dups.opt.time", 1);
    const std::int64_t name = SettingNumber(settings, "dups.opt.name", 0);
    const std::int64_t content = SettingNumber(settings, "dups.opt.content", 0);

    DupsOptions options;
    options.size = size != 0;
    options.extension = extension != 0;
    options.time = time != 0;
    options.name = name != 0;
    options.content = content != 0;
    options.excludeEmpty = SettingNumber(settings, "dups.exc.empty", 1) != 0;
    options.excludeSystem = SettingNumber(settings, "dups.exc.system", 1) != 0;
    // The raw numbers are summed, not the flags, so only their total counts: 1+1+1+1+1 gives 5 and
    // the "duplicate" label, and any other set of values totalling 5 does the same.
    options.allCriteria = size + extension + time + name + content == 5;
    return options;
}

std::string DupsTypeText(const DupsOptions& options) {
    return options.allCriteria ? LangText("dialog.dups", "type.duplicate", "duplicate")
                               : LangText("dialog.dups", "type.similar", "similar");
}
