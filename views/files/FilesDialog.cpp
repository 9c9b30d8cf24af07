#include "views/files/FilesDialog.h"

#include "core/Language.h"
#include "views/common/NotAvailable.h"

int RunFilesDialog(IViewHost& host, QWidget* parent, DProps& inputs) {
    (void)inputs;
    ShowNotAvailable(host, parent, LangText("dialog.files", "title", "Files"));
    return 0;
}
