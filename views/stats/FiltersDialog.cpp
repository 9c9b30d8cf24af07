#include "views/stats/FiltersDialog.h"

#include "core/Language.h"
#include "views/common/NotAvailable.h"

std::string RunFiltersDialog(IViewHost& host, QWidget* parent, DProps& inputs) {
    (void)inputs;
    ShowNotAvailable(host, parent, LangText("dialog.filters", "title", "Statistics Filter"));
    return {};
}
