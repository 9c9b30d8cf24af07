#pragma once
// The message pool: small pop-up notices stacked above an anchor point (the status panel's
// messages button), newest at the bottom. Each shows one markup text, hides 7 s after it was
// added, goes after 60 s, and runs its command when clicked.
//
// Creator properties: "name" ("DCPool"), "color.back" (#F0F0F0), "color.border" (#808080)
// and every "font." entry (the notices' markup fonts). A click on a notice sends the
// processor "command" with the notice's properties: the pool's, then the caller's command
// list, then "spacing" and "guid", and "name" (the notice's own name, "<pool>.<n>").
//
// The pool lives on the interface thread and times its notices there. AddMessage and
// RemoveMessages may be called from any thread: elsewhere they are queued to it.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "NoticeLogic.h"
#include "core/Command.h"

class DCPool;
class DCText;

// One notice window.
class DCMess : public QWidget, public DPropsCommand {
    Q_OBJECT
public:
    DCMess(DCPool* pool, const DProps& props, std::string_view markup, QWidget* parentWindow);

    const DProps& Props() const { return props_; }
    std::string Guid() const { return props_.GetString("guid"); }
    DCText* Text() const { return text_; }
    std::int64_t Created() const { return created_; }
    void SetCreated(std::int64_t tick) { created_ = tick; }
    bool IsShown() const { return shown_; }
    void SetShown(bool on);

    // The text view's click.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceText();

    QPointer<DCPool> pool_;
    DProps props_;
    DCText* text_;
    std::int64_t created_ = 0;
    bool shown_ = false;
};

class DCPool : public QObject {
    Q_OBJECT
public:
    // creatorWindow, when given, anchors the pool at its bottom-right corner until
    // SetAnchor, and owns the notice windows.
    DCPool(const DProps& creatorProps, DPropsCommand* processor, QWidget* creatorWindow = nullptr);
    ~DCPool() override;

    // Starts the timing loop; Stop ends it and removes every notice (shutdown).
    void Start();
    void Stop();

    // Adds a notice and answers its guid (a new one when guid is empty).
    std::string AddMessage(std::string_view markup, const DProps& commands, std::string guid = {});
    // Removes every notice of the guid.
    void RemoveMessages(const std::string& guid);
    // Shows every notice at its place and stops their timing, or hides them all.
    void ShowAll(bool on);
    void SetAnchor(int x, int y);
    // Whether new notices show as they come.
    void AllowShow(bool on);

    int MessageCount() const { return count_.load(); }
    bool IsShownByUser() const { return shownByUser_; }
    bool IsShowAllowed() const { return allowShow_; }
    const DProps& Props() const { return props_; }

    // Newest first. Interface thread only.
    int NoticeCount() const { return static_cast<int>(notices_.size()); }
    DCMess* Notice(int index) const;

    // The clock of the timing loop (milliseconds); tests give their own and call Tick.
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    void Tick();

    // A notice was clicked: its properties go to the processor.
    void OnNoticeClicked(DCMess* notice);

signals:
    // The number of notices or the shown state changed.
    void messagesChanged();

private:
    void AddOnInterfaceThread(const std::string& markup, const DProps& commands, const std::string& guid);
    void RemoveOnInterfaceThread(const std::string& guid);
    void PlaceAll();
    bool OnInterfaceThread() const;

    DProps props_;
    DPropsCommand* processor_;
    QPointer<QWidget> creatorWindow_;
    UiPoint anchor_;
    std::vector<DCMess*> notices_;  // newest first; windows are deleted later, never in a click
    long counter_ = 0;
    bool shownByUser_ = false;
    bool allowShow_ = true;
    std::atomic<int> count_{0};
    QTimer timer_;
    std::function<std::int64_t()> clock_;
};
