#pragma once
// The progress display of a long job (a report build, a rebuild, a comparison scan, the
// duplicate search): a title, two status lines, a bar, "Break" and "Hide window".
//
// Workers change it with OnCommand("update", record) from any thread: the record is copied
// under the display's lock and the window is refreshed later on the interface thread (when
// the record asks for it with "update" or "redraw", and every 500 ms while it is visible).
// Every other operation belongs to the interface thread.
//
// While the display is visible its owner window is disabled; it is enabled again exactly
// once when the display is hidden, cancelled or destroyed.
#include <QDialog>
#include <memory>
#include <QPointer>
#include <QTimer>
#include <atomic>

#include "ui/dialogs/ProgressState.h"
#include "core/Command.h"

class QLabel;
class QProgressBar;
class ICButton;
class ICHint;
class QHBoxLayout;

class DlgProgress : public QDialog, public DPropsCommand {
    Q_OBJECT
public:
    DlgProgress();
    ~DlgProgress() override;

    // Shows the display for a job: owner is disabled while it is shown; receiver gets
    // "break" (with "from" = "progress") when the user presses Break. Settings such as
    // "title", "modal", "range" or "marquee" are set before with SetValue.
    void StartProgress(QWidget* owner, DPropsCommand* receiver);
    // Shows or hides the display again (a report's ShowProgress).
    void ShowProgress(bool show);
    // Hides the display; the owner is enabled again when the display was visible.
    void HideProgress();

    // "update" with a progress record, from any thread.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    std::string GetValue(std::string_view name, std::string def) override;
    DPropsCommand& SetValue(std::string_view name, std::string value) override;

    bool IsStopping() const { return stopping_.load(); }
    // What the window shows (after the last refresh); a status line too long for the
    // display is shown without its middle ("…").
    const ProgressState::View& Shown() const { return shown_; }
    QProgressBar* Bar() const { return bar_; }
    QLabel* StatusLine(int line) const { return line == 1 ? status1_ : status2_; }
    ICButton* BreakButton() const { return break_; }
    ICButton* HideButton() const { return hide_; }

public slots:
    // Copies the state to the window.
    void Refresh();

protected:
    // Escape and the window's close button: the display hides and the job goes on. The
    // modal form stands for a job the program waits for (a rebuild): there they mean
    // "Break", so the display never goes away while its job still runs.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnBreak();
    void SetStatusText(QLabel* label, const std::string& text);
    void ApplyLayout(bool modal);
    void DisableOwner();
    void EnableOwner();

    ProgressState state_;
    ProgressState::View shown_;
    QLabel* status1_;
    QLabel* status2_;
    QProgressBar* bar_;
    ICButton* break_;
    ICButton* hide_;
    QHBoxLayout* buttonRow_;
    QTimer timer_;
    QPointer<QWidget> owner_;
    bool ownerDisabled_ = false;
    DPropsCommand* receiver_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> refreshQueued_{false};
    std::unique_ptr<ICHint> hint_;  // the buttons' hints
};
