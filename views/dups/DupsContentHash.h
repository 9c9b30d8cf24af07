#pragma once
// The hash of whole files as the duplicate search computes it (its content check, reading
// every file to its end), for the checksum button and for the check before a deletion.
// Blocking: run it on a worker thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dups/T4REC.h"

struct DupsHashInput {
    std::string path;
    std::uint64_t size = 0;  // the size the file must still have
};

// One answer per input, in order: the hash, or none when the file could not be opened or
// read, or does not have the given size. All none when stop was set before the end.
std::vector<std::optional<ContentHash>> HashWholeFiles(const std::vector<DupsHashInput>& files,
                                                       const std::atomic<bool>* stop = nullptr);

// How a caller hashes one file (tests replace it; the dialog runs it off the interface
// thread).
using DupsFileHasher = std::function<std::optional<ContentHash>(const DupsHashInput& file)>;
