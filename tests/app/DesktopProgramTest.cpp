// The real desktop program on a virtual X display: started on a folder, it builds the report
// (its automatic saving shows up in the history of its data folder); a second start hands
// another folder over to it; SIGTERM ends it in order with its settings written.
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "core/TempFolder.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasSnapshot(const std::string& historyFolder) {
    QDirIterator files(QString::fromStdString(historyFolder), {"*.bin"}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext();
}

// An X server of its own on the first free display number from 140 on.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& xvfb) {
        for (int number = 140; number < 200; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) continue;
            server_.start(xvfb, {QStringLiteral(":%1").arg(number), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
            if (!server_.waitForStarted(5000)) return;
            QDeadlineTimer deadline(10000);
            while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                    name_ = QStringLiteral(":%1").arg(number);
                    return;
                }
                QThread::msleep(50);
            }
            server_.kill();
            server_.waitForFinished(2000);
        }
    }
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(2000);
    }
    const QString& Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

// Under the sanitizer build the program's leak check also meets the D-Bus library that Qt's
// X11 integration loads, which keeps a buffer for the life of the process: the program gets
// the suppressions of the tests plus that one.
void AddLeakSuppressions(QProcessEnvironment& environment, const TempFolder& folder) {
    const QString options = environment.value("LSAN_OPTIONS");
    if (options.isEmpty()) return;
    std::string suppressions = "leak:libdbus-1.so\n";
    QStringList kept;
    for (const QString& option : options.split(':', Qt::SkipEmptyParts)) {
        if (option.startsWith("suppressions=")) suppressions += ReadText(option.mid(13).toStdString());
        else kept << option;
    }
    const std::string file = folder.File("lsan.supp");
    std::ofstream(file) << suppressions;
    kept << "suppressions=" + QString::fromStdString(file);
    environment.insert("LSAN_OPTIONS", kept.join(':'));
}

}  // namespace

TEST(DesktopProgram, BuildsTheFoldersGivenAndWritesItsSettingsOnSigterm) {
    TestApplication();
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    VirtualDisplay display(xvfb);
    ASSERT_FALSE(display.Name().isEmpty()) << "no virtual display could be started";

    TempFolder data;
    TempFolder runtime;
    TempFolder fixture;
    std::filesystem::create_directories(fixture.File("music/albums"));
    std::ofstream(fixture.File("music/albums/song.mp3"), std::ios::binary) << std::string(4096, 'm');
    std::ofstream(fixture.File("music/notes.txt"), std::ios::binary) << "notes";
    const std::string folder = fixture.File("music");
    const std::string appData = data.File("Marlith/Folvane");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display.Name());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_DATA_HOME", QString::fromStdString(data.Path()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
    environment.insert("LANG", "C.UTF-8");
    AddLeakSuppressions(environment, runtime);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(FOLVANE_BINARY, {QString::fromStdString(folder)});
    ASSERT_TRUE(program.waitForStarted(10000));

    QDeadlineTimer deadline(60000);
    while (!HasSnapshot(appData + "/HISTORY") && !deadline.hasExpired() && program.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(HasSnapshot(appData + "/HISTORY")) << ReadText(appData + "/Folvane.log");
    // The report has joined the list once its folder is in the folder table on disk.
    deadline = QDeadlineTimer(30000);
    while (ReadText(appData + "/folders.options").find(folder) == std::string::npos && !deadline.hasExpired())
        QThread::msleep(50);

    // A second start hands its folder over and ends; the running program builds that one.
    std::filesystem::create_directories(fixture.File("films"));
    std::ofstream(fixture.File("films/clip.mkv"), std::ios::binary) << std::string(2048, 'f');
    const std::string second = fixture.File("films");
    QProcess handOver;
    handOver.setProcessEnvironment(environment);
    handOver.start(FOLVANE_BINARY, {QString::fromStdString(second)});
    ASSERT_TRUE(handOver.waitForFinished(30000));
    EXPECT_EQ(handOver.exitCode(), 0);
    deadline = QDeadlineTimer(30000);
    while (ReadText(appData + "/folders.options").find(second) == std::string::npos && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_NE(ReadText(appData + "/folders.options").find(second), std::string::npos) << ReadText(appData + "/Folvane.log");

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string store = ReadText(appData + "/Folvane.properties");
    EXPECT_NE(store.find("history=" + second + "|" + folder), std::string::npos) << store;
    EXPECT_NE(store.find("position="), std::string::npos) << store;
    EXPECT_NE(store.find("gui.settings="), std::string::npos) << store;
    EXPECT_NE(ReadText(appData + "/folders.options").find(folder), std::string::npos);
    const std::string log = ReadText(appData + "/Folvane.log");
    EXPECT_NE(log.find(">> Report for " + folder + " added to the list"), std::string::npos) << log;
    EXPECT_NE(log.find(">> Exit"), std::string::npos);
}
