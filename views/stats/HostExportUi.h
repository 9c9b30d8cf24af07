#pragma once
// What the view save procedure (ui/export/ViewSave.h) asks of the program, answered through
// the view's host: its message boxes, its modal sections, its status line and its shell.
#include <QPointer>
#include <QWidget>

#include "ui/dialogs/QtExportChoices.h"
#include "ui/export/ExportSaveUi.h"

class IViewHost;
class QWidget;

class HostExportUi : public IExportPrompts, public IExportFeedback {
public:
    HostExportUi(IViewHost& host, QWidget* owner);

    // The three interfaces as the procedure takes them.
    ExportSaveUi Ui() { return {choices_, *this, *this}; }
    QtExportChoices& Choices() { return choices_; }

    int AskFileExists(const DProps& request) override;
    bool AskYesNo(const std::string& title, const std::string& markup) override;
    void ShowError(const std::string& markup) override;
    void BeginModal() override;
    void EndModal() override;
    void ShowStatusMessage(const std::string& text) override;
    // The host has no message panel of its own: the notice's text goes to the status line.
    void PostNotice(const std::string& markup, const DProps& command) override;
    void OpenSaved(const DProps& command) override;

private:
    IViewHost& host_;
    QPointer<QWidget> owner_;
    QtExportChoices choices_;
};
