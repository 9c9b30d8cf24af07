/*
 * Connects a report's progress commands to a progress dialog. OnCommand passes "update" straight
 * to the dialog and runs "show" and "hide" through Show on the dialog's thread. The first show
 * starts the dialog with its owner and report; later ones only show it again. When the person
 * hides the dialog by closing it, by Escape or with its hide button, the report's "gui" is set to
 * 0; in the modal form, close and Escape press Break instead.
 */
#include "ReportProgressDisplay.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QThread>

#include "report/KVRProject.h"
#include "report/ProgressDisplay.h"
#include "ui/ICButton.h"

void BuildProgressDialog::reject() {
    if (IsModalForm()) {
        // Escape on a modal display does not close it; it presses Break when Break can be pressed.
        BreakOrIgnore();
        return;
    }
    DlgProgress::reject();
    emit hiddenByUser();
}

void BuildProgressDialog::closeEvent(QCloseEvent* event) {
    if (IsModalForm()) {
        // The close is refused, so the modal display stays up while the job runs.
        event->ignore();
        BreakOrIgnore();
        return;
    }
    DlgProgress::closeEvent(event);
    emit hiddenByUser();
}

void BuildProgressDialog::BreakOrIgnore() {
    // Emitting clicked runs the Break handlers as if the button were pressed. Nothing happens
    // while the job is stopping or Break is disabled.
    if (!IsStopping() && BreakButton()->isEnabled()) emit BreakButton()->clicked();
}

ReportProgressDisplay::ReportProgressDisplay(QWidget* owner)
    : owner_(owner), dialog_(std::make_unique<BuildProgressDialog>()) {
    QObject::connect(dialog_.get(), &BuildProgressDialog::hiddenByUser, [this] {
        // Before SetReport, report_ is null and hiding changes no property.
        if (report_) report_->Props().PutLong("gui", 0);
    });
    QObject::connect(dialog_->HideButton(), &ICButton::clicked, [this] {
        if (report_) report_->Props().PutLong("gui", 0);
    });
}

ReportProgressDisplay::~ReportProgressDisplay() = default;

void ReportProgressDisplay::SetReport(KVRProject* report) {
    report_ = report;
    if (report) report->SetProgressDisplay(this);
}

std::intptr_t ReportProgressDisplay::OnCommand(std::string_view command, DProps* props) {
    if (command == progressdisplay::kUpdate) return dialog_->OnCommand(command, props);
    // Any other command is ignored and answers 0; show and hide answer 1 even when they are
    // queued.
    if (command != progressdisplay::kShow && command != progressdisplay::kHide) return 0;
    const bool show = command == progressdisplay::kShow;
    if (QThread::currentThread() == dialog_->thread()) {
        Show(show);
    } else {
        // Queued to the dialog's thread with the dialog as context, so the call is dropped if the
        // dialog is destroyed first.
        QMetaObject::invokeMethod(dialog_.get(), [this, show] { Show(show); }, Qt::QueuedConnection);
    }
    return 1;
}

void ReportProgressDisplay::Show(bool show) {
    if (!show) {
        dialog_->HideProgress();
        return;
    }
    if (!started_) {
        // Only the first show starts the dialog with the owner and report; later shows reuse it.
        started_ = true;
        dialog_->StartProgress(owner_, report_);
        return;
    }
    dialog_->ShowProgress(true);
}

std::string ReportProgressDisplay::GetValue(std::string_view name, std::string def) {
    return dialog_->GetValue(name, std::move(def));
}

DPropsCommand& ReportProgressDisplay::SetValue(std::string_view name, std::string value) {
    dialog_->SetValue(name, std::move(value));
    return *this;
}
