#pragma once
// The content check: which files of a run (files equal by every other criterion, hence of
// one size) have equal content.
//
// All files of a run are read in lock-step, one 64 KB chunk per file per step, by a pool of
// at most 4 reader threads. After each step a file whose hash so far matches no other file
// still being read stops: its content differs from all of them, so reading on is useless.
// Files that differ early therefore cost one chunk. Several runs are checked side by side,
// each in its own lock-step, so short runs share the pool's steps.
//
// Afterwards every record of a run carries its content state; records read completely also
// their XXH3-128 hash, and the low 32 bits of it in their entry's checksum field. The
// grouping keys stay as they are.
//
// At most OpenFileLimit() files are open at once, whatever the size of a run: readers that
// find no free descriptor open their file for each chunk. The result does not depend on it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "dups/FileSystemAccess.h"
#include "dups/T4REC.h"
#include "engine/DFileSystem.h"

class ReaderPool;

class T4RECHashFiles {
public:
    static constexpr int kMaxReaders = 4;

    enum class Mode {
        StopWhenUnique,  // the search: stop reading a file once it differs from the rest
        ReadToEnd,       // every file is read to its end (checksums asked for by the user)
    };

    // A run of records to compare with each other.
    using Run = std::span<T4REC* const>;
    // Called after each step with the number of records whose check has ended.
    using ProgressHook = std::function<void(std::int64_t checkedRecords)>;

    // lentFileSystem: used by all readers, one call at a time (not owned). Without one each
    // reader thread uses a file-system object of its own.
    explicit T4RECHashFiles(DFileSystem* lentFileSystem = nullptr);
    ~T4RECHashFiles();
    T4RECHashFiles(const T4RECHashFiles&) = delete;
    T4RECHashFiles& operator=(const T4RECHashFiles&) = delete;

    // The flag that cancels the check (polled between chunks). Not owned; may be null.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    void SetProgressHook(ProgressHook hook) { progress_ = std::move(hook); }
    // At least 1. The default is a quarter of the process's descriptor limit, within 16..1024.
    void SetOpenFileLimit(int limit);
    int OpenFileLimit() const { return openFileLimit_; }

    // Checks every run. False when it was cancelled; the records of unfinished runs then
    // keep the state NotChecked.
    bool CheckRuns(const std::vector<Run>& runs, Mode mode);
    bool CheckRun(Run run, Mode mode) { return CheckRuns({run}, mode); }

private:
    struct RunReaders;

    bool Stopped() const { return stop_ && stop_->load(); }
    // One file-system access and chunk buffer per reader thread; the last is this thread's.
    void PrepareReaders(int readers);
    // Between steps this thread also closes the files of readers that stop early.
    FileSystemAccess& CallerAccess();
    // Takes runs from the queue while their files fit beside the ones being read.
    void Admit(const std::vector<Run>& runs, std::size_t& nextRun, std::vector<RunReaders>& window);
    void ReadOneStep(ReaderPool& pool, std::vector<RunReaders>& window);
    void StopUniqueReaders(RunReaders& run);
    static bool Finished(const RunReaders& run);
    void WriteResults(RunReaders& run);
    void CloseAll(std::vector<RunReaders>& window);

    DFileSystem* lent_;
    std::mutex lentLock_;
    const std::atomic<bool>* stop_ = nullptr;
    ProgressHook progress_;
    int openFileLimit_;
    int heldFiles_ = 0;        // descriptors reserved by readers that keep their file open
    int keepOpenSlots_ = 0;    // how many may be reserved (the limit less one per reader thread)
    Mode mode_ = Mode::StopWhenUnique;

    std::vector<std::unique_ptr<DFileSystem>> ownFileSystems_;  // without a lent one
    std::vector<std::unique_ptr<FileSystemAccess>> readerAccess_;
    std::vector<std::unique_ptr<char[]>> buffers_;
};
