#pragma once
// The program's single top-level window: the menu bar, the header panel with the report
// selector and buttons, the workspace with the left and right panes, and the status panel.
//
// Notifications come from the application: the window acts on the splitter's release and on
// refreshes, then hands every code to the header, the workspace (left pane, then right
// pane, each to its control, view and info areas) and the status panel, in that order.
//
// The window's place is kept in the settings store's "position" on every move and size
// change, and applied at the next start when it still fits the screens.
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Command.h"

class ICHint;
class QELApp;
class QELMenus;
class WinControls;
class WinStatus;
class WinWorkspace;

class QELWindow : public QMainWindow, public INotifyReceiver {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 940;
    static constexpr int kMinimumHeight = 640;

    explicit QELWindow(QELApp& app);
    ~QELWindow() override;

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    // Receivers after the window's own areas (tests listen here).
    void AddNotifyReceiver(INotifyReceiver* receiver);
    void RemoveNotifyReceiver(INotifyReceiver* receiver);

    // Re-reads every text from the language.
    void UpdateLanguage();
    void UpdateState();

    // Applies "position" from the settings store when it fits the screens; answers whether
    // it did (otherwise the window keeps its default place).
    bool ApplyStoredPlacement();
    // Restores the window when minimised, brings it (or its active dialog) to the front and
    // gives it the focus.
    void BringToFront();

    QELMenus& Menus() const { return *menus_; }
    WinControls* Header() const { return header_; }
    WinWorkspace* Workspace() const { return workspace_; }
    WinStatus* Status() const { return status_; }
    ICHint& Hint() const { return *hint_; }

protected:
    // Closing the window ends the program.
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void RememberPlacement();
    void UpdateMinimumSize();

    QELApp& app_;
    std::unique_ptr<ICHint> hint_;  // the hints of every control in the window
    QELMenus* menus_;
    WinControls* header_;
    WinWorkspace* workspace_;
    WinStatus* status_;
    std::vector<INotifyReceiver*> receivers_;
    QRect lastNormal_;
    bool placementReady_ = false;  // no "position" is written before the window is placed
};
