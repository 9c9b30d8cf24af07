#include "QELApp.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <clocale>
#include <utility>

#include "ui/dialogs/DlgMessage.h"
#include "DlgStartup.h"
#include "MemoryCheck.h"
#include "ui/dialogs/MessageSettings.h"
#include "core/Command.h"
#include "core/NotifyCodes.h"
#include "QELWindow.h"
#include "QuitSignals.h"
#include "ResourceInstaller.h"
#include "SingleInstance.h"
#include "CommandLine.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Product.h"
#include "history/HistoryFolders.h"
#include "platform/Memory.h"
#include "platform/SystemFolders.h"
#include "ui/ColourTable.h"
#include "ui/DCPool.h"
#include "ui/UiResources.h"

namespace {

QELApp* instance = nullptr;

constexpr const char* kStoreFile = "Folvane.properties";
constexpr const char* kLogFile = "Folvane.log";
constexpr const char* kDefaultLanguage = "en_US";
// The section of "gui.properties" whose entries replace built-in colours.
constexpr const char* kColourSection = "colors";
// How long a later start waits for the running instance to answer.
constexpr int kHandOverTimeoutMs = 10000;

}  // namespace

QELApp& App() { return *instance; }

QELApp* QELApp::Instance() { return instance; }

QELApp::QELApp(Setup setup) : setup_(std::move(setup)), dialogRunner_(std::make_unique<ModalDialogRunner>()) {
    instance = this;
}

QELApp::~QELApp() {
    messagePool_.reset();  // its notices belong to the window
    delete window_.data();
    splash_.reset();
    singleInstance_.reset();
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------
// Start-up

bool QELApp::InitInstance() {
    // Signals are caught first, so a stop request during start-up still ends in order.
    quitSignals_ = std::make_unique<QuitSignals>();
    quitSignals_->Install();
    connect(quitSignals_.get(), &QuitSignals::quitRequested, this, [this](int) { Exit(0, true); });

    std::setlocale(LC_ALL, "C");
    FindFolders();
    LoadLanguage();
    LoadColourSet();
    ParseCommandLine(setup_.arguments, commandLine_);
    OpenLog();
    CreateTempFolder();
    // A later start must neither clean up the running instance's temporary files nor show a
    // window: it hands over before anything else is touched.
    if (!ClaimSingleInstance()) return false;

    ShowSplash(QStringLiteral("Cleaning up temporary files..."));
    CleanupTemporaryFiles();
    OpenStoreAndInstall();
    LoadSettings();
    CreateMainWindow();

    LogLine(">> Data: " + dataFolder_);
    CheckMemory(false);

    ShowSplash(QStringLiteral("Finalizing..."));
    window_->show();
    window_->update();
    CreateMessagePool();
    splash_->hide();
    FinishStartup();
    return true;
}

void QELApp::FindFolders() {
    programFolder_ = setup_.programFolder;
    const std::string data = appfolders::DataFolderPath(setup_.environment);
    // Without a data folder the program still runs, with defaults and without its files.
    dataFolder_ = appfolders::CreateFolderPath(data) ? data : std::string();
}

void QELApp::LoadLanguage() {
    // Dates, numbers and collation follow the user's locale from here on.
    std::setlocale(LC_ALL, "");
    SetLanguage(kDefaultLanguage);
}

void QELApp::LoadColourSet() {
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
    variables_.Put("version.base", GetField(build, 0, '.'));
    variables_.Put("version.curr", GetField(build, 1, '.'));
}

void QELApp::CreateTempFolder() {
    const std::string folder = appfolders::TempFolderPath(setup_.environment);
    std::string reason;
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
    if (tempFolder_.empty() || !appfolders::CreatePrivateFolder(folder, setup_.environment.uid, &error)) {
        AppLog().Message("Single instance check unavailable: " + error, "ERR >> ");
        return true;
    }
    singleInstance_ = std::make_unique<SingleInstance>(folder);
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
    const std::string file = commandLine_.GetString("file");
    const QByteArray folderArgument(file.data(), static_cast<qsizetype>(file.size()));
    if (singleInstance_->HandOver(folderArgument, kHandOverTimeoutMs, &error)) {
        LogLine(">> Another instance is running: activated it");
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
    if (!splash_) splash_ = std::make_unique<DlgStartup>();
    splash_->SetStatusText(text);
    splash_->show();
    splash_->repaint();
}

void QELApp::OpenStoreAndInstall() {
    DSettingsStore& store = AppSettingsStore();
    if (!store.OpenStore(dataFolder_.empty() ? std::string() : DataFile(kStoreFile)))
        AppLog().Message("Cannot read settings from file " + store.Path(), "ERR >> ");
    ResourceInstaller installer(dataFolder_, product::kBuildText, EmbeddedInstallResources());
    installer.Run(store, [this](const std::string& line) { LogLine(">> " + line); });
    // The override file "Folvane.<code>.ini" next to the program, else in the data folder.
    SetLanguage(LanguageCode().empty() ? kDefaultLanguage : LanguageCode(), {programFolder_, dataFolder_});
    staticFilesText_ = LangText("globals", "static.files", "** FILES **");
}

void QELApp::LoadSettings() {
    ResetGlobalSettings();
    DProps& settings = GlobalSettings();
    ReadStoreIntoSettings(AppSettingsStore(), settings);
    // Every start begins in the background processing mode, whatever was saved.
    settings.PutLong("exec.prior", 0);

    folderOptions_.clear();
    if (!dataFolder_.empty()) LoadTable(DataFile(kFolderOptionsFile), folderOptions_);
}

void QELApp::CreateMainWindow() {
    window_ = new QELWindow(*this);
    window_->setWindowTitle(QString::fromUtf8(product::kTitle));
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
}

void QELApp::FinishStartup() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        OnNotify(notify::kActivated, state == Qt::ApplicationActive ? 1 : 0, 0);
    });
    OnNotify(notify::kRefresh, 0, 0);
    OnNotify(notify::kRefreshViews, 0, 0);
    const int tab = GlobalSettings().GetInt("panel.right.tab", 0);
    OnNotify(tab == 0 ? notify::kRightTabFiles : tab == 1 ? notify::kRightTabStatistics
                                                               : notify::kRightTabDiagrams,
             0, 0);
    CollectSystemFolders(systemFolders_, setup_.environment);
    started_ = true;
    for (const QByteArray& folder : std::exchange(pendingSecondStarts_, {})) OnSecondStart(folder);
}

// ---------------------------------------------------------------------------------------
// Shutdown

void QELApp::Exit(int exitCode, bool destroyWindow) {
    if (exiting_) return;
    exiting_ = true;
    if (messagePool_) messagePool_->Stop();
    if (window_) window_->hide();
    if (splash_) splash_->hide();
    if (singleInstance_) singleInstance_->Close();
    OnNotify(notify::kClosing, 0, 0);
    WriteSettings();
    if (destroyWindow && window_) window_->deleteLater();
    if (reports_) {
        reports_->StopBuilding();
        reports_->CloseAll();
    }
    LogLine(">> Exit");
    QCoreApplication::exit(exitCode);
}

void QELApp::WriteSettings() {
    if (dataFolder_.empty()) return;
    DSettingsStore& store = AppSettingsStore();
    WriteSettingsToStore(GlobalSettings(), store);
    if (!store.FlushStore(true)) AppLog().Message(store.LastError(), "ERR >> ");

    DProps& colours = colourFile_.GetOrAddSection(kColourSection);
    if (colours.Count() == 0) colours.Put(";", "", "name = #RRGGBB replaces a colour of the program, e.g. panel.back = #E8ECF6");
    if (!colourFile_.SaveFile(DataFile(kColourFile)))
        AppLog().Message("Cannot save colours to file " + DataFile(kColourFile), "ERR >> ");

    CleanupTemporaryFiles();
    SaveFolderOptions();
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

bool QELApp::CheckMemory(bool showMessage) {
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
    if (!MessageDialogSettings(request, settings)) return -1;
    DlgMessage dialog(owner, settings);
    return dialogRunner_->Run(dialog);
}

int QELApp::FileExistsPrompt(QWidget* owner, const DProps& request) {
    const int answer = ShowMessage(owner, FileExistsRequest(request));
    return answer < 0 ? 0 : answer;
}

void QELApp::SetDialogRunner(std::unique_ptr<IDialogRunner> runner) {
    dialogRunner_ = runner ? std::move(runner) : std::make_unique<ModalDialogRunner>();
}

// ---------------------------------------------------------------------------------------
// Notifications

void QELApp::Post(const Notification& notification) {
    QMetaObject::invokeMethod(
        this, [this, notification] { OnNotify(notification.code, notification.param1, notification.param2); },
        Qt::QueuedConnection);
}

void QELApp::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    if (window_) window_->OnNotify(code, param1, param2);
}

std::intptr_t QELApp::OnCommand(std::string_view command, DProps* props) {
    if (command == cmd::kNotify) {
        Notification notification;
        if (!ReadNotification(props, notification)) return 0;
        // Windows are touched on the interface thread only: from a worker the code is posted.
        if (QThread::currentThread() == thread()) OnNotify(notification.code, notification.param1, notification.param2);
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
        Post({notify::kRefresh, 0, 0});
        return 1;
    }
    return 0;
}

QELWindow* QELApp::MainWindow() const { return window_.data(); }

void QELApp::ActivateMainWindow() {
    if (window_) window_->BringToFront();
}

void QELApp::OnSecondStart(const QByteArray& folder) {
    if (!started_) {
        pendingSecondStarts_.push_back(folder);
        return;
    }
    LogLine(">> Activated by another start");
    ActivateMainWindow();
    if (folder.isEmpty()) return;
    const std::string path = folder.toStdString();
    if (reports_) reports_->NewReport(path);
    else LogLine(">> Folder from another start: " + path + " (reports are not available yet)");
}

void QELApp::LogLine(const std::string& line) { AppLog().Message(line); }
