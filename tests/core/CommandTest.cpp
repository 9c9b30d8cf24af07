/*
 * Tests a receiver that handles "notify" at once and queues "post.notify", and a receiver that
 * keeps named values. The first test sends one direct notification. A second thread then posts 100
 * notifications and is joined, and only after that does the main thread drain the queue, checking
 * that the items come out in posting order. The second test shows that values are found regardless
 * of the key's case and that an empty key gives the default.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Command.h"

namespace {

// An application-like receiver: "notify" is handled at once, "post.notify" is queued.
class Receiver : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        Notification n;
        if (command == cmd::kNotify) {
            if (!ReadNotification(props, n)) return 0;
            handled.push_back(n);
            return 1;
        }
        if (command == cmd::kPostNotify) {
            if (!ReadNotification(props, n)) return 0;
            n.param2 = 0;  // posting carries code and param1 only
            queue.Post(n);
            return 1;
        }
        return 0;
    }
    std::vector<Notification> handled;
    NotifyQueue queue;
};

TEST(Dispatch, NotifyIsHandledAtOncePostIsQueuedInOrder) {
    Receiver r;
    // A null property list cannot be read, so the receiver answers 0 and records nothing.
    EXPECT_EQ(r.OnCommand(cmd::kNotify, nullptr), 0);
    EXPECT_EQ(SendNotify(&r, 7, 1LL << 40, 3), 1);
    ASSERT_EQ(r.handled.size(), 1u);
    EXPECT_EQ(r.handled[0].param1, 1LL << 40);
    EXPECT_EQ(r.handled[0].param2, 3);

    std::thread poster([&] {
        for (int i = 1; i <= 100; ++i) SendPostNotify(&r, i, i * 10);
    });
    poster.join();
    EXPECT_EQ(r.handled.size(), 1u);  // nothing handled until the owner drains
    int expected = 1;
    EXPECT_EQ(r.queue.Drain([&](const Notification& n) {
                  EXPECT_EQ(n.code, expected);
                  EXPECT_EQ(n.param1, expected * 10);
                  ++expected;
              }),
              100);
    EXPECT_TRUE(r.queue.Empty());
    EXPECT_EQ(r.OnCommand("unknown", nullptr), 0);
}

TEST(Dispatch, StateReceiverKeepsValuesInItsList) {
    DPropsCommandWithState r;
    EXPECT_EQ(r.GetValue("path", "none"), "none");
    r.SetValue("path", "/home");
    EXPECT_EQ(r.GetValue("PATH", ""), "/home");
    EXPECT_EQ(r.GetValue("", "d"), "d");
}

}  // namespace
