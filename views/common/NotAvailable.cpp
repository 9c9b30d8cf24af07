/*
 * Shows an information box through the host naming a dialog this build lacks, with the title
 * escaped and put in for "${name}" of the language text.
 */
#include "views/common/NotAvailable.h"

#include "core/Language.h"
#include "core/Props.h"
#include "core/Settings.h"
#include "ui/Markup.h"
#include "views/ViewHost.h"

void ShowNotAvailable(IViewHost& host, QWidget* owner, const std::string& dialogTitle) {
    DProps variables;
    // Escaped so markup characters in the title show as written.
    variables.Put("name", MarkupEscape(dialogTitle));
    DProps message;
    message.Put("text", DParser(variables).ExpandVariables(
                            LangText("messages", "dialog.unavailable", "This version does not have the dialog \"${name}\" yet.")));
    message.Put("icon", "information");
    host.ShowMessage(owner, message);
}
