#pragma once
// The checksum button's work: reads every file of a group to its end on a thread of its
// own, never on the interface thread, and hands the hashes back there.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "views/dups/DupsContentHash.h"

class DupsChecksumJob : public QObject {
    Q_OBJECT
public:
    struct Result {
        std::uint64_t generation = 0;  // of the results the files belong to
        std::vector<int> files;
        std::vector<std::optional<ContentHash>> hashes;  // one per file; none: not readable
    };

    DupsChecksumJob() = default;
    // Cancels a running job and waits for its thread.
    ~DupsChecksumJob() override;

    // Called on the interface thread when a job has read all its files (not after Cancel).
    std::function<void(const Result&)> onFinished;

    // Starts reading; false while another job runs.
    bool Start(std::uint64_t generation, std::vector<int> files, std::vector<DupsHashInput> inputs);
    bool IsRunning() const { return running_; }
    // Stops a running job and waits for it; its result is dropped.
    void Cancel();

private:
    void Join();

    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    std::uint64_t ticket_ = 0;  // the job whose result may still be delivered
};
