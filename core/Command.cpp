/*
 * Implements the state-backed receiver, the in-process notification queue and the helpers that
 * pack a notification into a property list for OnCommand and read it back. Post appends under the
 * mutex, and Drain takes notifications out one at a time under that mutex.
 */
#include "Command.h"

std::string DPropsCommandWithState::GetValue(std::string_view name, std::string def) {
    // An empty name answers def without looking in the state.
    if (name.empty()) return def;
    return state_.GetString(name, def);
}

DPropsCommand& DPropsCommandWithState::SetValue(std::string_view name, std::string value) {
    state_.PutString(name, std::move(value));
    return *this;
}

void NotifyQueue::Post(const Notification& notification) {
    std::lock_guard guard(mutex_);
    queue_.push_back(notification);
}

// The lock is taken again for each notification, so anything posted while draining, by the handler
// or by another thread, is handled in this same call and counted.
int NotifyQueue::Drain(const std::function<void(const Notification&)>& handler) {
    int handled = 0;
    for (;;) {
        Notification next;
        {
            std::lock_guard guard(mutex_);
            if (queue_.empty()) break;
            next = queue_.front();
            queue_.pop_front();
        }
        // The handler runs without the queue's lock, so it may post again.
        handler(next);
        ++handled;
    }
    return handled;
}

bool NotifyQueue::Empty() const {
    std::lock_guard guard(mutex_);
    return queue_.empty();
}

// A null receiver answers 0, as for an unrecognised command; otherwise the answer is the
// receiver's OnCommand result.
std::intptr_t SendNotify(DPropsCommand* receiver, int code, std::int64_t param1, std::int64_t param2) {
    if (!receiver) return 0;
    DProps args;
    args.PutLong("code", code).PutInt64("param1", param1).PutInt64("param2", param2);
    return receiver->OnCommand(cmd::kNotify, &args);
}

std::intptr_t SendPostNotify(DPropsCommand* receiver, int code, std::int64_t param1) {
    if (!receiver) return 0;
    DProps args;
    args.PutLong("code", code).PutInt64("param1", param1);
    return receiver->OnCommand(cmd::kPostNotify, &args);
}

bool ReadNotification(const DProps* props, Notification& out) {
    if (!props) return false;
    out.code = static_cast<int>(props->GetInt64("code"));
    out.param1 = props->GetInt64("param1");
    out.param2 = props->GetInt64("param2");
    return true;
}
