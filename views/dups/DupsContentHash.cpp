/*
 * Wraps each path and expected size in a parentless T4REC and runs the duplicate engine's
 * whole-file reader over all of them in one run. It then copies out the hashes of the records
 * whose content check completed.
 */
#include "views/dups/DupsContentHash.h"

#include <memory>

#include "dups/T4RECHashFiles.h"

std::vector<std::optional<ContentHash>> HashWholeFiles(const std::vector<DupsHashInput>& files,
                                                       const std::atomic<bool>* stop) {
    std::vector<std::optional<ContentHash>> hashes(files.size());
    if (files.empty()) return hashes;

    // Records without a parent: a root's name is its whole path.
    std::vector<std::unique_ptr<T4REC>> records;
    std::vector<T4REC*> run;
    records.reserve(files.size());
    for (const DupsHashInput& file : files) {
        auto record = std::make_unique<T4REC>();
        record->name = file.path;
        record->entry = std::make_unique<EntryRecord>();
        record->entry->size = file.size;
        run.push_back(record.get());
        records.push_back(std::move(record));
    }

    T4RECHashFiles checker;
    checker.SetStopFlag(stop);
    // A run that fails or is stopped returns the vector as first sized, so every answer is none.
    if (!checker.CheckRun(run, T4RECHashFiles::Mode::ReadToEnd)) return hashes;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i]->content == ContentState::Complete) hashes[i] = records[i]->hash;
    return hashes;
}
