#include "views/files/FilesDialog.h"

#include "core/Language.h"
#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"
#include "views/files/DlgFiles.h"

int RunFilesDialog(IViewHost& host, QWidget* parent, DProps& inputs) {
    if (!inputs.GetPointer("data.provider")) return 0;
    // The main window stays disabled while the dialog runs.
    ModalSection modal(host);
    DlgFiles dialog(host, parent, inputs);
    return host.DialogRunner().Run(dialog);
}
