/*
 * Runs the application object reached through App() and Instance(). InitInstance starts up in a
 * fixed order: signals, folders, language, colours, command line, log, temporary folder and
 * single-instance claim, then store, settings and main window. Exit and the destructor tear it
 * down; the other methods serve reports, views and dialogs. OnNotify handles some codes itself and
 * then forwards every code to the window, while calls from worker threads are queued to the
 * interface thread. Modal and busy states are depth counters, so nested sections act only at the
 * outermost level.
 */
#include "QELApp.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "CommandIds.h"
#include "CommandLine.h"
#include "DlgAbout.h"
#include "DlgOptions.h"
#include "DlgStartup.h"
#include "FolderBrowser.h"
#include "MemoryCheck.h"
#include "ProgramIcon.h"
#include "QELMenus.h"
#include "QELReports.h"
#include "QELWindow.h"
#include "QuitSignals.h"
#include "ResourceInstaller.h"
#include "SingleInstance.h"
#include "WinStatus.h"
#include "core/Command.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/NotifyCodes.h"
#include "core/Product.h"
#include "engine/DFSPosix.h"
#include "engine/KVRFiles.h"
#include "history/HistoryFolders.h"
#include "platform/DesktopShell.h"
#include "platform/Memory.h"
#include "ui/ProgramLook.h"
#include "platform/SystemFolders.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/ColourTable.h"
#include "ui/DCPool.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "ui/dialogs/DlgMessage.h"
#include "ui/dialogs/MessageSettings.h"
#include "views/dups/DuplicatesDialog.h"
#include "views/history/HistoryDialogs.h"
#include "views/stats/FiltersDialog.h"

namespace {

// Set by the constructor and cleared by the destructor; App() dereferences it unchecked, so it may
// be called only while an application object exists.
QELApp* instance = nullptr;

constexpr const char* kStoreFile = "Folvane.properties";
constexpr const char* kLogFile = "Folvane.log";
constexpr const char* kDefaultLanguage = "en_US";
// The section of "gui.properties" whose entries replace built-in colours.
constexpr const char* kColourSection = "colors";
// How long a later start waits for the running instance to answer.
constexpr int kHandOverTimeoutMs = 10000;
// The left tab is not one of the store's integer lists: it has an entry of its own.
constexpr const char* kLeftTabEntry = "panel.left.tab";

// True when running on the thread the object lives on.
bool OnInterfaceThread(const QObject& object) { return QThread::currentThread() == object.thread(); }

}  // namespace

QELApp& App() { return *instance; }

std::string QELApp::LocaleLanguageCode() {
    // Takes the first non-empty of LC_ALL, LC_MESSAGES and LANG and cuts off encoding and
    // modifier: "de_DE.UTF-8@euro" gives "de_DE". A C or POSIX value ends the search with en_US,
    // so LANG is not read when LC_ALL is C.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string code(value);
        code = code.substr(0, code.find_first_of(".@"));
        if (code == "C" || code == "POSIX") break;
        return code;
    }
    return kDefaultLanguage;
}

QELApp* QELApp::Instance() { return instance; }

QELApp::QELApp(Setup setup)
    : setup_(std::move(setup)),
      dialogRunner_(std::make_unique<ModalDialogRunner>()),
      folderBrowser_(std::make_unique<QtFolderBrowser>()),
      reports_(std::make_unique<QELReports>(*this)) {
    // From here App() and Instance() reach this object.
    instance = this;
    // A single-shot timer restarted by each ScheduleStoreFlush, so a burst of changes costs one
    // store write kStoreFlushDelayMs after the last.
    storeFlush_.setSingleShot(true);
    storeFlush_.setInterval(kStoreFlushDelayMs);
    connect(&storeFlush_, &QTimer::timeout, this, &QELApp::FlushStore);
}

QELApp::~QELApp() {
    // Reports first: their threads may still talk to the window and the display.
    if (!exiting_) {
        reports_->StopBuilding();
        reports_->CloseAll();
    }
    messagePool_.reset();  // its notices belong to the window
    delete window_.data();
    reports_.reset();
    splash_.reset();
    singleInstance_.reset();
    // Cleared only while it still points here, so a newer application object keeps its pointer.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------
// Start-up

bool QELApp::InitInstance() {
    // Signals are caught first, so a stop request during start-up still ends in order.
    quitSignals_ = std::make_unique<QuitSignals>();
    // Any quit signal runs the normal Exit with code 0, whatever the signal number.
    quitSignals_->Install();
    connect(quitSignals_.get(), &QuitSignals::quitRequested, this, [this](int) { Exit(0, true); });

    // Only FindFolders runs under the C locale; LoadLanguage switches to the user's locale right
    // after.
    std::setlocale(LC_ALL, "C");
    FindFolders();
    LoadLanguage();
    LoadColourSet();
    ApplyProgramLook(*qApp);
    // Parsed before the log opens, because OpenLog records the parameters.
    ParseCommandLine(setup_.arguments, commandLine_);
    OpenLog();
    // The single-instance claim below lives inside this folder, so it must be created first.
    CreateTempFolder();
    // A later start must neither clean up the running instance's temporary files nor show a
    // window: it hands over before anything else is touched.
    if (!ClaimSingleInstance()) return false;

    // The splash appears only after the claim, so a start that hands over never shows it.
    ShowSplash(QStringLiteral("Cleaning up temporary files..."));
    CleanupTemporaryFiles();
    OpenStoreAndInstall();
    LoadSettings();
    CreateMainWindow();

    LogLine(">> Data: " + dataFolder_);
    // Only logs here: no report is open yet and no message is shown.
    CheckMemory(false);

    ShowSplash(QStringLiteral("Finalizing..."));
    window_->show();
    window_->update();
    // The pool is created once the window is shown, and the splash is hidden only after that.
    CreateMessagePool();
    splash_->hide();
    FinishStartup();
    return true;
}

void QELApp::FindFolders() {
    programFolder_ = setup_.programFolder;
    // An empty dataFolder_ stands for a run without a data folder; the methods below check it
    // before reading or writing data files.
    const std::string data = appfolders::DataFolderPath(setup_.environment);
    // Without a data folder the program still runs, with defaults and without its files.
    dataFolder_ = appfolders::CreateFolderPath(data) ? data : std::string();
}

void QELApp::LoadLanguage() {
    // Dates, numbers and collation follow the user's locale from here on.
    std::setlocale(LC_ALL, "");
    // Loaded now so start-up texts exist; OpenStoreAndInstall chooses the wanted language later,
    // with override files.
    SetLanguage(kDefaultLanguage);
}

void QELApp::LoadColourSet() {
    // A missing file or section leaves an empty colour set to install.
    colourFile_.Clear();
    if (!dataFolder_.empty()) colourFile_.ReadFromFile(DataFile(kColourFile));
    DProps colours;
    colourFile_.GetSection(kColourSection, colours);
    SetColourSet(colours);
}

void QELApp::OpenLog() {
    ULog& log = AppLog();
    if (!dataFolder_.empty()) log.Open(DataFile(kLogFile), false, "");
    log.SetLevel(2);
    log.Message(EnvironmentSummary());
    if (commandLine_.Count() > 0) log.Message("Command-line params: " + ToText(commandLine_));

    const std::string build = product::kBuildText;
    // version.base and version.curr are the build text's first and second dot-separated fields.
    variables_.Put("version.base", GetField(build, 0, '.'));
    variables_.Put("version.curr", GetField(build, 1, '.'));
}

void QELApp::CreateTempFolder() {
    const std::string folder = appfolders::TempFolderPath(setup_.environment);
    std::string reason;
    // On failure tempFolder_ stays empty, which later skips the single-instance check and
    // temporary cleanup.
    if (appfolders::CreatePrivateFolder(folder, setup_.environment.uid, &reason)) {
        tempFolder_ = folder;
        return;
    }
    tempFolder_.clear();
    AppLog().Message("Cannot create directory for temporary files (" + folder + ") " + reason, "ERR >> ");
}

bool QELApp::ClaimSingleInstance() {
    const std::string folder = TempFile(kInstanceFolder);
    std::string error;
    // Without a temporary folder or its instance subfolder, start-up goes on as if it were the
    // first instance.
    if (tempFolder_.empty() || !appfolders::CreatePrivateFolder(folder, setup_.environment.uid, &error)) {
        AppLog().Message("Single instance check unavailable: " + error, "ERR >> ");
        return true;
    }
    singleInstance_ = std::make_unique<SingleInstance>(folder);
    // First listens for later starts, Unavailable runs without the check, and Another hands over
    // and stops this start.
    switch (singleInstance_->ClaimInstance(&error)) {
        case SingleInstance::Claim::First:
            if (!singleInstance_->Listen(&error)) AppLog().Message("Single instance: " + error, "ERR >> ");
            connect(singleInstance_.get(), &SingleInstance::secondStart, this, &QELApp::OnSecondStart);
            return true;
        case SingleInstance::Claim::Unavailable:
            AppLog().Message("Single instance check unavailable: " + error, "ERR >> ");
            singleInstance_.reset();
            return true;
        case SingleInstance::Claim::Another:
            break;
    }
    // The later start forwards its "file" argument, possibly empty, and waits up to 10 seconds for
    // an answer.
    const std::string file = commandLine_.GetString("file");
    const QByteArray folderArgument(file.data(), static_cast<qsizetype>(file.size()));
    if (singleInstance_->HandOver(folderArgument, kHandOverTimeoutMs, &error)) {
        LogLine(">> Another instance is running: activated it");
        // The exit code is 0 when the running instance answered and 1 when not; either way the log
        // closes and InitInstance returns false.
        startExitCode_ = 0;
    } else {
        AppLog().Message("Another instance is running but did not answer: " + error, "ERR >> ");
        startExitCode_ = 1;
    }
    singleInstance_.reset();
    AppLog().Close();
    return false;
}

void QELApp::ShowSplash(const QString& text) {
    // Created on first use and reused for each status text; repaint draws at once instead of
    // waiting for the event loop.
    if (!splash_) splash_ = std::make_unique<DlgStartup>();
    splash_->SetStatusText(text);
    splash_->show();
    splash_->repaint();
}

void QELApp::OpenStoreAndInstall() {
    DSettingsStore& store = AppSettingsStore();
    // An empty path is passed when there is no data folder.
    if (!store.OpenStore(dataFolder_.empty() ? std::string() : DataFile(kStoreFile)))
        AppLog().Message("Cannot read settings from file " + store.Path(), "ERR >> ");
    ResourceInstaller installer(dataFolder_, product::kBuildText, EmbeddedInstallResources());
    installer.Run(store, [this](const std::string& line) { LogLine(">> " + line); });
    // The override file "Folvane.<code>.ini" next to the program, else in the data folder.
    const std::vector<std::string> overrides = {programFolder_, dataFolder_};
    const std::string wanted = commandLine_.GetString("lang", setup_.language);
    // The command line's "lang" wins over setup_.language; an empty or unloadable choice falls
    // back to en_US with the same override folders.
    if (wanted.empty() || !SetLanguage(wanted, overrides)) SetLanguage(kDefaultLanguage, overrides);
    staticFilesText_ = LangText("globals", "static.files", "** FILES **");
}

void QELApp::LoadSettings() {
    ResetGlobalSettings();
    DProps& settings = GlobalSettings();
    ReadStoreIntoSettings(AppSettingsStore(), settings);
    // Every start begins in the background processing mode, whatever was saved.
    settings.PutLong("exec.prior", 0);
    const std::string leftTab = AppSettingsStore().ReadSetting(kLeftTabEntry);
    // "1" selects tab 1 and any other number tab 0; an empty entry keeps the value read from the
    // store.
    if (!leftTab.empty()) settings.PutLong("panel.left.tab", LeadingInt64(leftTab) == 1 ? 1 : 0);

    folderOptions_.clear();
    // The table is cleared first; folderOptionsLoaded_ is false without a data folder or when
    // loading fails.
    folderOptionsLoaded_ = !dataFolder_.empty() && LoadTable(DataFile(kFolderOptionsFile), folderOptions_);
    reports_->Recent().FromText(AppSettingsStore().ReadSetting(store::kRecentFolders));
}

void QELApp::CreateMainWindow() {
    window_ = new QELWindow(*this);
    window_->setWindowIcon(ProgramIcon());
    ResetWindowTitle();
}

void QELApp::CreateMessagePool() {
    DProps props;
    props.Put("name", "MessagePool");
    props.Put("font.normal", "font.1");
    props.Put("font.bold", "font.1b");
    props.Put("color.back", ColourToHtml(LookupColour("message.back")));
    props.Put("color.border", ColourToHtml(LookupColour("message.border")));
    messagePool_ = std::make_unique<DCPool>(props, this, window_.data());
    messagePool_->Start();
    // Changes in the pool's messages update the status bar's messages button, and the status panel
    // places the pool.
    connect(messagePool_.get(), &DCPool::messagesChanged, window_->Status(), &WinStatus::UpdateMessagesButton);
    window_->Status()->AnchorMessagePool();
}

void QELApp::FinishStartup() {
    // From here application activation arrives as kActivated with param1 1 or 0.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        OnNotify(notify::kActivated, state == Qt::ApplicationActive ? 1 : 0, 0);
    });
    ApplyLanguage();
    OnNotify(notify::kRefresh, 0, 0);
    OnNotify(notify::kRefreshViews, 0, 0);
    const int tab = GlobalSettings().GetInt("panel.right.tab", 0);
    // Setting 0 maps to files, 1 to statistics and any other value to diagrams; the code reaches
    // the window through OnNotify.
    OnNotify(tab == 0 ? notify::kRightTabFiles : tab == 1 ? notify::kRightTabStatistics
                                                               : notify::kRightTabDiagrams,
             0, 0);
    CollectSystemFolders(systemFolders_, setup_.environment);
    // Set before the command-line report and the replay below; until then OnSecondStart only
    // queues.
    started_ = true;
    // "folvane FOLDER" starts with a report of the folder.
    const std::string folder = commandLine_.GetString("file");
    if (!folder.empty()) {
        LogLine(">> Folder from the command line: " + folder);
        reports_->NewReport(folder);
    }
    // std::exchange empties the queue first, so each held start is handled once.
    for (const QByteArray& pending : std::exchange(pendingSecondStarts_, {})) OnSecondStart(pending);
}

// ---------------------------------------------------------------------------------------
// Shutdown

void QELApp::Exit(int exitCode, bool destroyWindow) {
    // A second call, such as a quit signal during shutdown, does nothing.
    if (exiting_) return;
    exiting_ = true;
    // The pending flush is cancelled; WriteSettings below flushes directly.
    storeFlush_.stop();
    if (messagePool_) messagePool_->Stop();
    if (window_) window_->hide();
    if (splash_) splash_->hide();
    if (singleInstance_) singleInstance_->Close();
    // kClosing goes out before the settings are written.
    OnNotify(notify::kClosing, 0, 0);
    WriteSettings();
    // Without destroyWindow the window stays for the destructor to delete.
    if (destroyWindow && window_) window_->deleteLater();
    reports_->StopBuilding();
    reports_->CloseAll();
    LogLine(">> Exit");
    // This only ends the event loop; the object is destroyed later with exiting_ set, so its
    // destructor does not stop the reports again.
    QCoreApplication::exit(exitCode);
}

void QELApp::WriteSettings() {
    if (dataFolder_.empty()) return;
    FlushStore();

    DProps& colours = colourFile_.GetOrAddSection(kColourSection);
    // An empty colours section gets a comment entry showing the format, so the saved file explains
    // itself.
    if (colours.Count() == 0) colours.Put(";", "", "name = #RRGGBB replaces a colour of the program, e.g. panel.back = #E8ECF6");
    if (!colourFile_.SaveFile(DataFile(kColourFile)))
        AppLog().Message("Cannot save colours to file " + DataFile(kColourFile), "ERR >> ");

    CleanupTemporaryFiles();
    SaveFolderOptions();
}

void QELApp::ScheduleStoreFlush() {
    // Ignored once exiting, because Exit writes the store itself.
    if (!exiting_) storeFlush_.start();
}

void QELApp::FlushStore() {
    if (dataFolder_.empty()) return;
    DSettingsStore& store = AppSettingsStore();
    WriteSettingsToStore(GlobalSettings(), store);
    // The left tab is written as its own entry next to the store's settings.
    store.WriteSetting(kLeftTabEntry, std::to_string(GlobalSettings().GetInt("panel.left.tab", 0)));
    // A failed flush is logged with the store's own error text.
    if (!store.FlushStore(true)) AppLog().Message(store.LastError(), "ERR >> ");
}

bool QELApp::SaveFolderOptions() {
    if (dataFolder_.empty()) return false;
    const std::string path = DataFile(kFolderOptionsFile);
    // An empty table still writes its (empty) file but answers false.
    if (SaveTable(path, folderOptions_) || folderOptions_.empty()) return true;
    AppLog().Message("Cannot save folder options to file " + path, "ERR >> ");
    return false;
}

void QELApp::CleanupTemporaryFiles() {
    // A negative result from the cleaner counts as failure.
    if (!tempFolder_.empty() && appfolders::CleanFolderFiles(tempFolder_, setup_.environment.uid) < 0)
        AppLog().Message("Cannot clean up temporary files in " + tempFolder_, "ERR >> ");
    // Snapshot data files left beside their containers, and unfinished snapshot writes.
    if (!dataFolder_.empty()) CleanTemporarySnapshotFiles(DataFile("HISTORY"));
}

// ---------------------------------------------------------------------------------------
// Services

std::string QELApp::ProgramFile(std::string_view name) const { return appfolders::JoinPath(programFolder_, name); }
std::string QELApp::DataFile(std::string_view name) const { return appfolders::JoinPath(dataFolder_, name); }
std::string QELApp::TempFile(std::string_view name) const { return appfolders::JoinPath(tempFolder_, name); }

DSettingsStore& QELApp::Store() { return AppSettingsStore(); }
DProps& QELApp::Settings() { return GlobalSettings(); }

QFont QELApp::Font(std::string_view name) const { return NamedFont(name); }
QColor QELApp::Colour(std::string_view name) const { return NamedColour(name); }

int QELApp::ReportCount() const { return reports_->Count(); }

bool QELApp::CheckMemory(bool showMessage) {
    // Each call builds a fresh check: free memory from AvailableMemoryBytes, lines to the log, and
    // the low-memory text shown as a warning over the window.
    MemoryCheck check(&AvailableMemoryBytes, [this](const std::string& line) { LogLine(line); },
                      [this](const std::string& text) {
                          DProps request;
                          request.Put("text", text);
                          request.Put("icon", "warning");
                          ShowMessage(window_, request);
                      });
    return check.Check(ReportCount(), showMessage);
}

int QELApp::ShowMessage(QWidget* owner, const DProps& request) {
    DProps settings;
    // -1 when the request yields no dialog settings; otherwise the runner's result.
    if (!MessageDialogSettings(request, settings)) return -1;
    DlgMessage dialog(owner, settings);
    return dialogRunner_->Run(dialog);
}

int QELApp::FileExistsPrompt(QWidget* owner, const DProps& request) {
    const int answer = ShowMessage(owner, FileExistsRequest(request));
    // A dialog that could not be shown counts as answer 0.
    return answer < 0 ? 0 : answer;
}

void QELApp::SetDialogRunner(std::unique_ptr<IDialogRunner> runner) {
    // A null runner restores the default modal runner, so dialogRunner_ is never null.
    dialogRunner_ = runner ? std::move(runner) : std::make_unique<ModalDialogRunner>();
}

void QELApp::SetFolderBrowser(std::unique_ptr<IFolderBrowser> browser) {
    // As with the runner, null restores the default browser.
    folderBrowser_ = browser ? std::move(browser) : std::make_unique<QtFolderBrowser>();
}

std::string QELApp::BrowseForFolder(const std::string& caption, const std::string& prompt, const std::string& initial) {
    return folderBrowser_->Browse(window_, caption, prompt, initial);
}

IDesktopShell& QELApp::Shell() { return DesktopShell(); }

void QELApp::ResetWindowTitle() {
    if (window_) window_->setWindowTitle(QString::fromUtf8(product::kTitle));
}

// ---------------------------------------------------------------------------------------
// Commands

void QELApp::RunCommand(int id) {
    // Commands are dropped once Exit has begun.
    if (exiting_) return;
    QELReports& reports = *reports_;
    switch (id) {
        case command::kNewReport: reports.NewReport({}); break;
        case command::kOptions: ShowOptions(); break;
        // Returns without UpdateMenus, because the exit is already under way.
        case command::kExit: Exit(0, true); return;
        case command::kCloseReport: reports.CloseReport(-1); break;
        case command::kRescan: reports.RescanReport(); break;
        case command::kHistory: ShowHistory(); break;
        case command::kFolderFilter: ToggleFolderFilter(); break;
        case command::kCompareCurrent: reports.CompareReport(1); break;
        case command::kCompareFolder: reports.CompareReport(2); break;
        case command::kBrowseFolder: OpenCurrentFolder(); break;
        case command::kExtendedStats: ToggleSetting("stats.extended", notify::kStatsExtended); break;
        case command::kDetailsWindow: ToggleSetting("preview.visible", notify::kPreviewVisible); break;
        case command::kDuplicates: ShowDuplicates(); break;
        case command::kViewLog: ViewLog(); break;
        case command::kCleanLog: CleanLog(); break;
        case command::kHelp: OpenHelp("index", {}); break;
        case command::kAbout: ShowAbout(); break;
        default:
            // Recent ids map to list indexes: kFirstRecent + 2 opens entry 2; a blank entry opens
            // nothing.
            if (id >= command::kFirstRecent && id <= command::kLastRecent) {
                const std::string folder = reports.Recent().At(id - command::kFirstRecent);
                if (!folder.empty()) reports.NewReport(folder);
            }
            break;
    }
    // Menus are refreshed after each command unless it started the exit.
    if (!exiting_) UpdateMenus();
}

void QELApp::PostCommand(int id) {
    // Queued, so the command runs from the event loop after the current event is done.
    QMetaObject::invokeMethod(this, [this, id] { RunCommand(id); }, Qt::QueuedConnection);
}

bool QELApp::ShowRecentPopup() {
    RecentList& recent = reports_->Recent();
    if (!window_ || recent.Count() == 0) return false;
    // Blank entries go before the menu is built; each action carries its list index for reopening
    // the folder.
    recent.DropBlank();
    QMenu menu(window_);
    for (int index : recent.AvailableIndexes()) menu.addAction(ToQString(recent.At(index)))->setData(index);
    // No menu appears when no index is available.
    if (menu.isEmpty()) return false;
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen) return false;
    reports_->NewReport(recent.At(chosen->data().toInt()));
    return true;
}

bool QELApp::OpenHelp(const std::string& topic, const std::string& anchor) {
    if (dataFolder_.empty()) return false;
    // Help pages live at HELP/<topic>.html in the data folder.
    return OpenHtml(DataFile("HELP/" + topic + ".html"), anchor);
}

bool QELApp::OpenHtml(const std::string& file, const std::string& anchor) {
    // Opens only when PathType returns 1 and a default application exists; otherwise false,
    // without logging.
    if (DFSPosix().PathType(file) != 1 || !Shell().HasDefaultApplication(file)) return false;
    std::string error;
    if (Shell().Open(file, anchor, &error)) return true;
    AppLog().Message("Cannot open " + file + ": " + error, "ERR >> ");
    return false;
}

void QELApp::OpenCurrentFolder() {
    KVRProject* report = reports_->Current();
    if (!report) return;
    // Before a folder is chosen in the views, the report's own folder is the current one.
    std::string folder = report->CurrentFolder();
    if (folder.empty()) folder = report->Props().GetString("path");
    if (folder.empty()) return;
    std::string error;
    if (Shell().Open(folder, {}, &error)) return;
    DProps message;
    // Escaped because message texts are markup.
    message.Put("text", MarkupEscape(folder + ": " + error));
    message.Put("icon", "warning");
    ShowMessage(window_, message);
}

bool QELApp::ToggleFolderFilter() {
    KVRProject* report = reports_->Current();
    if (!report) return false;
    // A filter already set is switched off; otherwise the filters dialog picks one.
    const bool had = QELReports::FolderFilterOf(*report) != nullptr;
    if (had) {
        // param1 0 reaches SetFolderFilter as a null category, which clears the filter.
        SendNotify(notify::kFolderFilter, 0);
    } else {
        DProps inputs;
        inputs.PutPointer("project.item", report->Root());
        inputs.PutPointer("project.stats", &report->Statistics());
        std::string key;
        {
            // The inner block ends the modal section before the filter is applied.
            ModalSection modal(*this);
            key = RunFiltersDialog(*this, window_, inputs);
        }
        // The dialog's own statistics are a copy: the category is looked up in the report's.
        if (DItem* category = key.empty() ? nullptr : report->Statistics().FindCategory(key))
            SendNotify(notify::kFolderFilter, reinterpret_cast<std::intptr_t>(category));
        // The report's statistics are refilled for the current item, or the root when none is
        // selected.
        const DItem* folder = report->CurrentItem() ? report->CurrentItem() : report->Root();
        if (folder) report->Statistics().FillValues(folder);
    }
    SendNotify(notify::kRefresh);
    // Tells whether a filter was set before the call.
    return had;
}

void QELApp::ShowOptions() {
    bool updated = false;
    {
        ModalSection modal(*this);
        DlgOptions dialog(window_, *this);
        dialogRunner_->Run(dialog);
        // Read before the dialog goes out of scope.
        updated = dialog.Updated();
    }
    // The flush is scheduled even when nothing changed.
    ScheduleStoreFlush();
    if (updated) SendNotify(notify::kHistoryChanged);
}

void QELApp::ShowHistory() {
    KVRProject* report = reports_->Current();
    if (!report) return;
    ModalSection modal(*this);
    RunHistoryDialog(*this, window_, *report);
}

void QELApp::ShowDuplicates() {
    ModalSection modal(*this);
    RunDuplicatesDialog(*this, window_, reports_->Current());
}

void QELApp::ShowAbout() {
    ModalSection modal(*this);
    DlgAbout dialog(window_);
    dialogRunner_->Run(dialog);
}

void QELApp::ViewLog() {
    const std::string path = AppLog().Path();
    if (path.empty()) return;
    std::string error;
    if (Shell().Open(path, {}, &error)) return;
    DProps message;
    message.Put("text", MarkupEscape(path + ": " + error));
    message.Put("icon", "warning");
    ShowMessage(window_, message);
}

bool QELApp::CleanLog() {
    const std::string path = AppLog().Path();
    if (path.empty()) return false;
    DProps question;
    question.Put("text", MarkupEscape(LangText("messages", "log.delete", "Are you sure you want to delete log file?")));
    question.Put("icon", "question");
    question.Put("buttons", LangText("messages", "log.delete.buttons", "{ \"No\", \"Yes\" }"));
    // Only answer 1, the second button, deletes the log.
    if (ShowMessage(window_, question) != 1) return false;
    ULog& log = AppLog();
    // The log is closed before its file is removed, then reopened at the same path, so logging
    // goes on in a fresh file that starts with the environment summary.
    log.Close();
    std::remove(path.c_str());
    log.Open(path, false, "");
    log.SetLevel(2);
    log.Message(EnvironmentSummary());
    return true;
}

void QELApp::ToggleSetting(const char* name, int notifyCode) {
    // Any nonzero value becomes 0 and zero becomes 1; the new value is sent as param1.
    const int value = Settings().GetInt(name, 0) != 0 ? 0 : 1;
    Settings().PutLong(name, value);
    ScheduleStoreFlush();
    SendNotify(notifyCode, value);
}

void QELApp::UpdateMenus() {
    if (window_) window_->Menus().Update();
}

void QELApp::RebuildRecentMenu() {
    if (window_) window_->Menus().RebuildRecent();
}

void QELApp::ApplyMenuLanguage() {
    if (window_) window_->Menus().ApplyLanguage();
}

void QELApp::ApplyLanguage() {
    staticFilesText_ = LangText("globals", "static.files", "** FILES **");
    if (window_) window_->UpdateLanguage();
}

bool QELApp::AcceptsDrops() const { return !IsBuilding() && !IsModal(); }

void QELApp::DropPaths(const std::vector<std::string>& paths) {
    if (!AcceptsDrops() || paths.empty()) return;
    // One report per drop: the first item's folder (a file stands for its folder).
    std::string folder = paths.front();
    // Type 0 ends the drop and type 2 is used as it is; any other type is cut at its last slash,
    // so "/home/a/x.txt" gives "/home/a", "/x" gives "/", and a path without a slash is dropped.
    const int type = DFSPosix().PathType(folder);
    if (type == 0) return;
    if (type != 2) {
        const size_t slash = folder.rfind('/');
        if (slash == std::string::npos) return;
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
    reports_->NewReport(folder);
}

// ---------------------------------------------------------------------------------------
// The view host

KVRProject* QELApp::CurrentReport() { return reports_->Current(); }

DItem* QELApp::FolderFilter() const {
    KVRProject* report = reports_->Current();
    return report ? QELReports::FolderFilterOf(*report) : nullptr;
}

bool QELApp::FilesFilter() const {
    KVRProject* report = reports_->Current();
    return report && QELReports::FilesFilterOf(*report);
}

bool QELApp::IsBuilding() const { return reports_->IsBusy(); }

void QELApp::SendNotify(int code, std::int64_t param1, std::int64_t param2) { OnNotify(code, param1, param2); }

void QELApp::PostNotify(int code, std::int64_t param1, std::int64_t param2) { Post({code, param1, param2}); }

void QELApp::BeginBusy() {
    // Only the first BeginBusy sets the wait cursor; nested calls just count.
    if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QELApp::EndBusy(bool reset) {
    if (busyDepth_ == 0) return;
    // reset drops all nesting at once; at depth 0 the call does nothing, so the counter never goes
    // below zero.
    busyDepth_ = reset ? 0 : busyDepth_ - 1;
    if (busyDepth_ > 0) return;
    QApplication::restoreOverrideCursor();
    // A modal dialog is raised so it stays above the window once the cursor is restored.
    if (QWidget* popup = QApplication::activeModalWidget()) popup->raise();
}

void QELApp::SetJobStatus(const std::string& text, int delaySeconds, int durationSeconds) {
    // From another thread the call is queued to the object's thread, with its arguments copied
    // into the lambda.
    if (!OnInterfaceThread(*this)) {
        QMetaObject::invokeMethod(
            this, [this, text, delaySeconds, durationSeconds] { SetJobStatus(text, delaySeconds, durationSeconds); },
            Qt::QueuedConnection);
        return;
    }
    if (window_) window_->Status()->SetStatusText(WinStatus::kJobSlot, text, durationSeconds, delaySeconds);
}

void QELApp::ShowStatusMessage(const std::string& text, int seconds, bool log) {
    // Logged on the calling thread; the queued repeat passes false so the text is logged once.
    if (log) AppLog().Message(text, ">> ");
    if (!OnInterfaceThread(*this)) {
        QMetaObject::invokeMethod(this, [this, text, seconds] { ShowStatusMessage(text, seconds, false); },
                                  Qt::QueuedConnection);
        return;
    }
    if (window_) window_->Status()->SetStatusText(WinStatus::kMessageSlot, text, seconds, 0);
}

// The window's areas are disabled, not the window: its dialogs must stay usable.
void QELApp::BeginModal() {
    // Only the outermost call hides the messages and disables the central widget and the menu bar.
    if (modalDepth_++ > 0) return;
    if (messagePool_) {
        messagePool_->AllowShow(false);
        messagePool_->ShowAll(false);
    }
    if (window_) {
        window_->centralWidget()->setEnabled(false);
        window_->menuBar()->setEnabled(false);
    }
}

void QELApp::EndModal() {
    // An extra EndModal at depth 0 does nothing; the areas come back only when the last section
    // ends, and the pool is allowed to show again without being reopened.
    if (modalDepth_ == 0 || --modalDepth_ > 0) return;
    if (window_) {
        window_->centralWidget()->setEnabled(true);
        window_->menuBar()->setEnabled(true);
    }
    if (messagePool_) messagePool_->AllowShow(true);
}

void QELApp::SelectFile(const std::string& path) {
    // Stored first, then announced.
    selectedFile_ = path;
    SendNotify(notify::kFileSelected);
}

// ---------------------------------------------------------------------------------------
// Notifications

void QELApp::Post(const Notification& notification) {
    // The notification is copied into the queued lambda and handled later on the object's thread.
    QMetaObject::invokeMethod(
        this, [this, notification] { OnNotify(notification.code, notification.param1, notification.param2); },
        Qt::QueuedConnection);
}

void QELApp::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    QELReports& reports = *reports_;
    // The application reacts to its own codes first; the window then receives every code, handled
    // here or not.
    switch (code) {
        case notify::kActivated:
            // Activation changes reach the reports only before exit.
            if (!exiting_) reports.OnActivated(param1 != 0);
            break;
        case notify::kHistoryChanged: reports.RefreshHistories(); break;
        case notify::kRefresh: UpdateMenus(); break;
        case notify::kReportListChanged:
            if (messagePool_) messagePool_->ShowAll(false);
            UpdateMenus();
            break;
        case notify::kReportFinal:
            if (!exiting_) reports.ReportFinal(param1 != 0);
            RebuildRecentMenu();
            UpdateMenus();
            break;
        case notify::kFolderFilter:
            reports.SetFolderFilter(reinterpret_cast<const DItem*>(param1));
            // A filter change is followed by kFolderSelected with param1 0 through the same path,
            // so the window gets both codes.
            SendNotify(notify::kFolderSelected, 0);
            UpdateMenus();
            break;
        case notify::kFilesFilter:
            reports.SetFilesFilter(param1 != 0);
            UpdateMenus();
            break;
        case notify::kShowMessages:
            if (messagePool_) messagePool_->ShowAll(param1 != 0);
            break;
        // param1 1 forces the listing to rebuild; any other value follows only a changed folder.
        case notify::kFollowFolder: FollowCurrentFolder(param1 == 1); break;
        default: break;
    }
    if (window_) window_->OnNotify(code, param1, param2);
}

void QELApp::FollowCurrentFolder(bool rebuild) {
    KVRProject* report = reports_->Current();
    if (!report) return;
    KVRFiles& listing = report->FileListing();
    // Clearing build.path makes the comparison below fail, so the listing restarts even for the
    // same folder.
    if (rebuild) listing.Props().Put("build.path", "");
    const std::string folder = report->CurrentFolder();
    // Nothing happens without a current folder or when the listing was last built for it.
    if (folder.empty() || listing.Props().GetString("build.path") == folder) return;
    // The running listing is stopped and waited for before its path changes.
    listing.StopAndWait();
    listing.Props().Put("path", folder);
    listing.Props().Put("build.path", folder);
    listing.SetCategorySource(nullptr, nullptr);
    listing.Start(0);
}

std::intptr_t QELApp::OnCommand(std::string_view command, DProps* props) {
    // Returns 1 when the command is known and has what it needs, 0 otherwise.
    if (command == cmd::kNotify) {
        Notification notification;
        if (!ReadNotification(props, notification)) return 0;
        // Windows are touched on the interface thread only: from a worker the code is posted.
        if (OnInterfaceThread(*this)) OnNotify(notification.code, notification.param1, notification.param2);
        else Post(notification);
        return 1;
    }
    if (command == cmd::kPostNotify) {
        Notification notification;
        if (!ReadNotification(props, notification)) return 0;
        notification.param2 = 0;  // a posted notification carries code and param1 only
        Post(notification);
        return 1;
    }
    if (command == cmd::kUpdate) {
        // Always queued, whatever thread calls.
        Post({notify::kRefresh, 0, 0});
        return 1;
    }
    if (command == cmd::kJobStatus) {
        if (!props) return 0;
        const std::string text = props->GetString("text");
        // With "log" set, the text is logged and shown in the message slot for "duration" seconds;
        // otherwise it goes to the job slot with "delay" and "duration".
        if (props->GetInt("log", 0) != 0) ShowStatusMessage(text, props->GetInt("duration", 0), true);
        else SetJobStatus(text, props->GetInt("delay", 0), props->GetInt("duration", 0));
        return 1;
    }
    if (command == cmd::kCommand) {
        if (!props) return 0;
        if (!OnInterfaceThread(*this)) {
            // From another thread the properties are copied, so the queued action does not depend
            // on the caller's object.
            DProps copy(*props);
            QMetaObject::invokeMethod(this, [this, copy] { RunAction(copy); }, Qt::QueuedConnection);
        } else {
            RunAction(*props);
        }
        return 1;
    }
    return 0;
}

void QELApp::RunAction(const DProps& props) {
    if (exiting_) return;
    const std::string action = props.GetString("action");
    if (action == "proj.open") {
        reports_->ActivateReport(props.GetString("guid"));
    } else if (action == "view.file") {
        std::string error;
        const std::string file = props.GetString("file");
        // Open failures are only logged, not shown.
        if (!file.empty() && !Shell().Open(file, {}, &error)) AppLog().Message("Cannot open " + file + ": " + error, "ERR >> ");
    } else if (action == "view.html") {
        OpenHtml(props.GetString("file"), props.GetString("suffix"));
    }
    // After any action, even an unknown one, the messages are hidden and a refresh runs.
    if (messagePool_) messagePool_->ShowAll(false);
    OnNotify(notify::kRefresh, 0, 0);
}

QELWindow* QELApp::MainWindow() const { return window_.data(); }

void QELApp::ActivateMainWindow() {
    if (window_) window_->BringToFront();
}

void QELApp::OnSecondStart(const QByteArray& folder) {
    // Starts arriving before FinishStartup are held and replayed there.
    if (!started_) {
        pendingSecondStarts_.push_back(folder);
        return;
    }
    LogLine(">> Activated by another start");
    ActivateMainWindow();
    // An empty folder only brings the window to the front.
    if (folder.isEmpty()) return;
    const std::string path = folder.toStdString();
    LogLine(">> Folder from another start: " + path);
    reports_->NewReport(path);
}

void QELApp::LogLine(const std::string& line) { AppLog().Message(line); }
