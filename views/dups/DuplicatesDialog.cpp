#include "views/dups/DuplicatesDialog.h"

#include "core/Props.h"
#include "report/KVRProject.h"
#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"
#include "views/dups/DlgDuplicates.h"

int RunDuplicatesDialog(IViewHost& host, QWidget* parent, KVRProject* report) {
    DProps inputs;
    if (report) {
        // The search starts from the folder the report shows; its statistics give the filter.
        std::string folder = report->CurrentFolder();
        if (folder.empty()) folder = report->Props().GetString("path");
        // Named as it is: a folder name may hold "|".
        inputs.Put("folder", folder);
        inputs.PutPointer("project.stats", &report->Statistics());
        inputs.PutPointer("project.item", report->Root());
    }
    ModalSection modal(host);
    DlgDuplicates dialog(host, parent, inputs);
    return host.DialogRunner().Run(dialog);
}
