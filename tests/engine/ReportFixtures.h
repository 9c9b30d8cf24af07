#pragma once
// Helpers of the report, tracking and file list tests: receivers that record what they are
// sent, condition polling with generous deadlines, and a look at the process's descriptors.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Command.h"
#include "core/Lock.h"
#include "core/Log.h"

namespace reporttest {

// Polls the condition until it holds or the deadline passes; answers whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Everything an application receiver hears, in order.
struct AppEvent {
    std::string command;  // "notify", "post.notify", "job.status", "track.event" ...
    int code = 0;
    std::int64_t param1 = 0;
    DProps args;
};

class RecordingReceiver : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        AppEvent event;
        event.command = std::string(command);
        if (props) event.args.Assign(*props);
        Notification n;
        if ((command == cmd::kNotify || command == cmd::kPostNotify) && ReadNotification(props, n)) {
            event.code = n.code;
            event.param1 = n.param1;
        }
        std::lock_guard guard(mutex_);
        events_.push_back(std::move(event));
        return 1;
    }
    std::vector<AppEvent> Events() const {
        std::lock_guard guard(mutex_);
        return events_;
    }
    // "notify 9", "post 12:1" ... for the notifications in order.
    std::vector<std::string> Notifications() const {
        std::vector<std::string> out;
        for (const AppEvent& e : Events()) {
            if (e.command == cmd::kNotify) out.push_back("notify " + std::to_string(e.code));
            if (e.command == cmd::kPostNotify)
                out.push_back("post " + std::to_string(e.code) + ":" + std::to_string(e.param1));
        }
        return out;
    }
    bool Heard(const std::string& notification) const {
        for (const std::string& n : Notifications())
            if (n == notification) return true;
        return false;
    }
    void Clear() {
        std::lock_guard guard(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<AppEvent> events_;
};

// A progress display: records the commands it gets, each with the time it came.
struct DisplayEvent {
    std::string command;
    DProps record;
    std::int64_t tickMs = 0;
};

class RecordingDisplay : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        DisplayEvent event{std::string(command), {}, TickMs()};
        if (props) event.record.Assign(*props);
        {
            std::lock_guard guard(mutex_);
            events_.push_back(event);
        }
        if (onEvent) onEvent(event);
        return 1;
    }
    std::string GetValue(std::string_view name, std::string def) override {
        return name == "range" && !range.empty() ? range : def;
    }
    std::vector<DisplayEvent> Events() const {
        std::lock_guard guard(mutex_);
        return events_;
    }
    // The "update" records that tell the counts (the built-in English text).
    std::vector<DisplayEvent> ProgressRecords() const {
        std::vector<DisplayEvent> out;
        for (const DisplayEvent& e : Events())
            if (e.command == "update" && e.record.GetString("status2").rfind("Processed ", 0) == 0) out.push_back(e);
        return out;
    }

    std::string range;
    std::function<void(const DisplayEvent&)> onEvent;  // set before the job starts

private:
    mutable std::mutex mutex_;
    std::vector<DisplayEvent> events_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Open inotify instances of this process.
inline int InotifyDescriptors() {
    int count = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    while (const dirent* entry = ::readdir(dir)) {
        char target[256] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<size_t>(n)).find("inotify") != std::string::npos) ++count;
    }
    ::closedir(dir);
    return count;
}

// Threads of this process.
inline int ThreadCount() {
    int count = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return -1;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
    return count;
}

// Points the program log at a file of its own for the life of the object.
class CapturedLog {
public:
    explicit CapturedLog(std::string path) : path_(std::move(path)) { AppLog().Open(path_, true); }
    ~CapturedLog() { AppLog().Close(); }
    std::string Text() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string path_;
};

}  // namespace reporttest
