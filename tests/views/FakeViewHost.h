#pragma once
// The program around a view, for widget tests: a current report the test sets, notifications
// recorded (and optionally handed to a receiver), message boxes answered from a queue, a
// shell that records what it was asked to open and trashes for real (point HOME and
// XDG_DATA_HOME at a temporary folder first), and dialogs run by a callback.
#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Props.h"
#include "platform/DesktopShell.h"
#include "platform/Trash.h"
#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"

class FakeDesktopShell : public IDesktopShell {
public:
    bool Open(const std::string& path, std::string_view anchor, std::string* error) override {
        opened.push_back(anchor.empty() ? path : path + "#" + std::string(anchor));
        if (failOpen && error) *error = "no application";
        return !failOpen;
    }
    bool HasDefaultApplication(const std::string&) override { return true; }
    bool MoveToTrash(const std::string& path, std::string* error) override {
        trashRequests.push_back(path);
        return ::MoveToTrash(path, error);
    }

    std::vector<std::string> opened;
    std::vector<std::string> trashRequests;
    bool failOpen = false;
};

// Runs a dialog through a callback that acts like the person (or answers at once).
class CallbackDialogRunner : public IDialogRunner {
public:
    std::function<int(QDialog&)> act = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    int Run(QDialog& dialog) override { return act(dialog); }
};

class FakeViewHost : public IViewHost {
public:
    struct Sent {
        int code;
        std::int64_t param1;
        std::int64_t param2;
        bool posted;
    };

    KVRProject* CurrentReport() override { return report; }
    DItem* FolderFilter() const override { return folderFilter; }
    bool FilesFilter() const override { return filesFilter; }
    bool IsBuilding() const override { return building; }
    bool IsModal() const override { return modalDepth > 0; }

    void SendNotify(int code, std::int64_t param1, std::int64_t param2) override {
        notifications.push_back({code, param1, param2, false});
        if (receiver) receiver->OnNotify(code, param1, param2);
    }
    void PostNotify(int code, std::int64_t param1, std::int64_t param2) override {
        notifications.push_back({code, param1, param2, true});
    }
    // The codes sent or posted so far, in order.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Sent& sent : notifications) codes.push_back(sent.code);
        return codes;
    }

    void BeginBusy() override { ++busyDepth; }
    void EndBusy(bool reset) override { busyDepth = reset ? 0 : std::max(0, busyDepth - 1); }
    void SetJobStatus(const std::string& text, int, int) override { jobTexts.push_back(text); }
    void ShowStatusMessage(const std::string& text, int, bool) override { statusMessages.push_back(text); }
    void BeginModal() override { ++modalDepth; }
    void EndModal() override { --modalDepth; }
    IDialogRunner& DialogRunner() override { return runner; }

    // Answers the next queued answer (the button's value), or the first button (0).
    int ShowMessage(QWidget*, const DProps& request) override {
        messages.push_back(request.GetString("text"));
        if (answers.empty()) return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int FileExistsPrompt(QWidget*, const DProps& request) override {
        messages.push_back(request.GetString("file"));
        return fileExistsAnswer;
    }
    IDesktopShell& Shell() override { return shell; }
    void SelectFile(const std::string& path) override {
        selectedFile = path;
        SendNotify(25, 0, 0);
    }
    std::string SelectedFile() const override { return selectedFile; }
    void DropPaths(const std::vector<std::string>& paths) override { dropped.insert(dropped.end(), paths.begin(), paths.end()); }
    std::string StaticFilesText() const override { return "** files **"; }
    std::string DataFolder() const override { return dataFolder; }

    KVRProject* report = nullptr;
    DItem* folderFilter = nullptr;
    bool filesFilter = false;
    bool building = false;
    int modalDepth = 0;
    int busyDepth = 0;
    INotifyReceiver* receiver = nullptr;
    std::vector<Sent> notifications;
    std::vector<std::string> jobTexts;
    std::vector<std::string> statusMessages;
    std::vector<std::string> messages;
    std::deque<int> answers;
    int fileExistsAnswer = 1;
    std::vector<std::string> dropped;
    std::string selectedFile;
    std::string dataFolder;
    FakeDesktopShell shell;
    CallbackDialogRunner runner;
};
