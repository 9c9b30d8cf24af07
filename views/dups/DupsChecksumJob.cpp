/*
 * Runs HashWholeFiles on one worker thread at a time and posts the result back through a queued
 * call on this object. A ticket counter ties each delivery to the Start that made it, so a later
 * Cancel makes an older delivery return without calling onFinished.
 */
#include "views/dups/DupsChecksumJob.h"

#include <QMetaObject>

DupsChecksumJob::~DupsChecksumJob() { Cancel(); }

bool DupsChecksumJob::Start(std::uint64_t generation, std::vector<int> files, std::vector<DupsHashInput> inputs) {
    if (running_) return false;
    // Assigning to a joinable std::thread calls std::terminate, so any earlier thread is joined
    // before thread_ is replaced.
    Join();
    stop_.store(false);
    running_ = true;
    const std::uint64_t ticket = ++ticket_;
    thread_ = std::thread([this, ticket, generation, files = std::move(files), inputs = std::move(inputs)]() mutable {
        Result result;
        result.generation = generation;
        result.files = std::move(files);
        result.hashes = HashWholeFiles(inputs, &stop_);
        // A stopped job posts nothing.
        if (stop_.load()) return;
        // Runs on the interface thread; dropped when this object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, ticket, result = std::move(result)]() {
                if (ticket != ticket_) return;  // cancelled after it had finished
                // The worker has already posted and is returning, so this join waits only briefly.
                Join();
                running_ = false;
                if (onFinished) onFinished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void DupsChecksumJob::Cancel() {
    stop_.store(true);
    Join();
    // Bumping the ticket makes a delivery queued before the Cancel return at its ticket check.
    ++ticket_;
    running_ = false;
}

void DupsChecksumJob::Join() {
    if (thread_.joinable()) thread_.join();
}
