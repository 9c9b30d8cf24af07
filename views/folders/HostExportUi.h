#pragma once
// The view save procedure (ui/export/ViewSave.h) as a view runs it: the selection menu and
// the save dialog of Qt, run through the program's runners (the context menus' runner and
// the host's dialog runner, which tests replace), and the questions, status texts and
// opening of the saved file through the view's host.
//
// The host offers no message panel, so a saved file is announced in the status bar and the
// log only; the notice that opens the file when clicked needs IViewHost to carry one.
#include <QPointer>
#include <QWidget>

#include "ui/dialogs/QtExportChoices.h"
#include "ui/export/ExportSaveUi.h"

class IViewHost;

class HostExportUi : public IExportPrompts, public IExportFeedback {
public:
    HostExportUi(IViewHost& host, QWidget* owner);

    // The three interfaces of the save procedure, valid while this object lives.
    ExportSaveUi Ui() { return ExportSaveUi{choices_, *this, *this}; }

    // IExportPrompts
    int AskFileExists(const DProps& request) override;
    bool AskYesNo(const std::string& title, const std::string& markup) override;
    void ShowError(const std::string& markup) override;

    // IExportFeedback
    void BeginModal() override;
    void EndModal() override;
    void ShowStatusMessage(const std::string& text) override;
    void PostNotice(const std::string& markup, const DProps& command) override;
    void OpenSaved(const DProps& command) override;

private:
    IViewHost& host_;
    QPointer<QWidget> owner_;
    QtExportChoices choices_;
};
