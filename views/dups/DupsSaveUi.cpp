/*
 * Carries out the view save procedure's prompts and feedback for the duplicates dialog by handing
 * each one to the IViewHost, with the dialog's widget as owner of the message boxes. The choices_
 * menu and save dialog are built on that same owner. Saving posts no notice and has no modal
 * bracketing of its own, and a saved file is opened through the desktop shell.
 */
#include "views/dups/DupsSaveUi.h"

#include "core/Language.h"
#include "core/Settings.h"
#include "ui/Markup.h"
#include "platform/DesktopShell.h"
#include "views/ViewHost.h"

// owner_ is a QPointer, so it reads null once the owner widget has been destroyed.
DupsSaveUi::DupsSaveUi(IViewHost& host, QWidget* owner) : host_(host), owner_(owner), choices_(owner) {}

int DupsSaveUi::AskFileExists(const DProps& request) { return host_.FileExistsPrompt(owner_, request); }

bool DupsSaveUi::AskYesNo(const std::string& title, const std::string& markup) {
    DProps question;
    question.Put("title", title);
    question.Put("text", markup);
    question.Put("icon", "question");
    // The declining answer first: Escape and closing the box give it.
    question.Put("buttons", LangText("dialog.dups", "saved.open.buttons", "{ \"No\", \"Yes\" }"));
    // True only for the second button, which is "Yes" in the default list.
    return host_.ShowMessage(owner_, question) == 1;
}

void DupsSaveUi::ShowError(const std::string& markup) {
    DProps message;
    message.Put("text", markup);
    message.Put("icon", "error");
    host_.ShowMessage(owner_, message);
}

void DupsSaveUi::ShowStatusMessage(const std::string& text) { host_.ShowStatusMessage(text, 7, true); }

void DupsSaveUi::PostNotice(const std::string& markup, const DProps& command) {
    (void)markup;
    (void)command;
    // The dialog's saves end with a question, never with a notice on the message panel.
}

void DupsSaveUi::OpenSaved(const DProps& command) {
    const std::string file = command.GetString("file");
    std::string error;
    // On failure, error carries the shell's reason, which is shown after the escaped file name.
    if (host_.Shell().Open(file, command.GetString("suffix"), &error)) return;
    DProps variables;
    variables.Put("count", "1");
    ShowError(DParser(variables).ExpandVariables(
                  LangText("messages", "open.failed", "${count} file(s) could not be opened:")) +
              "<br/>" + MarkupEscape(file + " (" + error + ")"));
}
