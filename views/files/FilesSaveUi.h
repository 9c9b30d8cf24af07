#pragma once
// What the view save procedure (ui/export/ViewSave.h) asks of the program, for the file list
// dialog's lists: the selection menu and the save dialog run as the program runs its menus
// and dialogs, questions and errors as the program's message boxes, the status bar for what
// was saved, and the desktop shell to open a saved list.
#include <QPointer>
#include <string>

#include "ui/dialogs/QtExportChoices.h"
#include "ui/export/ExportSaveUi.h"

class IViewHost;
class QWidget;

class FilesSaveUi : public IExportPrompts, public IExportFeedback {
public:
    // texts: the section whose "saved.buttons" names the Yes/No buttons.
    FilesSaveUi(IViewHost& host, QWidget* owner, const DProps& texts);

    ExportSaveUi Ui() { return {choices_, *this, *this}; }

    int AskFileExists(const DProps& request) override;
    bool AskYesNo(const std::string& title, const std::string& markup) override;
    void ShowError(const std::string& markup) override;

    void BeginModal() override;
    void EndModal() override;
    void ShowStatusMessage(const std::string& text) override;
    void PostNotice(const std::string& markup, const DProps& command) override;
    void OpenSaved(const DProps& command) override;

private:
    IViewHost& host_;
    QPointer<QWidget> owner_;
    const DProps& texts_;
    QtExportChoices choices_;
};
