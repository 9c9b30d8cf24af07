#pragma once
// Whether the report a dialog reads is still there.
//
// A report frees its tree first when it is closed, reset or rebuilt, and the watch learns of
// it at that very moment (a release callback on the root item), before anything else of the
// report goes. A dialog that reads a report keeps a watch, checks Alive() before every use of
// the report and closes when it is told the report is going: it never reads a freed report,
// even when the program closes the report while the dialog is open or while the dialog waits
// for a snapshot to load.
#include <functional>
#include <memory>

class KVRProject;

class ReportWatch {
public:
    // A report without a tree is watched as gone.
    explicit ReportWatch(KVRProject* report);
    // Forgets the callback: a report that goes later calls nothing.
    ~ReportWatch();
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;

    bool Alive() const;
    // The report while it is there, else null.
    KVRProject* Report() const;
    // Runs gone once when the report goes, on the thread that frees its tree, while the
    // watch still exists. Keep it short: post the work to the dialog's thread.
    void OnGone(std::function<void()> gone);

private:
    struct State;
    std::shared_ptr<State> state_;
    KVRProject* report_;
};
