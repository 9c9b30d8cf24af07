#pragma once
// The application object: owns the folders, the settings, the colour set, the folder options,
// the log, the main window and the notification channel, runs the start-up and shutdown
// sequences, and offers the message dialogs. Every component reaches it through App().
//
// Everything here runs on the interface thread except Post and OnCommand, which any thread
// may call.
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/DialogRunner.h"
#include "ReportList.h"
#include "core/Command.h"
#include "core/Props.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/AppFolders.h"

class QELWindow;
class DCPool;
class DlgStartup;
class QuitSignals;
class SingleInstance;
class QWidget;
class QFont;
class QColor;

class QELApp : public QObject, public DPropsCommand, public INotifyChannel {
    Q_OBJECT
public:
    // Where the program runs: its arguments after the program name, its environment and
    // its own folder.
    struct Setup {
        std::vector<std::string> arguments;
        appfolders::Environment environment = appfolders::Environment::FromProcess();
        std::string programFolder = appfolders::FindProgramFolder();
    };

    // File names in the application data folder.
    static constexpr const char* kColourFile = "gui.properties";
    static constexpr const char* kFolderOptionsFile = "folders.options";
    // The per-user folder of the single-instance lock and socket, below the temporary folder
    // (clean-ups delete files only, so they never remove it).
    static constexpr const char* kInstanceFolder = "instance";

    explicit QELApp(Setup setup);
    ~QELApp() override;
    QELApp(const QELApp&) = delete;
    QELApp& operator=(const QELApp&) = delete;

    // The application object of the process; null when there is none.
    static QELApp* Instance();

    // The start-up sequence. False ends the program with StartExitCode(): another instance
    // runs (0 once it was handed over, 1 when it did not answer).
    bool InitInstance();
    int StartExitCode() const { return startExitCode_; }
    // The shutdown sequence; ends the event loop with exitCode. Runs once; later calls do
    // nothing. destroyWindow deletes the main window as well.
    void Exit(int exitCode, bool destroyWindow);
    bool IsExiting() const { return exiting_; }

    // Folders (without a trailing "/"; empty when unknown) and files in them.
    const std::string& ProgramFolder() const { return programFolder_; }
    const std::string& DataFolder() const { return dataFolder_; }
    const std::string& TempFolder() const { return tempFolder_; }
    std::string ProgramFile(std::string_view name) const;
    std::string DataFile(std::string_view name) const;
    std::string TempFile(std::string_view name) const;
    // The system folders the duplicate search leaves alone (platform/SystemFolders.h).
    const DProps& SystemFolders() const { return systemFolders_; }
    // "-name:value" arguments by name, any other argument as "file".
    const DProps& CommandLine() const { return commandLine_; }
    // "version.base" and "version.curr": the first two fields of the build text.
    const DProps& Variables() const { return variables_; }
    // The name of a folder's own files in the views ("static.files" of "globals").
    const std::string& StaticFilesText() const { return staticFilesText_; }

    // Settings: the store (Folvane.properties), the global settings list, the folder options
    // table ("folders.options") and the colour file ("gui.properties").
    DSettingsStore& Store();
    DProps& Settings();
    PropsTable& FolderOptions() { return folderOptions_; }
    bool SaveFolderOptions();
    DSettings& ColourFile() { return colourFile_; }

    // Named fonts and colours of the drawing base.
    QFont Font(std::string_view name) const;
    QColor Colour(std::string_view name) const;

    // Logs the available memory; false when reports are open and less than 200 MB is left
    // (after telling the user when showMessage is set).
    bool CheckMemory(bool showMessage);

    // The report list, once there is one (not owned).
    void SetReportList(IReportList* reports) { reports_ = reports; }
    int ReportCount() const { return reports_ ? reports_->Count() : 0; }

    // A message dialog from a request ("text", "buttons", "buttons.hints", "title", "icon");
    // answers the pressed button's value, the first button's for Escape or closing, and -1
    // without showing anything when the text is empty.
    int ShowMessage(QWidget* owner, const DProps& request);
    // Asks whether to replace (1) or append to (2) an existing file, or cancel (0):
    // "file", "append" (non-zero when appending is possible), "title".
    int FileExistsPrompt(QWidget* owner, const DProps& request);
    // How modal dialogs run (tests replace it).
    void SetDialogRunner(std::unique_ptr<IDialogRunner> runner);
    IDialogRunner& DialogRunner() { return *dialogRunner_; }

    // The notification channel. Post delivers on the interface thread in posting order.
    void Post(const Notification& notification) override;
    // The application's end of the channel: acts on the codes that concern the program and
    // passes every code on to the main window. Interface thread only.
    void OnNotify(int code, std::int64_t param1, std::int64_t param2);
    // "notify" (handled at once on the interface thread, posted from other threads),
    // "post.notify" and "update" (posts the refresh, code 7).
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    QELWindow* MainWindow() const;
    // The pop-up notices of the status panel; null before start-up has made it.
    DCPool* MessagePool() const { return messagePool_.get(); }
    // Restores, raises and focuses the main window.
    void ActivateMainWindow();

private:
    // Start-up steps, in their order.
    void FindFolders();
    void LoadLanguage();
    void LoadColourSet();
    void OpenLog();
    void CreateTempFolder();
    bool ClaimSingleInstance();
    void ShowSplash(const QString& text);
    void OpenStoreAndInstall();
    void LoadSettings();
    void CreateMainWindow();
    void CreateMessagePool();
    void FinishStartup();

    // Shutdown steps.
    void WriteSettings();

    void CleanupTemporaryFiles();
    void OnSecondStart(const QByteArray& folder);
    void LogLine(const std::string& line);

    Setup setup_;
    std::string programFolder_;
    std::string dataFolder_;
    std::string tempFolder_;
    DProps commandLine_;
    DProps systemFolders_;
    DProps variables_;
    std::string staticFilesText_;
    DSettings colourFile_{"gui.properties"};
    PropsTable folderOptions_;

    std::unique_ptr<IDialogRunner> dialogRunner_;
    std::unique_ptr<SingleInstance> singleInstance_;
    std::unique_ptr<QuitSignals> quitSignals_;
    std::unique_ptr<DlgStartup> splash_;
    QPointer<QELWindow> window_;
    std::unique_ptr<DCPool> messagePool_;
    IReportList* reports_ = nullptr;

    bool started_ = false;
    bool exiting_ = false;
    int startExitCode_ = 0;
    std::vector<QByteArray> pendingSecondStarts_;  // arrived before the window was shown
};

// The application object; only valid while one exists.
QELApp& App();
