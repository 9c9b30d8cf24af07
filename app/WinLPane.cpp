/*
 * Puts the left pane together from three stacked parts: a control area with two tabs and six
 * icons, a view area with the folder tree and the folder list, and an info area. Choosing a tab
 * does not switch views directly. It stores the choice and sends a tab notification, and ShowTab
 * runs only when OnNotify receives kTreeTabActive or kListTabActive. UpdateState sets icon states,
 * hints and enabled flags from the current report and its folder filter, then refreshes the
 * comment, the info lines and the views. Report-wide notifications end in UpdateState, while
 * folder selection only refreshes the info lines.
 */
#include "WinLPane.h"

#include <QCursor>
#include <QMenu>

#include "CommandIds.h"
#include "InfoLines.h"
#include "PaneControlArea.h"
#include "PaneInfoArea.h"
#include "PlainLine.h"
#include "QELApp.h"
#include "QELReports.h"
#include "ViewArea.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "report/KVRProject.h"
#include "ui/DCIcon.h"
#include "ui/UiResources.h"

namespace {

// A text from the panel.left section, or def when the key is missing.
std::string Text(const char* key, const char* def) { return LangText("panel.left", key, def); }

}  // namespace

WinLPane::WinLPane(QWidget* parent, QELApp& app)
    : QWidget(parent),
      app_(app),
      control_(new PaneControlArea(this, 1)),
      views_(new ViewArea(this, app, {ViewKind::FolderTree, ViewKind::FolderList})),
      info_(new PaneInfoArea(this, 2)) {
    setObjectName("WinLPane");
    control_->setObjectName("WinLPCA");
    views_->setObjectName("WinLPVA");
    info_->setObjectName("WinLPIA");
    // The order of the AddIcon calls fixes the Icon enum positions, browse 0 to help 5. Sync and
    // filter, the two icons that later get SetState, are added with 2.
    control_->AddIcon("IBRO24", 1);
    control_->AddIcon("ICOMP24", 1);
    control_->AddIcon("ISYNC24", 2);
    control_->AddIcon("IFLT24", 2);
    control_->AddIcon("IDUPS24", 1);
    control_->AddIcon("IHELP24", 1);
    connect(control_, &PaneControlArea::tabChosen, this, &WinLPane::OnTabChosen);
    connect(control_, &PaneControlArea::iconClicked, this, &WinLPane::OnIcon);
    UpdateLanguage();
    // Any stored tab other than 1 starts on the tree.
    ShowTab(app_.Settings().GetInt("panel.left.tab", 0) == 1 ? 1 : 0);
}

// Any selected tab other than 1, including none, counts as the tree.
int WinLPane::Tab() const { return control_->SelectedTab() == 1 ? 1 : 0; }

int WinLPane::MinimumWidth() const { return control_->MinimumWidth(); }

void WinLPane::UpdateLanguage() {
    DProps texts;
    LoadSection("panel.left", texts);
    // An entry's value is the caption and its comment the hint, and the default serves for both
    // when the key is missing. A present entry without a comment gives an empty hint.
    auto caption = [&texts](const char* key, const char* def) { return texts.Has(key) ? texts.GetString(key) : def; };
    auto hint = [&texts](const char* key, const char* def) { return texts.Has(key) ? texts.GetComment(key, "") : def; };
    control_->SetTabs({{caption("tab.tree", "Folders Structure"), hint("tab.tree", "Structure Tab")},
                       {caption("tab.list", "Folders w/Files"), hint("tab.list", "Folders List Tab")}},
                      texts.GetString("tab.text", "font.1"));
    control_->Comment()->setFont(NamedFont(texts.GetString("tab.comm", "font.0")));
    control_->Icon(kBrowse)->SetHint(Text("icon.browse", "Browse folder"));
    control_->Icon(kCompare)->SetHint(Text("icon.compare", "Compare folder"));
    control_->Icon(kDuplicates)->SetHint(Text("icon.dups", "Find duplicate files"));
    control_->Icon(kHelp)->SetHint(Text("icon.help", "Show help"));
    views_->UpdateLanguage();
    UpdateState();
}

void WinLPane::UpdateState() {
    KVRProject* report = app_.Reports().Current();
    const bool filtered = report && QELReports::FolderFilterOf(*report);
    // The sync icon's state follows the tab, 0 for the tree and 1 for the list, and its hint names
    // the direction of the search.
    control_->Icon(kSync)->SetState(Tab());
    control_->Icon(kSync)->SetHint(Tab() == 0 ? Text("icon.sync.tree", "Find folder in the list of folders")
                                              : Text("icon.sync.list", "Find folder in structure true"));
    control_->Icon(kFilter)->SetState(filtered ? 1 : 0);
    control_->Icon(kFilter)->SetHint(filtered ? Text("icon.filter.off", "Remove filter for folders")
                                              : Text("icon.filter.on", "Filter folder"));
    // Browse, compare, sync and filter need a report. Compare is set again below, and that second
    // setting, which also needs no running build, is the one that stays.
    for (int icon : {kBrowse, kCompare, kSync, kFilter}) control_->Icon(icon)->setEnabled(report != nullptr);
    const bool idle = !app_.Reports().IsBusy();
    control_->Icon(kCompare)->setEnabled(report && idle);
    UpdateComment();
    UpdateInfo();
    views_->UpdateState();
}

void WinLPane::UpdateComment() {
    KVRProject* report = app_.Reports().Current();
    if (!report) {
        control_->SetComment({}, {});
        return;
    }
    // A folder filter replaces the creation time. The comment then names the filter and has no
    // hint.
    if (const DItem* filter = QELReports::FolderFilterOf(*report)) {
        control_->SetComment(Text("filter.name", "Filter: ") + " " + filter->name, {});
        return;
    }
    // Otherwise the comment is the report's "time" value formatted as date and time, with a hint.
    control_->SetComment(Text("tab.created", "Created") + " " +
                             FormatValue(valuekind::kDateTime, report->Props().GetInt64("time")),
                         Text("tab.time", "Report creation time"));
}

void WinLPane::UpdateInfo() {
    KVRProject* report = app_.Reports().Current();
    if (!report) {
        info_->SetLines(FolderInfoLines(nullptr, true));
        return;
    }
    // With no current item, the info describes the report's root.
    const DItem* folder = report->CurrentItem() ? report->CurrentItem() : report->Root();
    if (const DItem* filter = QELReports::FolderFilterOf(*report))
        info_->SetLines(FilterInfoLines(folder, report->Statistics(), *filter));
    else
        info_->SetLines(FolderInfoLines(folder, Tab() == 0));
}

void WinLPane::OnTabChosen(int index) {
    // Only 0 or 1 is stored, whatever index arrives. The store is flushed later, not here.
    app_.Settings().PutLong("panel.left.tab", index == 1 ? 1 : 0);
    app_.ScheduleStoreFlush();
    // The tab is shown only when this notification reaches OnNotify.
    app_.SendNotify(index == 1 ? notify::kListTabActive : notify::kTreeTabActive);
}

void WinLPane::ShowTab(int tab) {
    control_->SelectTab(tab);
    views_->ShowKind(tab == 1 ? ViewKind::FolderList : ViewKind::FolderTree);
    UpdateState();
}

void WinLPane::OnIcon(int position) {
    switch (position) {
        case kBrowse: app_.RunCommand(command::kBrowseFolder); break;
        case kCompare: ShowCompareMenu(); break;
        case kSync: FindInOtherView(); break;
        case kFilter: app_.RunCommand(command::kFolderFilter); break;
        case kDuplicates: app_.RunCommand(command::kDuplicates); break;
        case kHelp: app_.OpenHelp("gui", "main.left"); break;
        default: break;
    }
}

void WinLPane::ShowCompareMenu() {
    const std::string items = Text("compare.menu", "Compare with the current folder state,Compare with other folder on the disk...");
    QMenu menu(this);
    // The menu text holds both entries separated by a comma, and GetField picks them by index 0
    // and 1.
    QAction* current = menu.addAction(ToQString(GetField(items, 0)));
    QAction* other = menu.addAction(ToQString(GetField(items, 1)));
    // exec blocks until the menu closes. A dismissed menu returns null, which matches neither
    // action and runs no command.
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == current) app_.RunCommand(command::kCompareCurrent);
    else if (chosen == other) app_.RunCommand(command::kCompareFolder);
}

// The current folder is looked up in the other view, which then becomes the active tab.
void WinLPane::FindInOtherView() {
    KVRProject* report = app_.Reports().Current();
    if (!report || !report->CurrentItem()) return;
    // The item's address travels as the notification's first parameter, and the receiving view
    // reads it back as a pointer.
    const auto item = reinterpret_cast<std::intptr_t>(report->CurrentItem());
    const int other = Tab() == 0 ? 1 : 0;
    app_.SendNotify(other == 1 ? notify::kSelectInList : notify::kSelectInTree, item);
    // The same setting a tab click stores, so the constructor restores this tab on the next start.
    app_.Settings().PutLong("panel.left.tab", other);
    app_.ScheduleStoreFlush();
    app_.SendNotify(other == 1 ? notify::kListTabActive : notify::kTreeTabActive);
}

void WinLPane::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    switch (code) {
        // The tab switch comes first, so the views below already have the new shown kind when they
        // get the notification.
        case notify::kTreeTabActive: ShowTab(0); break;
        case notify::kListTabActive: ShowTab(1); break;
        default: break;
    }
    // Every notification, whether handled here or not, reaches both views.
    views_->OnNotify(code, param1, param2);
    switch (code) {
        case notify::kRefresh:
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kFolderFilter:
        case notify::kBuildRunning:
            UpdateState();
            break;
        case notify::kReportClosing:
            // Closing clears the info lines and the comment directly instead of calling
            // UpdateState.
            info_->SetLines(FolderInfoLines(nullptr, true));
            control_->SetComment({}, {});
            break;
        case notify::kFolderSelected:
        case notify::kFollowFolder:
            UpdateInfo();
            break;
        default: break;
    }
}

void WinLPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void WinLPane::Layout() {
    const int w = width();
    control_->setGeometry(0, 0, w, control_->height());
    info_->setGeometry(0, height() - info_->height(), w, info_->height());
    // The control area at the top and the info area at the bottom keep their own heights, and the
    // views take the rest, never below zero. For example, a height of 500 with areas of 60 and 80
    // leaves 360.
    views_->setGeometry(0, control_->height(), w, std::max(0, height() - control_->height() - info_->height()));
}
