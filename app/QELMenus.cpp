/*
 * Builds the main window's three drop-downs and sends each item's click to QELApp::RunCommand with
 * the item's command number. The constructor creates the items in display order and records each
 * in actions_ under its command number. ApplyLanguage then sets the captions and rebuilds the
 * recent submenu, which calls Update to set enabled states and check marks. A language change, a
 * change to the recent list and a state change each enter this chain at a different point:
 * ApplyLanguage, RebuildRecent and Update. Recent folder items get command numbers counted up from
 * kFirstRecent by their index in the list.
 */
#include "QELMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "CommandIds.h"
#include "QELApp.h"
#include "QELReports.h"
#include "core/Language.h"
#include "report/KVRProject.h"
#include "ui/UiResources.h"

namespace {

// Pairs a command number with its key in the language section "menu" and the caption used when the
// language has no text for that key.
struct MenuItem {
    int command;
    const char* key;
    const char* builtIn;
};

// Looked up only by FindItem during ApplyLanguage. Recent folder commands have no entry, so their
// folder-path captions are never overwritten.
constexpr MenuItem kItems[] = {
    {command::kNewReport, "file.new", "Create New"},
    {command::kRecentFolders, "file.recent", "Recent Folders"},
    {command::kOptions, "file.options", "Options..."},
    {command::kExit, "file.exit", "Exit"},
    {command::kCloseReport, "repo.close", "Close"},
    {command::kRescan, "repo.rescan", "Re-scan"},
    {command::kHistory, "repo.history", "History"},
    {command::kFolderFilter, "repo.fold.filter", "Folders Filter..."},
    {command::kCompareCurrent, "repo.comp.current", "Compare with current folder state"},
    {command::kCompareFolder, "repo.comp.folder", "Compare with other folder on disk..."},
    {command::kBrowseFolder, "repo.fold.browse", "Browse Folder"},
    {command::kExtendedStats, "repo.stats", "Extended Statistics"},
    {command::kDetailsWindow, "repo.info", "Information Window"},
    {command::kDuplicates, "repo.dups", "Search duplicate files"},
    {command::kViewLog, "help.log.view", "View Log"},
    {command::kCleanLog, "help.log.clean", "Clean Out Log"},
    {command::kHelp, "help.help", "Help"},
    {command::kAbout, "help.about", "About"},
};

// Linear search where the first match wins. Returns null for commands missing from the table, such
// as the recent entries.
const MenuItem* FindItem(int command) {
    for (const MenuItem& item : kItems)
        if (item.command == command) return &item;
    return nullptr;
}

// "&" is Qt's mnemonic marker; language texts are shown as they are.
QString MenuText(const std::string& text) { return ToQString(text).replace('&', QStringLiteral("&&")); }

}  // namespace

// The drop-downs are added with empty titles because ApplyLanguage fills them at the end. Passing
// bar as the QObject parent ties this object's lifetime to the menu bar.
QELMenus::QELMenus(QMenuBar* bar, QELApp& app)
    : QObject(bar), app_(app), bar_(bar), file_(bar->addMenu(QString())), report_(bar->addMenu(QString())),
      help_(bar->addMenu(QString())), recent_(new QMenu(bar)) {
    file_->setObjectName("FileMenu");
    report_->setObjectName("ReportMenu");
    help_->setObjectName("HelpMenu");
    recent_->setObjectName("RecentMenu");

    AddItem(file_, command::kNewReport)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // The recent submenu's item is registered directly rather than through AddItem. It therefore
    // carries no data and no triggered connection: clicking it only opens the submenu, and only
    // its caption and enabled state are managed here.
    QAction* recentItem = file_->addMenu(recent_);
    actions_[command::kRecentFolders] = recentItem;
    file_->addSeparator();
    AddItem(file_, command::kOptions);
    file_->addSeparator();
    AddItem(file_, command::kExit);

    for (int id : {command::kCloseReport, command::kRescan, command::kHistory}) AddItem(report_, id);
    report_->addSeparator();
    for (int id : {command::kFolderFilter, command::kCompareCurrent, command::kCompareFolder, command::kBrowseFolder})
        AddItem(report_, id);
    report_->addSeparator();
    AddItem(report_, command::kExtendedStats)->setCheckable(true);
    AddItem(report_, command::kDetailsWindow)->setCheckable(true);
    report_->addSeparator();
    AddItem(report_, command::kDuplicates);
    // Made checkable after it is added. Update sets its check mark from the current report's
    // folder filter.
    Action(command::kFolderFilter)->setCheckable(true);

    AddItem(help_, command::kViewLog);
    AddItem(help_, command::kCleanLog);
    help_->addSeparator();
    AddItem(help_, command::kHelp);
    help_->addSeparator();
    AddItem(help_, command::kAbout);
    // Must come last. Through RebuildRecent it reaches Update, which dereferences Action for
    // commands that must all be registered above, since Action returns null for unknown ones.
    ApplyLanguage();
}

// The command is kept in the action's data and captured by value for the click. Registering the
// same command twice would replace the map entry, leaving the earlier action in the menu but
// unreachable through Action.
QAction* QELMenus::AddItem(QMenu* menu, int command) {
    QAction* action = menu->addAction(QString());
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { app_.RunCommand(command); });
    actions_[command] = action;
    return action;
}

QAction* QELMenus::Action(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void QELMenus::ApplyLanguage() {
    DProps texts;
    LoadSection("menu", texts);
    // An empty language text counts as missing and falls back to the built-in caption. MenuText
    // doubles every '&', so a text "A&B" shows as written instead of underlining B.
    auto caption = [&texts](const char* key, const char* builtIn) {
        const std::string text = texts.GetString(key);
        return MenuText(text.empty() ? builtIn : text);
    };
    file_->setTitle(caption("file", "File"));
    report_->setTitle(caption("repo", "Report"));
    help_->setTitle(caption("help", "Help"));
    // Only items listed in kItems are re-captioned, so recent entries keep their folder paths.
    for (const auto& [command, action] : actions_) {
        if (const MenuItem* item = FindItem(command)) action->setText(caption(item->key, item->builtIn));
    }
    RebuildRecent();
}

void QELMenus::RebuildRecent() {
    // Recent entries are dropped from the map before recent_->clear(), because QMenu::clear
    // deletes the actions the menu owns and the map would otherwise keep dangling pointers.
    for (auto it = actions_.begin(); it != actions_.end();) {
        if (it->first >= command::kFirstRecent && it->first <= command::kLastRecent) it = actions_.erase(it);
        else ++it;
    }
    recent_->clear();
    RecentList& recent = app_.Reports().Recent();
    recent.DropBlank();
    // The command number is kFirstRecent plus the list index, so gaps stay gaps. For example,
    // indexes 0 and 2 give kFirstRecent and kFirstRecent + 2, and RunCommand receives a number
    // that maps straight back to the list entry.
    for (int index : recent.AvailableIndexes()) {
        const int id = command::kFirstRecent + index;
        QAction* action = recent_->addAction(MenuText(recent.At(index)));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { app_.RunCommand(id); });
        actions_[id] = action;
    }
    // Runs after the rebuild so that the "Recent Folders" item is greyed when the new submenu
    // turned out empty.
    Update();
}

void QELMenus::Update() {
    const QELReports& reports = app_.Reports();
    const bool current = reports.Current() != nullptr;
    const bool building = reports.IsBusy();
    Action(command::kNewReport)->setEnabled(!building);
    // Greyed while a build runs or when the submenu has no items.
    Action(command::kRecentFolders)->setEnabled(!building && !recent_->isEmpty());
    // These items need only a current report and stay usable during a build. The next group also
    // needs no build to be running.
    for (int id : {command::kHistory, command::kCloseReport, command::kFolderFilter, command::kBrowseFolder})
        Action(id)->setEnabled(current);
    for (int id : {command::kRescan, command::kCompareCurrent, command::kCompareFolder})
        Action(id)->setEnabled(current && !building);
    // Current() is dereferenced only when it is non-null. The check mark is shown when the
    // report's folder filter key resolves to a statistics category.
    Action(command::kFolderFilter)->setChecked(current && QELReports::FolderFilterOf(*reports.Current()));
    // Extended statistics defaults to off, while the information window defaults to shown.
    Action(command::kExtendedStats)->setChecked(app_.Settings().GetInt("stats.extended", 0) != 0);
    Action(command::kDetailsWindow)->setChecked(app_.Settings().GetInt("preview.visible", 1) != 0);
    bar_->update();
}
