#pragma once
// Commands and notifications: how components talk across subsystem borders.
//
// A command is a name (compared case-sensitively) and an optional property list that carries
// the arguments and receives the answers. A notification is (code, param1, param2), handled
// on the interface thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "Props.h"

// Common command names.
namespace cmd {
inline constexpr const char* kNotify = "notify";
inline constexpr const char* kPostNotify = "post.notify";
inline constexpr const char* kUpdate = "update";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kJobStatus = "job.status";
inline constexpr const char* kBreak = "break";
inline constexpr const char* kTrackEvent = "track.event";
inline constexpr const char* kThreadInitialize = "thread.initialize";
inline constexpr const char* kThreadProcess = "thread.process";
inline constexpr const char* kThreadStop = "thread.stop";
inline constexpr const char* kThreadFinalize = "thread.finalize";
}  // namespace cmd

// Keys of the progress record a worker sends to a progress display with "update".
namespace progress {
inline constexpr const char* kStatus1 = "status1";
inline constexpr const char* kStatus2 = "status2";
inline constexpr const char* kProgress = "progress";
inline constexpr const char* kDPos = "dpos";
inline constexpr const char* kPos = "pos";
inline constexpr const char* kRange = "range";
inline constexpr const char* kMarquee = "marquee";
inline constexpr const char* kEnabled = "enabled";
inline constexpr const char* kUpdate = "update";
inline constexpr const char* kRedraw = "redraw";
}  // namespace progress

// The command receiver implemented by most components. OnCommand runs on the caller's
// thread; 1 means recognised and carried out, 0 not recognised.
class DPropsCommand {
public:
    virtual ~DPropsCommand() = default;
    virtual std::intptr_t OnCommand(std::string_view command, DProps* props) {
        (void)command;
        (void)props;
        return 0;
    }
    virtual std::string GetValue(std::string_view name, std::string def) {
        (void)name;
        return def;
    }
    virtual DPropsCommand& SetValue(std::string_view name, std::string value) {
        (void)name;
        (void)value;
        return *this;
    }
};

// A receiver whose values live in a DProps (GetValue/SetValue read and write that list).
class DPropsCommandWithState : public DPropsCommand {
public:
    std::string GetValue(std::string_view name, std::string def) override;
    DPropsCommand& SetValue(std::string_view name, std::string value) override;
    DProps& State() { return state_; }
    const DProps& State() const { return state_; }

protected:
    DProps state_;
};

struct Notification {
    int code = 0;
    std::int64_t param1 = 0;
    std::int64_t param2 = 0;
};

// A part of the window tree, or any other receiver, that takes notifications synchronously on
// the interface thread (codes: core/NotifyCodes.h).
class INotifyReceiver {
public:
    virtual ~INotifyReceiver() = default;
    virtual void OnNotify(int code, std::int64_t param1, std::int64_t param2) = 0;
};

// Where posted notifications go: the desktop program delivers them to its interface thread
// with queued calls; headless programs and tests use NotifyQueue. Posting never blocks and
// keeps the posting order.
class INotifyChannel {
public:
    virtual ~INotifyChannel() = default;
    virtual void Post(const Notification& notification) = 0;
};

// In-process channel: a queue its owner drains on its own thread.
class NotifyQueue : public INotifyChannel {
public:
    void Post(const Notification& notification) override;
    // Hands every queued notification, in posting order, to handler; answers how many.
    int Drain(const std::function<void(const Notification&)>& handler);
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<Notification> queue_;
};

// Sender helpers: build the argument list and call the receiver.
std::intptr_t SendNotify(DPropsCommand* receiver, int code, std::int64_t param1 = 0, std::int64_t param2 = 0);
std::intptr_t SendPostNotify(DPropsCommand* receiver, int code, std::int64_t param1 = 0);

// Reads "code", "param1", "param2" of a "notify"/"post.notify" list; false for a null list.
bool ReadNotification(const DProps* props, Notification& out);
