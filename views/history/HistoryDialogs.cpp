/*
 * Each function makes its dialog on the stack and runs it through the host's dialog runner,
 * answering the runner's result; the dialog is destroyed when the call returns.
 */
#include "views/history/HistoryDialogs.h"

#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"
#include "views/compare/DlgCompare.h"
#include "views/history/DlgHistory.h"

int RunHistoryDialog(IViewHost& host, QWidget* parent, KVRProject& report) {
    DlgHistory dialog(host, parent, report);
    return host.DialogRunner().Run(dialog);
}

int RunCompareDialog(IViewHost& host, QWidget* parent, DProps& inputs) {
    DlgCompare dialog(host, parent, inputs);
    return host.DialogRunner().Run(dialog);
}
