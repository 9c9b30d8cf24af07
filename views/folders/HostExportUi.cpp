/*
 * Adapts an IViewHost to the export flow's questions, messages, modal bracketing and opening of
 * saved files, each shown over the owner window. The constructor routes the choices helper's menus
 * to RunMenu and its file dialogs to the host's dialog runner.
 */
#include "views/folders/HostExportUi.h"

#include <QFileDialog>

#include "core/Language.h"
#include "platform/DesktopShell.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"

HostExportUi::HostExportUi(IViewHost& host, QWidget* owner) : host_(host), owner_(owner), choices_(owner) {
    choices_.SetMenuRunner([](QMenu& menu, const QPoint& at) { return RunMenu(menu, at); });
    choices_.SetDialogRunner([this](QFileDialog& dialog) { return host_.DialogRunner().Run(dialog); });
}

int HostExportUi::AskFileExists(const DProps& request) { return host_.FileExistsPrompt(owner_, request); }

bool HostExportUi::AskYesNo(const std::string& title, const std::string& markup) {
    DProps question;
    question.Put("text", markup);
    question.Put("title", title);
    question.Put("icon", "question");
    // The buttons are No then Yes, so only a result of 1 means Yes; any other result reads as no.
    question.Put("buttons", LangText("messages", "menu.noyes", "{ \"No\", \"Yes\" }"));
    return host_.ShowMessage(owner_, question) == 1;
}

void HostExportUi::ShowError(const std::string& markup) {
    DProps message;
    message.Put("text", markup);
    message.Put("icon", "error");
    host_.ShowMessage(owner_, message);
}

void HostExportUi::BeginModal() { host_.BeginModal(); }
void HostExportUi::EndModal() { host_.EndModal(); }

void HostExportUi::ShowStatusMessage(const std::string& text) { host_.ShowStatusMessage(text, 7, true); }

void HostExportUi::PostNotice(const std::string& markup, const DProps& command) {
    // No message panel is reachable from a view: the status bar has told the person already.
    (void)markup;
    (void)command;
}

void HostExportUi::OpenSaved(const DProps& command) {
    std::string error;
    // An open error is written to a local string and then dropped, so a failure goes unreported
    // here.
    host_.Shell().Open(command.GetString("file"), command.GetString("suffix"), &error);
}
