#pragma once
// The background thread of a view: it builds the view's rows or orders a column, one job at
// a time, so the interface thread never sorts or walks a big report. A job reads what it was
// given, polls the stop flag, and hands its result to the interface thread with a queued
// call (PostToInterface); it never touches a widget.
//
// Stopping waits for the job to end. The owner stops the worker before anything a job reads
// goes away (a report that closes, the view itself).
#include <QObject>
#include <atomic>
#include <functional>
#include <string>

#include "core/Thread.h"

class ViewWorker : public DThread {
public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    explicit ViewWorker(std::string name);
    ~ViewWorker() override;

    // Stops a running job (waiting for it), then runs job on the worker's thread. False when
    // no thread could be started.
    bool Run(Job job);
    // Stops the running job, if any, and waits until it has ended, without dispatching
    // messages of the calling thread.
    void Stop();

    void Break() override;
    bool Process() override;

protected:
    void OnStart() override;

private:
    Job job_;  // written before Start, read only by the thread
    std::atomic<bool> stop_{false};
};

// Runs work on the interface thread later, in posting order, as long as context (an object
// living on the interface thread) still exists then. Any thread.
void PostToInterface(QObject* context, std::function<void()> work);
