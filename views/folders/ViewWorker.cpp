#include "views/folders/ViewWorker.h"

#include <QMetaObject>
#include <chrono>
#include <thread>

ViewWorker::ViewWorker(std::string name) { SetName(name); }

ViewWorker::~ViewWorker() { Stop(); }

bool ViewWorker::Run(Job job) {
    Stop();
    job_ = std::move(job);
    return Start();
}

void ViewWorker::Stop() {
    if (IsRunning()) {
        Break();
        // No messages are dispatched while waiting: nothing of the view runs in between.
        // Jobs poll the flag often, so this takes a few milliseconds at most.
        while (IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ReleaseFinishedThread();
}

void ViewWorker::Break() {
    stop_.store(true);
    DThread::Break();
}

void ViewWorker::OnStart() { stop_.store(false); }

bool ViewWorker::Process() {
    if (job_ && !stop_.load()) job_(stop_);
    return false;  // one job per start
}

void PostToInterface(QObject* context, std::function<void()> work) {
    // A queued call whose context object is destroyed before it runs is dropped by Qt.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
