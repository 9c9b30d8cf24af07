#pragma once
// Runs checks as a user who cannot read what the test locked. Root reads everything, and CI
// runs as root: there the checks run in a child that drops to uid and gid 65534 first.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

inline void RunUnprivileged(const std::function<void()>& checks, const char* what) {
    if (::geteuid() != 0) {
        checks();
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        if (!dropped) ::_exit(3);
        checks();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << what << " failed (3: privileges could not be dropped)";
}
