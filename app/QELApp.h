#pragma once
// The application object: owns the folders, the settings, the colour set, the folder options,
// the log, the open reports, the main window and the notification channel; runs the start-up
// and shutdown sequences and every command of the menus and header buttons; and is the
// program the views live in (views/ViewHost.h). Every component reaches it through App().
//
// Everything here runs on the interface thread except Post, OnCommand, PostNotify,
// SetJobStatus and ShowStatusMessage, which any thread may call.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Command.h"
#include "core/Props.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/AppFolders.h"
#include "ui/dialogs/DialogRunner.h"
#include "views/ViewHost.h"

class DCPool;
class DlgStartup;
class IFolderBrowser;
class QELReports;
class QELWindow;
class QuitSignals;
class SingleInstance;
class QWidget;
class QFont;
class QColor;

class QELApp : public QObject, public DPropsCommand, public INotifyChannel, public IViewHost {
    Q_OBJECT
public:
    // Where the program runs: its arguments after the program name, its environment and
    // its own folder.
    struct Setup {
        std::vector<std::string> arguments;
        appfolders::Environment environment = appfolders::Environment::FromProcess();
        std::string programFolder = appfolders::FindProgramFolder();
        // The language the program speaks: the user's locale's ("ru_RU" for a Russian
        // desktop) unless the command line names one with "-lang:CODE"; English when the
        // program has no texts in that language.
        std::string language = LocaleLanguageCode();
    };
    // The language code of the process's locale settings (LC_ALL, LC_MESSAGES, LANG).
    static std::string LocaleLanguageCode();

    // File names in the application data folder.
    static constexpr const char* kColourFile = "gui.properties";
    static constexpr const char* kFolderOptionsFile = "folders.options";
    // The per-user folder of the single-instance lock and socket, below the temporary folder
    // (clean-ups delete files only, so they never remove it).
    static constexpr const char* kInstanceFolder = "instance";
    // Settings written while the program runs reach the disk this long after the last change.
    static constexpr int kStoreFlushDelayMs = 1000;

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

    // Settings: the store (Folvane.properties), the global settings list, the folder options
    // table ("folders.options") and the colour file ("gui.properties").
    DSettingsStore& Store();
    DProps& Settings();
    PropsTable& FolderOptions() { return folderOptions_; }
    // Whether "folders.options" was read (only then may history folders it does not know be
    // treated as orphans).
    bool FolderOptionsLoaded() const { return folderOptionsLoaded_; }
    bool SaveFolderOptions();
    DSettings& ColourFile() { return colourFile_; }
    // Writes the global settings into the store and the store to disk a moment after the
    // last call, so settings changed while the program runs survive a crash.
    void ScheduleStoreFlush();

    // Named fonts and colours of the drawing base.
    QFont Font(std::string_view name) const;
    QColor Colour(std::string_view name) const;

    // Logs the available memory; false when reports are open and less than 200 MB is left
    // (after telling the user when showMessage is set).
    bool CheckMemory(bool showMessage);

    // The open reports.
    QELReports& Reports() { return *reports_; }
    int ReportCount() const;

    // How modal dialogs run and where folders are asked for (tests replace both).
    void SetDialogRunner(std::unique_ptr<IDialogRunner> runner);
    void SetFolderBrowser(std::unique_ptr<IFolderBrowser> browser);
    // The folder browser over the main window; empty when the person cancelled.
    std::string BrowseForFolder(const std::string& caption, const std::string& prompt, const std::string& initial);

    // --- Commands ---

    // A command of the menus and the header (CommandIds.h), run now; afterwards the menus
    // are refreshed. Nothing runs while the program is ending.
    void RunCommand(int command);
    // The same, later on the interface thread (the header's buttons post theirs).
    void PostCommand(int command);
    // The recent folders that are not open, as a pop-up menu at the pointer; a choice starts
    // a report for it. True when one was chosen.
    bool ShowRecentPopup();
    // Opens the help page "<topic>.html" of the data folder's HELP folder at the anchor with
    // the desktop's browser; false when there is no page or no browser for it.
    bool OpenHelp(const std::string& topic, const std::string& anchor);
    bool OpenHtml(const std::string& file, const std::string& anchor);
    // Sets or removes the current report's folder filter; answers whether one was set before.
    bool ToggleFolderFilter();
    void ShowOptions();
    void ShowHistory();
    void ShowDuplicates();
    void ShowAbout();
    void ViewLog();
    // Empties the log after asking; true when it was emptied.
    bool CleanLog();
    // Flips "stats.extended" or "preview.visible" and tells the window.
    void ToggleSetting(const char* name, int notifyCode);

    // The menus' states, the recent submenu, every text of the window, the window's title.
    void UpdateMenus();
    void RebuildRecentMenu();
    void ApplyMenuLanguage();
    void ApplyLanguage();
    void ResetWindowTitle();

    // Drops are taken while no build runs and no modal dialog is open.
    bool AcceptsDrops() const;

    // --- The notification channel ---

    // Post delivers on the interface thread in posting order.
    void Post(const Notification& notification) override;
    // The application's end of the channel: acts on the codes that concern the program and
    // passes every code on to the main window. Interface thread only.
    void OnNotify(int code, std::int64_t param1, std::int64_t param2);
    // "notify" (handled at once on the interface thread, posted from other threads),
    // "post.notify", "update" (posts the refresh, code 7), "job.status" (a worker's status
    // text; "log" = 1 makes it a logged status message) and "command" ("action" = "view.file",
    // "view.html" or "proj.open", the message pool's and the message texts' links).
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    QELWindow* MainWindow() const;
    // The pop-up notices of the status panel; null before start-up has made it.
    DCPool* MessagePool() const { return messagePool_.get(); }
    // Restores, raises and focuses the main window.
    void ActivateMainWindow();

    // --- IViewHost ---

    KVRProject* CurrentReport() override;
    DItem* FolderFilter() const override;
    bool FilesFilter() const override;
    bool IsBuilding() const override;
    bool IsModal() const override { return modalDepth_ > 0; }
    void SendNotify(int code, std::int64_t param1 = 0, std::int64_t param2 = 0) override;
    void PostNotify(int code, std::int64_t param1 = 0, std::int64_t param2 = 0) override;
    void BeginBusy() override;
    void EndBusy(bool reset = false) override;
    int BusyDepth() const { return busyDepth_; }
    void SetJobStatus(const std::string& text, int delaySeconds = 0, int durationSeconds = 0) override;
    void ShowStatusMessage(const std::string& text, int seconds, bool log) override;
    void BeginModal() override;
    void EndModal() override;
    IDialogRunner& DialogRunner() override { return *dialogRunner_; }
    // A message dialog from a request ("text", "buttons", "buttons.hints", "title", "icon");
    // answers the pressed button's value, the first button's for Escape or closing, and -1
    // without showing anything when the text is empty.
    int ShowMessage(QWidget* owner, const DProps& request) override;
    // Asks whether to replace (1) or append to (2) an existing file, or cancel (0):
    // "file", "append" (non-zero when appending is possible), "title".
    int FileExistsPrompt(QWidget* owner, const DProps& request) override;
    IDesktopShell& Shell() override;
    void SelectFile(const std::string& path) override;
    std::string SelectedFile() const override { return selectedFile_; }
    void DropPaths(const std::vector<std::string>& paths) override;
    std::string StaticFilesText() const override { return staticFilesText_; }
    std::string DataFolder() const override { return dataFolder_; }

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

    void FlushStore();
    void CleanupTemporaryFiles();
    void OnSecondStart(const QByteArray& folder);
    void OpenCurrentFolder();
    // Notification 3002: the file listing follows the current folder.
    void FollowCurrentFolder(bool rebuild);
    void RunAction(const DProps& props);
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
    bool folderOptionsLoaded_ = false;

    std::unique_ptr<IDialogRunner> dialogRunner_;
    std::unique_ptr<IFolderBrowser> folderBrowser_;
    std::unique_ptr<SingleInstance> singleInstance_;
    std::unique_ptr<QuitSignals> quitSignals_;
    std::unique_ptr<DlgStartup> splash_;
    std::unique_ptr<QELReports> reports_;
    QPointer<QELWindow> window_;
    std::unique_ptr<DCPool> messagePool_;
    QTimer storeFlush_;

    std::string selectedFile_;
    int busyDepth_ = 0;
    int modalDepth_ = 0;
    bool started_ = false;
    bool exiting_ = false;
    int startExitCode_ = 0;
    std::vector<QByteArray> pendingSecondStarts_;  // arrived before the window was shown
};

// The application object; only valid while one exists.
QELApp& App();
