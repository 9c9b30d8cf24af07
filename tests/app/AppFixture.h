#pragma once
// A running desktop program in the test process: the application object started against
// temporary data, runtime and program folders, with the folder browser and the modal
// dialogs answered by the test, and small fixture folders to build reports of.
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "app/FolderBrowser.h"
#include "app/InterfacePump.h"
#include "app/QELApp.h"
#include "app/QELReports.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/TempFolder.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/DlgMessage.h"

// Answers folder questions from a queue (empty: cancelled) and remembers them.
class ScriptedFolderBrowser : public IFolderBrowser {
public:
    std::string Browse(QWidget*, const std::string& caption, const std::string& prompt, const std::string& initial) override {
        asked.push_back({caption, prompt, initial});
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    struct Question {
        std::string caption;
        std::string prompt;
        std::string initial;
    };
    std::deque<std::string> answers;
    std::vector<Question> asked;
};

// Runs modal dialogs through the test: message boxes take the next queued answer (the
// first button when none is queued); any other dialog goes to onDialog.
class TestDialogRunner : public IDialogRunner {
public:
    int Run(QDialog& dialog) override {
        if (auto* message = dynamic_cast<DlgMessage*>(&dialog)) {
            messages.push_back(message->Settings().GetString("text"));
            if (answers.empty()) return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        dialogs.push_back(dialog.objectName().toStdString());
        return onDialog ? onDialog(dialog) : static_cast<int>(QDialog::Rejected);
    }
    std::deque<int> answers;
    std::vector<std::string> messages;
    std::vector<std::string> dialogs;
    std::function<int(QDialog&)> onDialog;
};

class AppFixture : public ::testing::Test {
protected:
    // Waits dispatch events here as they do in the program (a rebuild waits for its scan).
    void SetUp() override {
        TestApplication();
        InstallInterfacePump();
    }
    void TearDown() override {
        if (app_) app_->Exit(0, true);
        RemoveInterfacePump();
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppLog().Close();
        ResetLanguage();
    }

    QELApp::Setup MakeSetup(std::vector<std::string> arguments = {}) const {
        QELApp::Setup setup;
        setup.arguments = std::move(arguments);
        setup.environment.home = "";
        setup.environment.dataHome = data_.Path();
        setup.environment.runtimeDir = runtime_.Path();
        setup.environment.uid = static_cast<unsigned>(::getuid());
        setup.programFolder = program_.Path();
        setup.language = "en_US";
        return setup;
    }
    // Starts the program; the test answers its folder questions and dialogs.
    QELApp& Start(std::vector<std::string> arguments = {}) {
        app_ = std::make_unique<QELApp>(MakeSetup(std::move(arguments)));
        auto browser = std::make_unique<ScriptedFolderBrowser>();
        browser_ = browser.get();
        app_->SetFolderBrowser(std::move(browser));
        auto runner = std::make_unique<TestDialogRunner>();
        runner_ = runner.get();
        app_->SetDialogRunner(std::move(runner));
        EXPECT_TRUE(app_->InitInstance());
        return *app_;
    }
    QELApp& App() { return *app_; }
    QELReports& Reports() { return app_->Reports(); }

    // Handles events until the condition holds or the time is up.
    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Starts a report of the folder and waits until it is in the list.
    bool BuildReport(const std::string& folder) {
        const int before = Reports().Count();
        if (!Reports().NewReport(folder)) return false;
        return WaitUntil([&] { return Reports().Count() == before + 1 && !Reports().IsBusy(); });
    }

    // A fixture folder below the fixtures' folder with files of the given sizes.
    std::string MakeFolder(const std::string& name, const std::vector<std::pair<std::string, int>>& files) const {
        const std::string root = fixtures_.File(name);
        std::filesystem::create_directories(root);
        for (const auto& [path, size] : files) {
            const std::string file = root + "/" + path;
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            std::ofstream(file, std::ios::binary) << std::string(static_cast<size_t>(size), 'x');
        }
        return root;
    }
    std::string AppData(const std::string& name = {}) const {
        return data_.File("Marlith/Folvane") + (name.empty() ? "" : "/" + name);
    }

    TempFolder data_;
    TempFolder runtime_;
    TempFolder program_;
    TempFolder fixtures_;
    std::unique_ptr<QELApp> app_;
    ScriptedFolderBrowser* browser_ = nullptr;
    TestDialogRunner* runner_ = nullptr;
};
