/*
 * Routes the save procedure's prompts and feedback to the program host. Questions, errors and the
 * file-exists prompt become host message boxes owned by the dialog. Modality and status text go
 * straight to the host, and a saved list is opened through the host's desktop shell. The choices
 * object shows the selection menu and the file dialog through the program's own runners, which the
 * constructor sets once.
 */
#include "views/files/FilesSaveUi.h"

#include <QFileDialog>
#include <QMenu>

#include "core/Language.h"
#include "platform/DesktopShell.h"
#include "ui/Markup.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"

FilesSaveUi::FilesSaveUi(IViewHost& host, QWidget* owner, const DProps& texts)
    : host_(host), owner_(owner), texts_(texts), choices_(owner) {
    // The program's menu and dialog runners, which tests replace so nothing waits for a person.
    choices_.SetMenuRunner([](QMenu& menu, const QPoint& at) { return RunMenu(menu, at); });
    choices_.SetDialogRunner([&host](QFileDialog& dialog) { return host.DialogRunner().Run(dialog); });
}

int FilesSaveUi::AskFileExists(const DProps& request) { return host_.FileExistsPrompt(owner_, request); }

bool FilesSaveUi::AskYesNo(const std::string& title, const std::string& markup) {
    DProps request;
    request.Put("text", markup);
    request.Put("title", title);
    request.Put("icon", "question");
    // The texts section may rename both buttons, but Yes must stay the second entry, because only
    // a result of 1 counts as yes.
    request.Put("buttons", texts_.GetString("saved.buttons", "{ \"No\", \"Yes\" }"));
    return host_.ShowMessage(owner_, request) == 1;
}

void FilesSaveUi::ShowError(const std::string& markup) {
    DProps request;
    request.Put("text", markup);
    request.Put("icon", "error");
    host_.ShowMessage(owner_, request);
}

void FilesSaveUi::BeginModal() { host_.BeginModal(); }

void FilesSaveUi::EndModal() { host_.EndModal(); }

// Status text and notices pass the same 7 to the host and differ only in the last flag.
void FilesSaveUi::ShowStatusMessage(const std::string& text) { host_.ShowStatusMessage(text, 7, true); }

void FilesSaveUi::PostNotice(const std::string& markup, const DProps& command) {
    (void)command;
    // The notice's command is not used; only the markup is shown.
    host_.ShowStatusMessage(markup, 7, false);
}

void FilesSaveUi::OpenSaved(const DProps& command) {
    std::string error;
    // When the shell opens the file this returns at once. Otherwise the shell's error follows the
    // file name in a warning, escaped because the message text is read as markup.
    if (host_.Shell().Open(command.GetString("file"), command.GetString("suffix"), &error)) return;
    DProps request;
    request.Put("text", MarkupEscape(command.GetString("file") + ": " + error));
    request.Put("icon", "warning");
    host_.ShowMessage(owner_, request);
}
