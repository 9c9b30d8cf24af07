/*
 * Small helpers that add a file's size and modification time to a folder's DStatsRec counters, by
 * category id or by key, and copy counters from one item to another.
 */
#include "DStatsRec.h"

void CountFile(DItem* folder, CategoryId id, const EntryRecord& file) {
    // A null folder is ignored, so callers may pass a missing category folder.
    if (!folder) return;
    DStatsRec::Ensure(folder).AddFile(id, static_cast<std::int64_t>(file.size), file.modified);
}

void CountFile(DItem* folder, std::string_view key, const EntryRecord& file) {
    // Interns the key to an id, then takes the same path as the id overload.
    CountFile(folder, CategoryKeys::Intern(key), file);
}

int CopyCounters(DItem* source, DItem* destination, bool clearSource) {
    // Copying an item onto itself answers 0 and changes nothing.
    if (!source || !destination || source == destination) return 0;
    DStatsRec* from = DStatsRec::Of(source);
    if (!from) return 0;
    DStatsRec& to = DStatsRec::Ensure(destination);
    // The count is read before TakeAll, which may empty the source.
    const int copied = from->Count();
    if (clearSource) {
        to.TakeAll(*from);
        return copied;
    }
    // Set overwrites existing values rather than adding to them.
    for (int i = 0; i < copied; ++i) to.Set(from->IdAt(i), from->CounterAt(i));
    to.ShrinkToFit();
    return copied;
}
