#pragma once
// The view save procedure (ui/export/ViewSave.h) as the duplicates dialog runs it: the
// menu and the save dialog of Qt, the program's message boxes for the questions, the
// desktop for opening the saved file. The dialog is modal already, so the procedure's
// modal section leaves the main window as it is.
#include <QPointer>
#include <QWidget>

#include "ui/dialogs/QtExportChoices.h"
#include "ui/export/ViewSave.h"

class IViewHost;
class QWidget;

class DupsSaveUi : public IExportPrompts, public IExportFeedback {
public:
    DupsSaveUi(IViewHost& host, QWidget* owner);

    // What RunViewSave needs.
    ExportSaveUi Ui() { return {choices_, *this, *this}; }
    // The menu and the save dialog (tests act on them through their runners).
    QtExportChoices& Choices() { return choices_; }

    // IExportPrompts
    int AskFileExists(const DProps& request) override;
    bool AskYesNo(const std::string& title, const std::string& markup) override;
    void ShowError(const std::string& markup) override;

    // IExportFeedback
    void BeginModal() override {}
    void EndModal() override {}
    void ShowStatusMessage(const std::string& text) override;
    void PostNotice(const std::string& markup, const DProps& command) override;
    void OpenSaved(const DProps& command) override;

private:
    IViewHost& host_;
    QPointer<QWidget> owner_;
    QtExportChoices choices_;
};
