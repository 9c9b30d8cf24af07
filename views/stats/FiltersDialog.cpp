/*
 * Opens the statistics filter dialog inside a modal section and answers the selected category's
 * key, or empty when the dialog is not accepted or nothing is selected.
 */
#include "views/stats/FiltersDialog.h"

#include "model/DItem.h"
#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"
#include "views/stats/DlgFilters.h"

std::string RunFiltersDialog(IViewHost& host, QWidget* parent, DProps& inputs) {
    ModalSection modal(host);
    DlgFilters dialog(parent, inputs);
    const int result = host.DialogRunner().Run(dialog);
    if (result != QDialog::Accepted || !dialog.Selected()) return {};
    return dialog.Selected()->key;
}
