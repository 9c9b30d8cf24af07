/*
 * Answers the export procedure's prompts and feedback through the dialog's host. Each question or
 * message is packed into a property list and shown by the host, with the dialog widget as owner.
 * Modal state, status text and file opening are forwarded to the host. The file dialog comes from
 * choices_, whose runner the constructor routes through the host's DialogRunner.
 */
#include "views/compare/HostExportUi.h"

#include <QFileDialog>

#include "core/Props.h"
#include "platform/DesktopShell.h"
#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"
#include "views/compare/CompareViewContext.h"

HostExportUi::HostExportUi(IViewHost& host, QWidget* owner, std::string yesNoButtons)
    : host_(host), owner_(owner), yesNoButtons_(std::move(yesNoButtons)), choices_(owner) {
    // The lambda captures host by reference, so the host must outlive choices_ and any dialog it
    // runs.
    choices_.SetDialogRunner([&host](QFileDialog& dialog) { return host.DialogRunner().Run(dialog); });
}

int HostExportUi::AskFileExists(const DProps& request) { return host_.FileExistsPrompt(owner_, request); }

bool HostExportUi::AskYesNo(const std::string& title, const std::string& markup) {
    DProps question;
    question.Put("text", markup);
    question.Put("title", title);
    question.Put("icon", "question");
    question.Put("buttons", yesNoButtons_);
    // Only a ShowMessage result of 1 counts as yes; every other result is no.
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
    (void)markup;
    (void)command;
}

void HostExportUi::OpenSaved(const DProps& command) {
    const std::string file = command.GetString("file");
    // Without a file name there is nothing to open, and no error is reported.
    if (file.empty()) return;
    std::string error;
    // The "suffix" entry goes to the shell with the file. A failed open is reported with the
    // shell's error text.
    if (!host_.Shell().Open(file, command.GetString("suffix"), &error)) ReportNotOpened(host_, owner_, file, error);
}
