/*
 * Answers the save procedure's questions and feedback through the view's host. Questions and
 * errors become property lists shown with the host's message box, modal sections and status text
 * go straight to the host, and a saved file is opened with the host's shell. The constructor
 * routes the export choices' menus through RunMenu and their file dialogs through the host's
 * dialog runner, so tests can replace both.
 */
#include "views/common/HostExportUi.h"

#include <QFileDialog>

#include "core/Language.h"
#include "core/Props.h"
#include "platform/DesktopShell.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"

// An empty list falls back to the language's "menu.yesno", and to the built-in two-button list
// when the language has none.
HostExportUi::HostExportUi(IViewHost& host, QWidget* owner, std::string yesNoButtons)
    : host_(host),
      owner_(owner),
      yesNoButtons_(yesNoButtons.empty() ? LangText("messages", "menu.yesno", "{ \"No\", \"Yes\" }")
                                         : std::move(yesNoButtons)),
      choices_(owner) {
    choices_.SetMenuRunner([](QMenu& menu, const QPoint& at) { return RunMenu(menu, at); });
    // The lambda keeps host by reference, so the host must outlive this object, as the host_
    // member already requires.
    choices_.SetDialogRunner([&host](QFileDialog& dialog) { return host.DialogRunner().Run(dialog); });
}

int HostExportUi::AskFileExists(const DProps& request) { return host_.FileExistsPrompt(owner_, request); }

bool HostExportUi::AskYesNo(const std::string& title, const std::string& markup) {
    DProps question;
    question.Put("title", title);
    question.Put("text", markup);
    question.Put("icon", "question");
    question.Put("buttons", yesNoButtons_);
    // Only the second button, index 1, counts as yes; the first button, Escape and closing the box
    // all give another value.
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
    // The status line has told the person already; a notice to click needs a message panel,
    // which the host does not offer to views.
    (void)markup;
    (void)command;
}

void HostExportUi::OpenSaved(const DProps& command) {
    const std::string file = command.GetString("file");
    // A command without a file opens nothing and reports nothing.
    if (file.empty()) return;
    const std::string anchor = command.GetString("suffix");
    std::string error;
    if (host_.Shell().Open(file, anchor, &error)) return;
    // The second try, at the file's top, runs only when there was an anchor, since otherwise it
    // would repeat the first call; error keeps the last failure for the report.
    if (!anchor.empty() && host_.Shell().Open(file, {}, &error)) return;
    ReportNotOpened(host_, owner_, file, error);
}
