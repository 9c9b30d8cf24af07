#pragma once
// The status panel at the bottom of the main window: two text slots (0: the program's status
// messages, 1: the job indicator of workers), the messages button of the message pool and
// the running-task indicator.
//
// SetStatusText may be called from any thread; the texts reach the panel on the interface
// thread. Notification 9 with a folder (param1: a const std::string*) starts the indicator,
// 9 without one stops it.
#include <QTimer>
#include <cstdint>
#include <string>

#include "StatusSlots.h"
#include "core/Command.h"
#include "ui/ICPanel.h"

class DCIcon;
class PlainLine;
class QELApp;

class WinStatus : public ICPanel, public INotifyReceiver {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;
    static constexpr int kMessageSlot = 0;
    static constexpr int kJobSlot = 1;

    WinStatus(QWidget* parent, QELApp& app);
    ~WinStatus() override;

    void SetStatusText(int slot, const std::string& text, int durationSeconds, int delaySeconds);
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage();
    // The messages button follows the message pool.
    void UpdateMessagesButton();
    // Gives the message pool the screen position of the messages button; runs whenever the
    // panel or the window moves.
    void AnchorMessagePool();

    // For tests: the texts shown, the clock of the slots, the indicator.
    std::string ShownText(int slot) const;
    void SetClock(std::int64_t (*clock)());
    void Tick();
    DCIcon* MessagesButton() const { return messages_; }
    DCIcon* RunIndicator() const { return running_; }
    PlainLine* Slot(int slot) const;

protected:
    void LayoutControls() override;
    void moveEvent(QMoveEvent* event) override;

private:
    void SetOnInterfaceThread(int slot, const std::string& text, int durationSeconds, int delaySeconds);
    std::string Text(const char* key, const char* def) const;

    QELApp& app_;
    StatusSlots slots_{2};
    PlainLine* lines_[2];
    DCIcon* messages_;
    DCIcon* running_;
    QTimer timer_;
    std::string runningFolder_;
    std::int64_t (*clock_)();
};
