// The preview worker: a new file replaces the waiting one and stops the running one, results
// of earlier files are never applied, and the worker ends with its view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <functional>
#include <chrono>
#include <thread>
#include <vector>

#include "PreviewTestApp.h"
#include "preview/PreviewWorker.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PreviewTestEnvironment);

using namespace std::chrono_literals;

// A job that runs until it is released (or stopped, when stopReleases is set), counting
// itself and noting whether it was asked to stop.
struct BlockingJob {
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<bool> release{false};
    std::atomic<bool> sawStop{false};
    bool stopReleases = false;

    PreviewWorker::Job Job() {
        return [this](std::uint64_t, const PreviewWorker::StopFlag& stop) {
            const int now = ++running;
            int seen = maxRunning.load();
            while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {}
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (!release.load() && !(stopReleases && stop->load()) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            sawStop = stop->load();
            --running;
        };
    }
    void WaitUntilRunning() const {
        while (running.load() == 0) std::this_thread::sleep_for(1ms);
    }
};

// Delivers from a thread of its own, as jobs do.
void DeliverFromWorkerThread(PreviewWorker& worker, std::uint64_t generation, std::function<void()> apply) {
    std::thread([&] { worker.Deliver(generation, std::move(apply)); }).join();
}

}  // namespace

TEST(PreviewWorker, ANewFileStopsTheRunningOneAndOnlyTheLastResultShows) {
    QObject receiver;
    PreviewWorker worker(&receiver, "test");
    BlockingJob first;
    worker.Submit(first.Job());
    first.WaitUntilRunning();

    // Thirty files in quick succession: every result is delivered, only the last applies.
    std::vector<int> applied;
    std::atomic<int> started{0};
    for (int file = 0; file < 30; ++file) {
        worker.Submit([&, file](std::uint64_t generation, const PreviewWorker::StopFlag&) {
            ++started;
            worker.Deliver(generation, [&applied, file] { applied.push_back(file); });
        });
    }
    first.release = true;
    worker.WaitIdle();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(first.sawStop.load()) << "the running job was asked to stop";
    EXPECT_EQ(first.maxRunning.load(), 1);
    EXPECT_EQ(started.load(), 1) << "waiting jobs were replaced, not queued";
    EXPECT_EQ(applied, std::vector<int>{29});

    // Cancel: the result of a job that already finished is not applied either.
    const std::uint64_t generation = worker.Generation();
    bool late = false;
    DeliverFromWorkerThread(worker, generation, [&late] { late = true; });
    worker.Cancel();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(late);
}

TEST(PreviewWorker, TheWorkerEndsWithItsView) {
    BlockingJob job;
    job.stopReleases = true;
    bool applied = false;
    auto receiver = std::make_unique<QObject>();
    {
        PreviewWorker worker(receiver.get(), "test");
        worker.Submit(job.Job());
        job.WaitUntilRunning();
        DeliverFromWorkerThread(worker, worker.Generation(), [&applied] { applied = true; });  // queued
    }
    // The destructor stopped the job and waited for it.
    EXPECT_TRUE(job.sawStop.load());
    EXPECT_EQ(job.running.load(), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(applied) << "a result queued for a view that is gone is dropped";

    // A foreground job runs at once and applies at once.
    PreviewWorker worker(receiver.get(), "test");
    worker.RunHere([&](std::uint64_t generation, const PreviewWorker::StopFlag&) {
        worker.Deliver(generation, [&applied] { applied = true; });
    });
    EXPECT_TRUE(applied);
}
