// Start-up and shutdown of the application object in this process, against temporary data
// and runtime folders.
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/Command.h"
#include "core/NotifyCodes.h"
#include "core/NotifyCodes.h"
#include "app/QELApp.h"
#include "app/QELWindow.h"
#include "ui/DCPool.h"
#include "TestApplication.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records the codes the window hands on, leaving out activation changes, which come and go
// with the window system.
class Recorder : public INotifyReceiver {
public:
    // Activation codes are dropped so that the counts and indices below depend only on what the
    // test itself sends.
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override {
        if (code != notify::kActivated) seen.push_back({code, param1, param2});
    }
    std::vector<Notification> seen;
};

// Each test gets three new temporary folders (data, runtime and program), so no test sees files
// left by another.
class Startup : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
    // Closes the application log after every test, whatever state the test left the program in.
    void TearDown() override { AppLog().Close(); }

    // Home is left empty and the data and runtime roots point into the fixture's folders, so every
    // path the program derives lands under them; the program folder is where the override language
    // file of one test is placed.
    QELApp::Setup MakeSetup(std::vector<std::string> arguments = {}) {
        QELApp::Setup setup;
        setup.arguments = std::move(arguments);
        setup.environment.home = "";
        setup.environment.dataHome = data_.Path();
        setup.environment.runtimeDir = runtime_.Path();
        setup.environment.uid = static_cast<unsigned>(::getuid());
        setup.programFolder = program_.Path();
        return setup;
    }
    // With no name this is the program's data folder itself; otherwise the name is joined with a
    // slash, for example "HELP/index.html" gives the folder followed by "/HELP/index.html".
    std::string AppData(const std::string& name = {}) const {
        return data_.File("Marlith/Folvane") + (name.empty() ? "" : "/" + name);
    }
    std::string AppTemp() const { return runtime_.File("Marlith/Folvane"); }

    TempFolder data_;
    TempFolder runtime_;
    TempFolder program_;
};

}  // namespace

// The option "-trace:1" and a bare path are given; the bare path is expected back from the command
// line under the key "file".
TEST_F(Startup, FirstStartCreatesFoldersAndExitWritesTheFiles) {
    QELApp app(MakeSetup({"-trace:1", "/home/someone"}));
    ASSERT_TRUE(app.InitInstance());

    EXPECT_EQ(app.DataFolder(), AppData());
    EXPECT_EQ(app.TempFolder(), AppTemp());
    struct stat st {};
    // lstat rather than stat, so a symbolic link at this path would be checked itself and not what
    // it points to.
    ASSERT_EQ(::lstat(AppTemp().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(AppData("HELP/index.html")));
    EXPECT_TRUE(fs::exists(AppData("DATA/STYLE.TXT")));
    EXPECT_EQ(app.CommandLine().GetString("file"), "/home/someone");
    EXPECT_EQ(app.Variables().GetString("version.base"), "1");
    EXPECT_EQ(app.Variables().GetString("version.curr"), "4");
    EXPECT_FALSE(app.SystemFolders().GetString("6").empty()) << "/usr";

    ASSERT_NE(app.MainWindow(), nullptr);
    EXPECT_TRUE(app.MainWindow()->isVisible());
    EXPECT_EQ(app.MainWindow()->windowTitle(), "Marlith Folvane");
    ASSERT_NE(app.MessagePool(), nullptr);
    EXPECT_EQ(app.MessagePool()->Props().GetString("name"), "MessagePool");
    EXPECT_EQ(app.MessagePool()->Props().GetString("font.bold"), "font.1b");
    EXPECT_EQ(app.MessagePool()->Props().GetString("color.back"), "#FFFFF0");

    const std::string log = ReadText(AppData("Folvane.log"));
    EXPECT_NE(log.find(">> Build=1.4.20.3 ; System="), std::string::npos) << log;
    EXPECT_NE(log.find("Command-line params: "), std::string::npos);
    EXPECT_NE(log.find(">> Resources installed for version 1.4.20.3 "), std::string::npos);
    EXPECT_NE(log.find(">> Data: " + AppData()), std::string::npos);
    EXPECT_NE(log.find(">> Memory "), std::string::npos);

    // The three stores must not exist yet, which shows they are written only when the program
    // exits.
    for (const char* file : {"Folvane.properties", "gui.properties", "folders.options"})
        EXPECT_FALSE(fs::exists(AppData(file))) << file << " is written at exit";
    // A file dropped into the temporary folder must be gone after Exit, so exit clears that
    // folder.
    std::ofstream(AppTemp() + "/left-over.tmp") << "x";

    app.Exit(0, true);
    for (const char* file : {"Folvane.properties", "gui.properties", "folders.options"})
        EXPECT_TRUE(fs::exists(AppData(file))) << file;
    EXPECT_FALSE(fs::exists(AppTemp() + "/left-over.tmp"));
    const std::string store = ReadText(AppData("Folvane.properties"));
    EXPECT_NE(store.find("version=1.4.20.3"), std::string::npos) << store;
    EXPECT_NE(store.find("exec.options=0,"), std::string::npos) << store;
    EXPECT_NE(ReadText(AppData("Folvane.log")).find(">> Exit"), std::string::npos);
}

TEST_F(Startup, SavedFullLoadModeIsBackgroundAfterRestart) {
    fs::create_directories(AppData());
    // A prepared store with CR LF line ends; "history" is an entry that the settings checked here
    // do not cover.
    std::ofstream(AppData("Folvane.properties")) << "exec.options=2,\r\ngui.settings=0,1,\r\nhistory=/a|/b\r\n";
    QELApp app(MakeSetup());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.Settings().GetInt("exec.prior"), 0);
    EXPECT_EQ(app.Settings().GetInt("preview.visible"), 0) << "the rest of the store is read";
    EXPECT_EQ(app.Settings().GetInt("panel.right.tab"), 1);
    app.Exit(0, true);
    const std::string store = ReadText(AppData("Folvane.properties"));
    EXPECT_NE(store.find("exec.options=0,"), std::string::npos) << store;
    // Rewriting the store keeps entries the program does not own rather than dropping them.
    EXPECT_NE(store.find("history=/a|/b"), std::string::npos) << "entries the program does not own stay";
}

TEST_F(Startup, OverrideLanguageFileNextToTheProgramReplacesTexts) {
    // The file next to the program overrides one text in the "messages" section and one in
    // "globals".
    std::ofstream(program_.File("Folvane.en_US.ini")) << "[messages]\r\nproj.title=Overridden task\r\n"
                                                       << "[globals]\r\nstatic.files=<< own files >>\r\n";
    QELApp app(MakeSetup());
    ASSERT_TRUE(app.InitInstance());
    // The third argument is the fallback text; getting the override proves the file next to the
    // program was read.
    EXPECT_EQ(LangText("messages", "proj.title", "Current task"), "Overridden task");
    EXPECT_EQ(app.StaticFilesText(), "<< own files >>");
    app.Exit(0, true);
    // The language texts are held outside the app object, so they are reset here to keep the
    // override from reaching later tests.
    ResetLanguage();
}

TEST_F(Startup, FolderOptionsSurviveARestart) {
    {
        QELApp app(MakeSetup());
        ASSERT_TRUE(app.InitInstance());
        app.FolderOptions()[0x1234ABCDu].Put("path", "/srv/data");
        app.Exit(0, true);
    }
    QELApp app(MakeSetup());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.FolderOptions()[0x1234ABCDu].GetString("path"), "/srv/data");
    app.Exit(0, true);
}

// A snapshot file with a ".bin" container beside it is removed at start-up; a snapshot file with
// no container is kept.
TEST_F(Startup, LeftoverSnapshotDataFilesBesideTheirContainersAreRemoved) {
    const std::string folder = AppData("HISTORY/0000ABCD");
    fs::create_directories(folder);
    const std::string stem = folder + "/2026.12.13-10.00.00.000.0.2.0.dat";
    std::ofstream(stem) << "leftover";
    std::ofstream(stem + ".bin") << "container";
    const std::string lone = folder + "/2026.12.12-10.00.00.000.0.2.0.dat";
    std::ofstream(lone) << "only copy";

    QELApp app(MakeSetup());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_FALSE(fs::exists(stem));          // a reader's copy beside its container
    EXPECT_TRUE(fs::exists(stem + ".bin"));
    EXPECT_TRUE(fs::exists(lone));           // the only copy of a snapshot stays
    app.Exit(0, true);
}

// A symbolic link to an unrelated folder is planted where the temporary folder belongs; start-up
// must refuse it, carry on without one and leave the target's contents untouched.
TEST_F(Startup, PlantedTemporaryFolderIsRefusedAndLeftAlone) {
    TempFolder elsewhere;
    std::ofstream(elsewhere.File("precious.txt")) << "keep me";
    fs::create_directories(runtime_.File("Marlith"));
    fs::create_directory_symlink(elsewhere.Path(), AppTemp());

    QELApp app(MakeSetup());
    ASSERT_TRUE(app.InitInstance()) << "the program runs without its temporary folder";
    EXPECT_TRUE(app.TempFolder().empty());
    app.Exit(0, true);
    EXPECT_EQ(ReadText(elsewhere.File("precious.txt")), "keep me");
    EXPECT_NE(ReadText(AppData("Folvane.log")).find("ERR >> Cannot create directory for temporary files (" + AppTemp()),
              std::string::npos);
}

TEST_F(Startup, NotificationsReachTheWindowInOrder) {
    QELApp app(MakeSetup());
    ASSERT_TRUE(app.InitInstance());
    Recorder recorder;
    app.MainWindow()->AddNotifyReceiver(&recorder);

    // On the interface thread "notify" is handled at once.
    EXPECT_EQ(SendNotify(&app, 42, 5, 6), 1);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].param2, 6);

    // From a worker everything arrives later, in the order sent; a posted code loses param2.
    std::thread worker([&app] {
        SendNotify(&app, 43, 1, 2);
        SendPostNotify(&app, 44, 3);
        app.OnCommand("update", nullptr);
    });
    worker.join();
    // After the worker has finished, still only the first entry is there: its codes wait until the
    // event loop runs, which QTRY_COMPARE does while it polls.
    EXPECT_EQ(recorder.seen.size(), 1u);
    QTRY_COMPARE(recorder.seen.size(), size_t(4));
    EXPECT_EQ(recorder.seen[1].code, 43);
    EXPECT_EQ(recorder.seen[1].param2, 2);
    EXPECT_EQ(recorder.seen[2].code, 44);
    EXPECT_EQ(recorder.seen[2].param1, 3);
    // The "update" command sent from the worker reaches the window as code 7, after the two codes
    // sent before it.
    EXPECT_EQ(recorder.seen[3].code, 7);
    // "notify" given with no parameter is answered with 0.
    EXPECT_EQ(app.OnCommand("notify", nullptr), 0);

    app.Exit(0, false);
    EXPECT_EQ(recorder.seen.back().code, 1) << "the closing notification";
    // The receiver is removed before the recorder goes out of scope while the window still exists.
    app.MainWindow()->RemoveNotifyReceiver(&recorder);
}
