#pragma once
// A report of a folder the test builds: files of chosen sizes and times, scanned with
// statistics, with its current folder set, and a host that shows it to the views.
#include <memory>
#include <string>

#include "FakeViewHost.h"
#include "core/Language.h"
#include "engine/ReportFixtures.h"
#include "engine/TempTree.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"

struct ReportFixture {
    TempTree tree;
    std::string folder = tree.Folder("r");
    std::string historyRoot = tree.Folder("HISTORY");
    std::unique_ptr<KVRProject> report;
    FakeViewHost host;

    ReportFixture() {
        SetLanguage("en_US");
        // No automatic snapshots unless a test asks for them.
        GlobalSettings().PutLong("history.type", 1);
    }
    ~ReportFixture() { ResetGlobalSettings(); }

    std::string Folder(const std::string& relative) { return tree.Folder("r/" + relative); }
    std::string File(const std::string& relative, std::uint64_t size, std::int64_t seconds = 0) {
        return tree.File("r/" + relative, size, seconds);
    }

    // Builds (or rebuilds) the report at a statistics level and makes it the host's current
    // report, with its root as the current folder.
    KVRProject& Build(int statsLevel = 1) {
        if (!report) report = std::make_unique<KVRProject>(nullptr, historyRoot);
        report->Props().Put("path", folder);
        report->Props().PutLong("stats", statsLevel);
        report->Build(false);
        report->SelectItem(report->Root(), false);
        host.report = report.get();
        return *report;
    }

    // The report item of a folder below the report folder ("" for the root).
    DItem* Item(const std::string& relative) {
        DItem* item = report->Root();
        if (relative.empty()) return item;
        const std::string path = folder + "/" + relative;
        DItem* found = nullptr;
        item->Walk([&](DItem* candidate) {
            if (!found && candidate->props.GetString("path") == path && !IsFilesItem(*candidate)) found = candidate;
        });
        return found;
    }
    static bool IsFilesItem(const DItem& item) { return item.HasRecord() && item.Record()->type == kEntryFilesOf; }
};
