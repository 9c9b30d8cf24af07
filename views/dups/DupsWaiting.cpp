/*
 * Spins a local Qt event loop that a 5 ms timer ends once the condition holds;
 * RunOffInterfaceThread uses this loop to wait for a worker thread.
 */
#include "views/dups/DupsWaiting.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {
constexpr int kCheckMs = 5;
}

void WaitWhileHandlingEvents(const std::function<bool()>& done, bool userInput) {
    // When the condition already holds, no loop is run at all.
    if (done()) return;
    QEventLoop loop;
    QTimer check;
    check.setInterval(kCheckMs);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start();
    loop.exec(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void RunOffInterfaceThread(const std::function<void()>& work) {
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work();
        finished.store(true);
    });
    WaitWhileHandlingEvents([&] { return finished.load(); }, false);
    // The worker captures locals by reference, so it is joined before they go out of scope.
    worker.join();
}
