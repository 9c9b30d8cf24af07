#pragma once
// The progress display of a report the program builds: the progress dialog as the report
// drives it ("update" from its thread, "show" and "hide" from the interface thread), with
// the report as the receiver of "break".
//
// A display in its modal form (a rebuild, a comparison scan) has no "Hide window": closing
// it or pressing Escape means Break, so the person is never left waiting for a job they can
// no longer see or stop. Hiding a display by hand clears the report's "gui", so coming back
// to the program does not bring it up again.
#include <QPointer>
#include <memory>

#include "core/Command.h"
#include "ui/dialogs/DlgProgress.h"

class KVRProject;
class QWidget;

// The dialog with the close and Escape rule of the modal form.
class BuildProgressDialog : public DlgProgress {
    Q_OBJECT
public:
    using DlgProgress::DlgProgress;
    bool IsModalForm() { return GetValue("modal", "0") == "1"; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

signals:
    // The person hid the display of a job that goes on.
    void hiddenByUser();

private:
    // Break when it can be pressed; a finalising job cannot be stopped and stays shown.
    void BreakOrIgnore();
};

class ReportProgressDisplay : public DPropsCommand {
public:
    // owner: the window disabled while the display is shown (the main window).
    explicit ReportProgressDisplay(QWidget* owner);
    ~ReportProgressDisplay() override;

    // The report that receives "break" and whose "gui" follows hiding by hand.
    void SetReport(KVRProject* report);

    // "update" (any thread), "show" and "hide" (interface thread; elsewhere queued).
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    std::string GetValue(std::string_view name, std::string def) override;
    DPropsCommand& SetValue(std::string_view name, std::string value) override;

    BuildProgressDialog& Dialog() { return *dialog_; }

private:
    void Show(bool show);

    QPointer<QWidget> owner_;
    KVRProject* report_ = nullptr;
    std::unique_ptr<BuildProgressDialog> dialog_;
    bool started_ = false;
};
