/*
 * Compares the current report with one snapshot from its folder history and shows the result in a
 * compare dialog. Under a busy section, it finds the snapshot by its container, makes sure the
 * snapshot's nodes and tree are loaded, and checks what the snapshot holds for the report's root.
 * It then runs KVRDataCompare and builds the two header lines. Every failure shows a warning
 * naming the snapshot by its time and returns false, except when the report vanishes during a
 * wait, which returns false silently. A ReportWatch follows the report throughout, and if the
 * report closes while the dialog is open, the dialog is rejected.
 */
#include "views/history/CompareWithSnapshot.h"

#include <QMetaObject>
#include <QPointer>

#include "compare/KVRDataCompare.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/Lock.h"
#include "core/Settings.h"
#include "history/HistoryFiles.h"
#include "history/KVRHistory.h"
#include "history/SnapshotName.h"
#include "report/KVRProject.h"
#include "ui/Markup.h"
#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"
#include "views/compare/DlgCompare.h"
#include "views/history/HistoryRows.h"
#include "views/history/ReportWatch.h"

namespace {

// Tells the person what became of the snapshot, named by the time it was taken.
void Tell(IViewHost& host, QWidget* owner, const char* key, const char* builtIn, const std::string& container) {
    // The time comes from the container's file name, and it is escaped because the message is
    // markup.
    const FileTime time = ParseSnapshotFileName(FileNameOf(container)).time;
    DProps variables;
    variables.Put("name", MarkupEscape(FormatValue(valuekind::kDateTime, time)));
    DProps message;
    message.Put("text", DParser(variables).ExpandVariables(LangText("dialog.history", key, builtIn)));
    message.Put("icon", "warning");
    host.ShowMessage(owner, message);
}

// Waits, keeping the interface alive, while the snapshot's thread runs; false when the report
// went away meanwhile (the snapshot went with it and must not be touched).
bool WaitForSnapshot(const ReportWatch& watch, const KVRSnapshot& snapshot) {
    while (watch.Alive() && snapshot.IsRunning()) DThread::Wait(10, 1);
    // The result says only whether the report is still alive; callers check for themselves whether
    // the snapshot became ready.
    return watch.Alive();
}

// Loads the snapshot's nodes for comparison unless the history has done so; the history's
// own loads are started under its lock, so both never start the same load.
bool EnsureLoadedForComparison(const ReportWatch& watch, KVRHistory& history, KVRSnapshot& snapshot) {
    {
        DAutoLock guard(history.ListLock());
        // Checking and starting under one lock stops this code and the history's own loader from
        // both starting the load.
        if (!snapshot.IsReady() && !snapshot.IsRunning()) snapshot.StartLoadForComparison();
    }
    return WaitForSnapshot(watch, snapshot);
}

std::string StateLine(const std::string& label, const std::string& path, FileTime time, const std::string& extra) {
    // Gives "label path \t@ time", followed by the extra text when there is any.
    std::string line = label + " " + path + " \t@ " + FormatValue(valuekind::kDateTime, time);
    if (!extra.empty()) line += " " + extra;
    return line;
}

}  // namespace

bool CompareWithSnapshot(IViewHost& host, QWidget* parent, KVRProject& report, const std::string& container) {
    ReportWatch watch(&report);
    if (!watch.Alive()) return false;
    KVRDataCompare comparison;
    DProps inputs;
    {
        BusySection busy(host);
        KVRHistory& history = report.History();
        const int index = FindSnapshotIndex(history, container);
        KVRSnapshot* snapshot = history.At(index);
        // A container with no snapshot in the history ends with the missing message.
        if (!snapshot) {
            Tell(host, parent, "snapshot.missing", "The snapshot ${name} is no longer in the folder's history.", container);
            return false;
        }
        if (!EnsureLoadedForComparison(watch, history, *snapshot)) return false;
        DItem* root = report.Root();
        const int found = snapshot->FindFolder(root, nullptr);
        // An unknown result means the snapshot is unreadable; a folder with no data is reported
        // later as a failed comparison.
        if (found == KVRSnapshot::kFolderUnknown) {
            Tell(host, parent, "compare.unreadable", "The snapshot ${name} cannot be read.", container);
            return false;
        }
        if (!snapshot->IsTreeReady()) {
            // The wait happens only when OpenSnapshot starts work; either way, readiness is
            // checked again before going on.
            if (snapshot->OpenSnapshot(true) && !WaitForSnapshot(watch, *snapshot)) return false;
            if (!snapshot->IsTreeReady()) {
                Tell(host, parent, "compare.unreadable", "The snapshot ${name} cannot be read.", container);
                return false;
            }
        }
        // The no-data case is tested first, so the comparison never runs on it.
        if (found == KVRSnapshot::kFolderNoData || !comparison.CompareWithSnapshot(*snapshot, root)) {
            Tell(host, parent, "compare.failed", "The report cannot be compared with the snapshot ${name}.", container);
            return false;
        }

        const DProps& snapshotProps = snapshot->Props();
        const DProps& reportProps = report.Props();
        std::string levelName;
        const int level = snapshotProps.GetInt("level", 0);
        const HistoryTexts texts = HistoryTexts::FromLanguage();
        // The level gets a name only when the language gives exactly three names; Clamped keeps
        // the level within them.
        if (level != 0 && texts.levelNames.size() == 3) levelName = "(" + HistoryTexts::Clamped(texts.levelNames, level) + ")";
        const std::string text1 = StateLine(LangText("messages", "comp.base.report", "Base report"),
                                            snapshotProps.GetString("path", reportProps.GetString("path")),
                                            snapshotProps.GetInt64("time", 0), levelName);
        const std::string text2 =
            StateLine(LangText("messages", "comp.comp.report", "Compare with"), reportProps.GetString("path"),
                      reportProps.GetInt64("time", 0), LangText("messages", "comp.comp.current", "(current report)"));
        // The dialog receives pointers to the comparison on this stack and to the report. Both are
        // used only while Run below keeps this function on the stack.
        inputs.PutPointer("data.provider", &comparison);
        inputs.PutPointer("project", &report);
        inputs.Put("time", "");
        inputs.Put("text1", text1);
        inputs.Put("hint1", text1);
        inputs.Put("text2", text2);
        inputs.Put("hint2", text2);
    }

    // The result is a tree of its own: the dialog reads nothing of the report, but it belongs
    // to the report and closes with it.
    DlgCompare dialog(host, parent, inputs);
    QPointer<DlgCompare> open(&dialog);
    watch.OnGone([open] {
        // The reject is queued onto the dialog's thread, and the QPointer check skips it if the
        // dialog is already destroyed.
        QMetaObject::invokeMethod(open.data(), [open] { if (open) open->reject(); }, Qt::QueuedConnection);
    });
    host.DialogRunner().Run(dialog);
    // Cleared after Run, so the watch never calls back for a dialog that has gone.
    watch.OnGone(nullptr);
    return true;
}
