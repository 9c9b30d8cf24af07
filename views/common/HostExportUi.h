#pragma once
// What the view save procedure (ui/export/ViewSave.h) asks of the program, answered through
// a view's host: its message boxes, its modal sections, its status line, its shell, and the
// runners of menus and dialogs, which tests replace to drive a save without a person.
#include <QPointer>
#include <QWidget>
#include <string>

#include "ui/dialogs/QtExportChoices.h"
#include "ui/export/ExportSaveUi.h"

class IViewHost;

class HostExportUi : public IExportPrompts, public IExportFeedback {
public:
    // yesNoButtons: the language list of the two buttons of the open-the-file question, the
    // declining answer first (Escape and closing the box give it). Empty: the program's own.
    HostExportUi(IViewHost& host, QWidget* owner, std::string yesNoButtons = {});

    // The three interfaces as the procedure takes them.
    ExportSaveUi Ui() { return {choices_, *this, *this}; }
    // The menu and the save dialog (tests act on them through their runners).
    QtExportChoices& Choices() { return choices_; }

    int AskFileExists(const DProps& request) override;
    bool AskYesNo(const std::string& title, const std::string& markup) override;
    void ShowError(const std::string& markup) override;
    // The host counts modal sections, so a save inside a modal dialog nests safely.
    void BeginModal() override;
    void EndModal() override;
    void ShowStatusMessage(const std::string& text) override;
    // A view has no message panel to post to: the saved file is announced on the status line.
    void PostNotice(const std::string& markup, const DProps& command) override;
    // Opens the saved file at its anchor, or at its top when the anchor cannot be opened; a
    // file that cannot be opened at all is reported.
    void OpenSaved(const DProps& command) override;

private:
    IViewHost& host_;
    QPointer<QWidget> owner_;
    std::string yesNoButtons_;
    QtExportChoices choices_;
};
