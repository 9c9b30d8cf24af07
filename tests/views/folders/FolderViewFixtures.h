#pragma once
// What the folder and file view tests share: a report of a fixture folder, built for real,
// Qt events processed until a view's worker has handed its result over, and the texts a
// list shows.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Language.h"
#include "engine/TempTree.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "ui/lists/DCList.h"

namespace folderviews {

// A built report of folder (statistics on, never saved to history).
inline std::unique_ptr<KVRProject> BuildReport(const std::string& folder, const std::string& historyRoot) {
    auto report = std::make_unique<KVRProject>(nullptr, historyRoot);
    report->Props().Put("path", folder);
    report->Props().PutLong("stats", 1);
    report->Props().PutLong("temp", 1);
    EXPECT_TRUE(report->Build(false));
    return report;
}

// Processes events until the condition holds (or 30 s pass); answers whether it held.
inline bool PumpUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 30000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The child of item named name, or null.
inline DItem* Child(DItem* item, const std::string& name) {
    for (DItem* child = item ? item->FirstChild() : nullptr; child; child = child->Next())
        if (child->name == name) return child;
    return nullptr;
}

// Column column of every row of an owner-data list, in the order shown.
inline std::vector<std::string> Column(DCList& list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.RowCount(); ++i) texts.push_back(list.CellText(i, column));
    return texts;
}

// A collation that ignores case, so that names differing in case alone rank equal.
inline std::string CaseBlindKey(std::string_view text) {
    std::string key(text);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

}  // namespace folderviews
