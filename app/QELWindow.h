#pragma once
// The program's single top-level window. For now it is the frame that start-up creates,
// shows and activates and that shutdown closes; the header, the panes and the status panel
// register with it as notification receivers and take its central area.
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Command.h"
#include "core/NotifyCodes.h"

class QELApp;
class ICHint;

class QELWindow : public QMainWindow, public INotifyReceiver {
    Q_OBJECT
public:
    explicit QELWindow(QELApp& app);
    ~QELWindow() override;

    // Hands the code to every registered area, in registration order.
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void AddNotifyReceiver(INotifyReceiver* receiver);
    void RemoveNotifyReceiver(INotifyReceiver* receiver);

    // Restores the window when minimised, brings it (or its active dialog) to the front and
    // gives it the focus.
    void BringToFront();

protected:
    // Closing the window ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    QELApp& app_;
    std::vector<INotifyReceiver*> receivers_;
    std::unique_ptr<ICHint> hint_;  // the hints of every control in the window
};
