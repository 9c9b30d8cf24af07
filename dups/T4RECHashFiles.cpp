/*
 * Compares the content of files in runs by reading them chunk by chunk in lock-step across a
 * thread pool. CheckRuns sizes the pool from the largest run and the open-file limit, then calls
 * PrepareReaders to give each pool thread its own access and buffer. It then loops over steps:
 * Admit moves queued runs into a window, ReadOneStep reads one chunk for every unfinished reader,
 * and StopUniqueReaders ends readers whose running hash matches no other. Finished runs get their
 * results written and leave the window. heldFiles_ and keepOpenSlots_ form the descriptor budget
 * that Admit spends and finished runs return.
 */
#include "dups/T4RECHashFiles.h"

#include <sys/resource.h>

#include <algorithm>

#include "dups/ReaderPool.h"
#include "dups/T4RECHash.h"
#include "engine/DFSPosix.h"

namespace {

// A quarter of the soft descriptor limit, kept within 16..1024. For example, a limit of 1024 gives
// 256 and a limit of 40 gives 16. A failed query or an unlimited limit gives 1024.
int DefaultOpenFileLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
    return static_cast<int>(std::clamp<rlim_t>(limit.rlim_cur / 4, 16, 1024));
}

// A strict order on both halves of the hash, so that std::sort places equal hashes next to each
// other.
bool HashLess(const ContentHash& a, const ContentHash& b) {
    return a.low != b.low ? a.low < b.low : a.high < b.high;
}

}  // namespace

// heldFiles counts how many of this run's readers keep their file open, so the run can hand
// exactly that many back to heldFiles_ when it finishes.
struct T4RECHashFiles::RunReaders {
    std::vector<std::unique_ptr<T4RECHash>> readers;
    int heldFiles = 0;
};

T4RECHashFiles::T4RECHashFiles(DFileSystem* lentFileSystem)
    : lent_(lentFileSystem), openFileLimit_(DefaultOpenFileLimit()) {}

T4RECHashFiles::~T4RECHashFiles() = default;

// Clamped to at least 1, so the pool always gets at least one reader thread.
void T4RECHashFiles::SetOpenFileLimit(int limit) { openFileLimit_ = std::max(1, limit); }

// Rebuilds the per-thread state from scratch on each check. With a lent file system every access
// shares lentLock_; with owned ones each thread has its own object and needs no lock.
void T4RECHashFiles::PrepareReaders(int readers) {
    ownFileSystems_.clear();
    readerAccess_.clear();
    buffers_.clear();
    for (int i = 0; i < readers; ++i) {
        DFileSystem* fileSystem = lent_;
        if (!fileSystem) {
            ownFileSystems_.push_back(std::make_unique<DFSPosix>());
            fileSystem = ownFileSystems_.back().get();
        }
        readerAccess_.push_back(std::make_unique<FileSystemAccess>(*fileSystem, lent_ ? &lentLock_ : nullptr));
        buffers_.push_back(std::make_unique<char[]>(T4RECHash::kChunkSize));
    }
}

// Requires PrepareReaders to have made at least one access.
FileSystemAccess& T4RECHashFiles::CallerAccess() { return *readerAccess_.back(); }

bool T4RECHashFiles::CheckRuns(const std::vector<Run>& runs, Mode mode) {
    mode_ = mode;
    std::size_t largestRun = 0;
    for (const Run& run : runs) largestRun = std::max(largestRun, run.size());
    // When every run is empty there is nothing to read, and the result reflects only a stop
    // requested beforehand.
    if (largestRun == 0) return !Stopped();

    // Each reader thread may have one more file open for a reader without a kept one.
    const int readers = static_cast<int>(
        std::min<std::size_t>({static_cast<std::size_t>(kMaxReaders), largestRun,
                               static_cast<std::size_t>(openFileLimit_)}));
    // Example: a limit of 256 with 4 readers leaves 252 descriptors that may stay open across
    // steps. The other 4 stay free, one per thread, for readers that reopen their file for each
    // chunk.
    keepOpenSlots_ = openFileLimit_ - readers;
    heldFiles_ = 0;
    PrepareReaders(readers);
    ReaderPool pool(readers);

    std::vector<RunReaders> window;
    std::size_t nextRun = 0;
    std::int64_t checked = 0;
    while (!Stopped()) {
        // Runs are admitted again at every step, so descriptors freed by runs that finished can
        // take the next runs at once.
        Admit(runs, nextRun, window);
        if (window.empty()) break;
        ReadOneStep(pool, window);
        // Skips writing results, so runs cut short by the stop keep NotChecked.
        if (Stopped()) break;
        for (RunReaders& run : window) {
            if (mode_ == Mode::StopWhenUnique) StopUniqueReaders(run);
            if (!Finished(run)) continue;
            WriteResults(run);
            checked += static_cast<std::int64_t>(run.readers.size());
            // Returns this run's kept descriptors to the budget before the next Admit.
            heldFiles_ -= run.heldFiles;
        }
        // Removal happens after the loop, because erasing inside the range-for would invalidate
        // its iterators.
        std::erase_if(window, [](const RunReaders& run) { return Finished(run); });
        if (progress_) progress_(checked);
    }
    CloseAll(window);
    return !Stopped();
}

void T4RECHashFiles::Admit(const std::vector<Run>& runs, std::size_t& nextRun, std::vector<RunReaders>& window) {
    while (nextRun < runs.size()) {
        const Run run = runs[nextRun];
        // Runs are taken in queue order and admission stops at the first one that does not fit. An
        // empty window still takes that run, so an oversized run cannot block the queue. Example:
        // with 252 slots, 252 of a 300-file run keep their file open and 48 reopen it for each
        // chunk.
        const bool fits = heldFiles_ + static_cast<int>(run.size()) <= keepOpenSlots_;
        if (!window.empty() && !fits) break;
        RunReaders admitted;
        for (T4REC* record : run) {
            const bool keepOpen = heldFiles_ < keepOpenSlots_;
            if (keepOpen) {
                ++heldFiles_;
                ++admitted.heldFiles;
            }
            record->content = ContentState::NotChecked;
            admitted.readers.push_back(std::make_unique<T4RECHash>(*record, RecordPath(*record), keepOpen));
        }
        window.push_back(std::move(admitted));
        ++nextRun;
    }
}

// Every thread reads with its own access and buffer, indexed by the thread number the pool passes
// in, so no buffer is shared during a step.
void T4RECHashFiles::ReadOneStep(ReaderPool& pool, std::vector<RunReaders>& window) {
    std::vector<T4RECHash*> step;
    for (RunReaders& run : window)
        for (auto& reader : run.readers)
            if (!reader->Done()) step.push_back(reader.get());
    pool.RunAll(step.size(),
                [&](std::size_t index, int reader) {
                    step[index]->ReadChunk(*readerAccess_[static_cast<std::size_t>(reader)],
                                           buffers_[static_cast<std::size_t>(reader)].get());
                },
                stop_);
}

// Only readers still reading are compared. After sorting, a hash equal to neither neighbour is
// unique: with A, A, B only B is marked as differing, and its file is closed on this thread.
void T4RECHashFiles::StopUniqueReaders(RunReaders& run) {
    std::vector<std::pair<ContentHash, T4RECHash*>> reading;
    for (auto& reader : run.readers)
        if (!reader->Done()) reading.emplace_back(reader->Running(), reader.get());
    std::sort(reading.begin(), reading.end(),
              [](const auto& a, const auto& b) { return HashLess(a.first, b.first); });
    for (std::size_t i = 0; i < reading.size(); ++i) {
        const bool sameAsPrevious = i > 0 && reading[i - 1].first == reading[i].first;
        const bool sameAsNext = i + 1 < reading.size() && reading[i + 1].first == reading[i].first;
        if (!sameAsPrevious && !sameAsNext) reading[i].second->MarkDiffers(CallerAccess());
    }
}

// An empty run counts as finished at once.
bool T4RECHashFiles::Finished(const RunReaders& run) {
    return std::all_of(run.readers.begin(), run.readers.end(), [](const auto& reader) { return reader->Done(); });
}

void T4RECHashFiles::WriteResults(RunReaders& run) {
    for (auto& reader : run.readers) {
        T4REC& record = reader->Record();
        if (reader->Complete()) {
            record.content = ContentState::Complete;
            record.hash = reader->Running();
        } else {
            record.content = reader->Differs() ? ContentState::Differs : ContentState::Failed;
            record.hash = ContentHash{};
        }
        // Completed records get the shown form of their hash in the entry's tail; all other
        // records get 0.
        if (record.entry) record.entry->tail[0] = record.content == ContentState::Complete ? record.hash.Shown() : 0;
    }
}

void T4RECHashFiles::CloseAll(std::vector<RunReaders>& window) {
    for (RunReaders& run : window)
        for (auto& reader : run.readers) reader->Close(CallerAccess());
    // Resets the budget so that a later check starts from zero.
    heldFiles_ = 0;
}
