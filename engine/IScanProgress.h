#pragma once
// Where scan tasks report what they have enumerated: the report object adds it to its
// report-wide counters and shows them. Called from every scan thread at once.
#include <atomic>
#include <cstdint>

class IScanProgress {
public:
    virtual ~IScanProgress() = default;
    // One enumerated folder: (1, its files, the sum of their sizes).
    virtual void AddProgress(std::int64_t folders, std::int64_t files, std::int64_t bytes) = 0;
};

// Report-wide counters that lose no addition when tasks run in parallel.
class ScanCounters : public IScanProgress {
public:
    void AddProgress(std::int64_t folders, std::int64_t files, std::int64_t bytes) override {
        folders_.fetch_add(folders, std::memory_order_relaxed);
        files_.fetch_add(files, std::memory_order_relaxed);
        bytes_.fetch_add(bytes, std::memory_order_relaxed);
    }
    std::int64_t Folders() const { return folders_.load(std::memory_order_relaxed); }
    std::int64_t Files() const { return files_.load(std::memory_order_relaxed); }
    std::int64_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }
    void Reset() {
        folders_ = 0;
        files_ = 0;
        bytes_ = 0;
    }

private:
    std::atomic<std::int64_t> folders_{0}, files_{0}, bytes_{0};
};
