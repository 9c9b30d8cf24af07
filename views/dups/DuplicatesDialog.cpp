#include "views/dups/DuplicatesDialog.h"

#include "core/Language.h"
#include "views/common/NotAvailable.h"

int RunDuplicatesDialog(IViewHost& host, QWidget* parent, KVRProject* report) {
    (void)report;
    ShowNotAvailable(host, parent, LangText("dialog.dups", "title", "Duplicates"));
    return 0;
}
