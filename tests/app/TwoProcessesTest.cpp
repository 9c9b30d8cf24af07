// The real program started twice: the second start hands over to the first and ends; the
// first ends in order on SIGTERM and writes its files.
#include <signal.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "core/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A log that does not exist yet reads as empty, so the waits below simply keep polling.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& needle) {
    int count = 0;
    // The search restarts one character after each match, so overlapping matches count: "aa" in
    // "aaa" gives 2.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

// Waits until the file holds the text at least count times.
bool WaitForText(const std::string& path, const std::string& text, int timeoutMs, int count = 1) {
    // The whole file is read again and counted every 20 ms until the count is reached or the time
    // runs out.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (CountOf(ReadText(path), text) >= count) return true;
        QThread::msleep(20);
    }
    return false;
}

// A child run of the real program whose data and runtime roots point at the given temporary
// folders. Several runs given the same folders therefore share one log, one temporary folder and
// one instance lock.
class Program {
public:
    Program(const TempFolder& data, const TempFolder& runtime) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", QString::fromStdString(data.Path()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        // The child's output goes straight into the test's own output.
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    // A child still running, for example after a failed assertion, is killed so it does not
    // outlive the test.
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool Start(const QStringList& arguments) {
        // FOLVANE_BINARY is a macro naming the program to run.
        process_.start(FOLVANE_BINARY, arguments);
        return process_.waitForStarted(10000);
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

}  // namespace

TEST(TwoProcesses, SecondStartActivatesTheFirstAndEnds) {
    TestApplication();
    TempFolder data;
    TempFolder runtime;
    const std::string appData = data.File("Marlith/Folvane");
    const std::string log = appData + "/Folvane.log";

    Program first(data, runtime);
    ASSERT_TRUE(first.Start({}));
    // The first run's memory line in the shared log is taken as the sign that its start-up has got
    // far enough.
    ASSERT_TRUE(WaitForText(log, ">> Memory ", 30000)) << ReadText(log);
    // A file of the running instance that a second start must not clean up.
    const std::string busy = runtime.File("Marlith/Folvane/in-use.tmp");
    std::ofstream(busy) << "x";

    Program second(data, runtime);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(second.Start({"/srv/some folder"}));
    // The second start must end by itself, normally and with code 0, while the first keeps
    // running.
    ASSERT_TRUE(second.Process().waitForFinished(30000));
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), 0);
    std::cout << "second start ended after " << timer.elapsed() << " ms\n";

    // These lines land in the shared log, and the file of the running instance must have survived
    // the second start.
    EXPECT_TRUE(WaitForText(log, ">> Activated by another start", 10000)) << ReadText(log);
    EXPECT_TRUE(WaitForText(log, ">> Folder from another start: /srv/some folder", 10000));
    EXPECT_NE(ReadText(log).find(">> Another instance is running: activated it"), std::string::npos);
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_EQ(first.Process().state(), QProcess::Running);

    // A start without a folder only activates.
    Program third(data, runtime);
    ASSERT_TRUE(third.Start({}));
    ASSERT_TRUE(third.Process().waitForFinished(30000));
    EXPECT_EQ(third.Process().exitCode(), 0);

    ::kill(static_cast<pid_t>(first.Process().processId()), SIGTERM);
    // SIGTERM must end the first run normally with code 0, after writing its three stores and
    // clearing its temporary files.
    ASSERT_TRUE(first.Process().waitForFinished(30000));
    EXPECT_EQ(first.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.Process().exitCode(), 0);
    for (const char* file : {"Folvane.properties", "gui.properties", "folders.options"})
        EXPECT_TRUE(fs::exists(appData + "/" + file)) << file;
    EXPECT_FALSE(fs::exists(busy)) << "the instance cleans up its own files at exit";

    // Once the first has ended, a new start is the instance again.
    Program fourth(data, runtime);
    ASSERT_TRUE(fourth.Start({}));
    // The first run's data line is already in the log, so a second one is awaited.
    ASSERT_TRUE(WaitForText(log, ">> Data: ", 30000, 2));
    // Still running after the pause shows this start did not hand over and quit.
    QThread::msleep(300);
    EXPECT_EQ(fourth.Process().state(), QProcess::Running);
    ::kill(static_cast<pid_t>(fourth.Process().processId()), SIGTERM);
    ASSERT_TRUE(fourth.Process().waitForFinished(30000));
    EXPECT_EQ(fourth.Process().exitCode(), 0);
}
