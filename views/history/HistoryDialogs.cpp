#include "views/history/HistoryDialogs.h"

#include "core/Language.h"
#include "views/common/NotAvailable.h"

int RunHistoryDialog(IViewHost& host, QWidget* parent, KVRProject& report) {
    (void)report;
    ShowNotAvailable(host, parent, LangText("dialog.history", "title", "History"));
    return 0;
}

int RunCompareDialog(IViewHost& host, QWidget* parent, DProps& inputs) {
    (void)inputs;
    ShowNotAvailable(host, parent, LangText("dialog.compare", "title", "Compare"));
    return 0;
}
