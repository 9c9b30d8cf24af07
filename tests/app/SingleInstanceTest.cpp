// The single-instance lock and socket in one process: who may talk to the socket, and what
// a crash leaves behind.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "app/SingleInstance.h"
#include "core/TempFolder.h"

namespace {

// In a child process that has become another user: connects to the socket, sends a
// well-formed request and answers 0 when it got the answer, 1 when the connection was
// dropped, 2 when it could not connect at all.
int RequestAsOtherUser(const std::string& socketPath, uid_t uid) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
        const char request[] = "FOLVANE1\0\0\0\0";
        if (::write(fd, request, 12) != 12) ::_exit(1);
        char answer[3] = {};
        ::_exit(::read(fd, answer, 3) == 3 && std::memcmp(answer, "OK\n", 3) == 0 ? 0 : 1);
    }
    int status = 0;
    // The server must keep serving while the child waits for it.
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        QTest::qWait(10);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

}  // namespace

TEST(SingleInstance, OnlyTheSameUserIsHeard) {
    TestApplication();
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempFolder folder;
    SingleInstance instance(folder.Path());
    ASSERT_EQ(instance.ClaimInstance(), SingleInstance::Claim::First);
    ASSERT_TRUE(instance.Listen());
    struct stat st {};
    ASSERT_EQ(::stat(instance.SocketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QSignalSpy starts(&instance, &SingleInstance::secondStart);

    // Open the way on purpose, so only the peer check stands between the socket and the
    // other user.
    ::chmod(folder.Path().c_str(), 0755);
    ::chmod(instance.SocketPath().c_str(), 0666);
    EXPECT_EQ(RequestAsOtherUser(instance.SocketPath(), 65534), 1);
    EXPECT_EQ(starts.count(), 0);

    // The same user is answered.
    EXPECT_EQ(RequestAsOtherUser(instance.SocketPath(), ::getuid()), 0);
    QTRY_COMPARE(starts.count(), 1);
    EXPECT_TRUE(starts.at(0).at(0).toByteArray().isEmpty());
}

TEST(SingleInstance, LockDecidesAndALeftoverSocketIsReplaced) {
    TestApplication();
    TempFolder folder;
    std::ofstream(folder.File("socket")) << "left by a crash";
    SingleInstance first(folder.Path());
    ASSERT_EQ(first.ClaimInstance(), SingleInstance::Claim::First);
    ASSERT_TRUE(first.Listen());

    SingleInstance second(folder.Path());
    EXPECT_EQ(second.ClaimInstance(), SingleInstance::Claim::Another);
    std::string error;
    EXPECT_FALSE(second.Listen(&error)) << "only the lock holder listens";

    first.Close();
    EXPECT_EQ(second.ClaimInstance(), SingleInstance::Claim::First);
}
