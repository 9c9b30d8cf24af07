#include "views/history/ReportWatch.h"

#include <atomic>
#include <mutex>

#include "model/DItem.h"
#include "report/KVRProject.h"

struct ReportWatch::State {
    std::atomic<bool> alive{false};
    std::mutex mutex;  // guards gone against the watch going away meanwhile
    std::function<void()> gone;
};

ReportWatch::ReportWatch(KVRProject* report) : state_(std::make_shared<State>()), report_(report) {
    DItem* root = report ? report->Root() : nullptr;
    if (!root) return;
    state_->alive = true;
    // The callback holds the state, not the watch: it may run long after the watch is gone.
    root->AddReleaseCallback([state = state_](DItem*) {
        std::lock_guard guard(state->mutex);
        state->alive = false;
        if (state->gone) {
            std::function<void()> gone = std::move(state->gone);
            state->gone = nullptr;
            gone();
        }
    });
}

ReportWatch::~ReportWatch() {
    std::lock_guard guard(state_->mutex);
    state_->gone = nullptr;
}

bool ReportWatch::Alive() const { return state_->alive.load(); }

KVRProject* ReportWatch::Report() const { return Alive() ? report_ : nullptr; }

void ReportWatch::OnGone(std::function<void()> gone) {
    std::lock_guard guard(state_->mutex);
    state_->gone = std::move(gone);
}
