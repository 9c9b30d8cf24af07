#pragma once
// Reports and fresh scans of folders the tests build, as the program makes them for a
// comparison: a report without statistics that is never saved automatically, and a scan of
// a folder to compare it with.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>

#include "compare/KVRCompareScan.h"
#include "core/Command.h"
#include "core/Pump.h"
#include "history/KVRHistory.h"
#include "report/KVRProject.h"

// A built report of folder. Its history lives below historyRoot.
class TestReport {
public:
    TestReport(const std::string& folder, const std::string& historyRoot, bool temporary = true)
        : report(std::make_unique<KVRProject>(nullptr, historyRoot)) {
        report->SetNotifyChannel(&notifications);
        DProps& props = report->Props();
        props.Put("path", folder);
        props.PutLong("stats", 0);
        props.PutLong("prior", 0);
        props.PutLong("track", 0);
        props.PutLong("temp", temporary ? 1 : 0);
        props.Put("marquee", "1");
        EXPECT_TRUE(report->Build(false));
        EXPECT_EQ(props.GetInt("status", 0), 1);
        report->History().WaitUntilIdle();
    }
    // The report goes (as when the program closes it); the queue stays for what it posts.
    void Close() { report.reset(); }

    NotifyQueue notifications;  // outlives the report, which posts while it goes
    std::unique_ptr<KVRProject> report;
};

// The folder's tree as a fresh comparison scan sees it now.
inline std::unique_ptr<DItem> ScanFolder(const std::string& folder) {
    KVRCompareScan scan;
    std::unique_ptr<DItem> tree = scan.ScanNow(folder);
    EXPECT_NE(tree, nullptr) << folder;
    return tree;
}

// Waits pump the test's own event loop, as the program's interface pump does.
class InterfacePumpForTests {
public:
    InterfacePumpForTests() {
        SetPumpHook([] {
            if (pumping_) return;
            pumping_ = true;
            QCoreApplication::processEvents();
            pumping_ = false;
        });
    }
    ~InterfacePumpForTests() { SetPumpHook({}); }

private:
    static inline bool pumping_ = false;
};
