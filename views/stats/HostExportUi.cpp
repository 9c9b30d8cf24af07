/*
 * Carries out the export procedure's prompts and feedback through the view's host. Message boxes
 * are parented to the owner widget, which is held in a QPointer and so becomes null if that widget
 * is destroyed.
 */
#include "HostExportUi.h"

#include "core/Language.h"
#include "platform/DesktopShell.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"

HostExportUi::HostExportUi(IViewHost& host, QWidget* owner) : host_(host), owner_(owner), choices_(owner) {}

int HostExportUi::AskFileExists(const DProps& request) { return host_.FileExistsPrompt(owner_, request); }

bool HostExportUi::AskYesNo(const std::string& title, const std::string& markup) {
    DProps message;
    message.Put("title", title);
    message.Put("text", markup);
    message.Put("icon", "question");
    // "No" first: closing the box answers it.
    message.Put("buttons", LangText("messages", "menu.yesno", "{ \"No\", \"Yes\" }"));
    // The answer is the index of the pressed button, with "Yes" second. Only 1 counts as yes.
    return host_.ShowMessage(owner_, message) == 1;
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
    (void)command;
    // The command is ignored; the last argument differs from ShowStatusMessage's.
    host_.ShowStatusMessage(markup, 7, false);
}

// Opens the saved file. With a "suffix" anchor it asks the shell to open the file at that anchor,
// and opens the file plainly if the shell reports failure.
void HostExportUi::OpenSaved(const DProps& command) {
    const std::string file = command.GetString("file");
    // Without a file name, nothing is opened.
    if (file.empty()) return;
    const std::string anchor = command.GetString("suffix");
    if (anchor.empty()) {
        OpenFiles(host_, owner_, {file});
        return;
    }
    std::string error;
    if (!host_.Shell().Open(file, anchor, &error)) OpenFiles(host_, owner_, {file});
}
