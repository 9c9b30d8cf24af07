#pragma once
// The view save procedure's questions, messages and file dialog (ui/export/ExportSaveUi.h)
// as the program around a dialog answers them: its message boxes, status line, modal state,
// shell and dialog runner (views/ViewHost.h), so tests drive an export without a person.
#include <string>

#include "ui/dialogs/QtExportChoices.h"
#include "ui/export/ExportSaveUi.h"

class IViewHost;
class QWidget;

class HostExportUi : public IExportPrompts, public IExportFeedback {
public:
    // yesNoButtons: the language list of the two buttons of the open-the-file question, No
    // first.
    HostExportUi(IViewHost& host, QWidget* owner, std::string yesNoButtons);

    ExportSaveUi Ui() { return {choices_, *this, *this}; }

    int AskFileExists(const DProps& request) override;
    bool AskYesNo(const std::string& title, const std::string& markup) override;
    void ShowError(const std::string& markup) override;
    void BeginModal() override;
    void EndModal() override;
    void ShowStatusMessage(const std::string& text) override;
    // The dialogs complete their saves with a question, never with a notice; a notice
    // would go to the main window's message panel, which a dialog cannot reach.
    void PostNotice(const std::string& markup, const DProps& command) override;
    void OpenSaved(const DProps& command) override;

private:
    IViewHost& host_;
    QWidget* owner_;
    std::string yesNoButtons_;
    QtExportChoices choices_;
};
