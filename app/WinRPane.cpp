/*
 * Builds the right pane from three stacked parts: a control area with three tabs and five icons, a
 * work area, and an info area. The work area holds the main views (files, statistics, diagrams)
 * and, behind a splitter, the detail views (preview, graphs). It is divided by viewRatio_, which
 * splitter drags change only while the preview is visible. From notifications the pane keeps the
 * selected statistics category and the time the file list was made, drops both when the report
 * list or a report changes, and uses them for the list icon, the comment and the info lines. A tab
 * choice goes through settings and a notification, and ShowTab pairs each main view with a detail
 * view.
 */
#include "WinRPane.h"

#include "CommandIds.h"
#include "InfoLines.h"
#include "PaneControlArea.h"
#include "PaneInfoArea.h"
#include "PlainLine.h"
#include "PaneLayout.h"
#include "PaneSplitter.h"
#include "QELApp.h"
#include "QELReports.h"
#include "ViewArea.h"
#include "core/FileTime.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "ui/DCIcon.h"
#include "ui/UiResources.h"

namespace {

// A text from the panel.right section, or def when the key is missing.
std::string Text(const char* key, const char* def) { return LangText("panel.right", key, def); }

// Read from settings on every call, shown by default; no copy is kept in the pane.
bool PreviewVisible(QELApp& app) { return app.Settings().GetInt("preview.visible", 1) != 0; }

}  // namespace

WinRPane::WinRPane(QWidget* parent, QELApp& app)
    : QWidget(parent),
      app_(app),
      control_(new PaneControlArea(this, 3)),
      work_(new QWidget(this)),
      views_(new ViewArea(work_, app, {ViewKind::FileList, ViewKind::Statistics, ViewKind::Diagrams})),
      splitter_(new PaneSplitter(work_)),
      details_(new ViewArea(work_, app, {ViewKind::Preview, ViewKind::Graphs})),
      info_(new PaneInfoArea(this, 4)),
      viewRatio_(panelayout::kViewRatio) {
    setObjectName("WinRPane");
    control_->setObjectName("WinRPCA");
    work_->setObjectName("WinRPWA");
    views_->setObjectName("WinRPVA");
    details_->setObjectName("WinRPDA");
    info_->setObjectName("WinRPIA");
    // The order of the AddIcon calls fixes the Icon enum positions: help, details, statistics,
    // list, filter.
    control_->AddIcon("IHELP24", 1);
    control_->AddIcon("IDET24", 2);
    control_->AddIcon("ISTAT24", 2);
    control_->AddIcon("ILIST24", 1);
    control_->AddIcon("IFLT24", 2);
    connect(control_, &PaneControlArea::tabChosen, this, &WinRPane::OnTabChosen);
    connect(control_, &PaneControlArea::iconClicked, this, &WinRPane::OnIcon);
    // Both drag and release run this. While the preview is hidden the ratio is left as it was, so
    // the old split returns when the preview shows again.
    auto drag = [this](int x) {
        if (!PreviewVisible(app_)) return;
        viewRatio_ = panelayout::DraggedRatio(x, work_->width(), viewRatio_);
        LayoutWorkArea();
    };
    connect(splitter_, &PaneSplitter::dragged, this, drag);
    connect(splitter_, &PaneSplitter::released, this, drag);
    UpdateLanguage();
    const int tab = app_.Settings().GetInt("panel.right.tab", 0);
    // Only 1 and 2 are kept from settings; any other value starts on the files tab.
    ShowTab(tab == 1 || tab == 2 ? tab : 0);
}

int WinRPane::Tab() const {
    const int tab = control_->SelectedTab();
    return tab == 1 || tab == 2 ? tab : 0;
}

int WinRPane::MinimumWidth() const { return control_->MinimumWidth(); }

void WinRPane::UpdateLanguage() {
    DProps texts;
    LoadSection("panel.right", texts);
    auto caption = [&texts](const char* key, const char* def) { return texts.Has(key) ? texts.GetString(key) : def; };
    auto hint = [&texts](const char* key, const char* def) { return texts.Has(key) ? texts.GetComment(key, "") : def; };
    control_->SetTabs({{caption("tab.list", "Files"), hint("tab.list", "List of files in selected folder")},
                       {caption("tab.stat", "Statistics"), hint("tab.stat", "Folder statistics")},
                       {caption("tab.diag", "Diagrams"), hint("tab.diag", "Diagrams")}},
                      LangText("panel.left", "tab.text", "font.1"));
    control_->Comment()->setFont(NamedFont(LangText("panel.left", "tab.comm", "font.0")));
    control_->Icon(kHelp)->SetHint(Text("icon.help", "Show help"));
    control_->Icon(kList)->SetHint(Text("files.show", "Show files"));
    views_->UpdateLanguage();
    details_->UpdateLanguage();
    UpdateState();
}

void WinRPane::UpdateState() {
    const bool preview = PreviewVisible(app_);
    const bool extended = app_.Settings().GetInt("stats.extended", 0) != 0;
    DCIcon* details = control_->Icon(kDetails);
    details->SetState(preview ? 1 : 0);
    details->SetHint(preview ? Text("preview.hide", "Hide preview") : Text("preview.show", "Show preview"));
    DCIcon* stats = control_->Icon(kStats);
    stats->SetState(extended ? 1 : 0);
    stats->SetHint(extended ? Text("stats.hide", "Do not calculate Extended Statistics")
                            : Text("stats.show", "Calculate Extended Statistics"));
    // The list icon is on only on the statistics tab, with a selected category whose numb value is
    // above zero.
    control_->Icon(kList)->setEnabled(Tab() == 1 && category_ && category_->props.GetInt64("numb") > 0);

    KVRProject* report = app_.Reports().Current();
    const bool folderFilter = report && QELReports::FolderFilterOf(*report);
    const bool filesFilter = report && QELReports::FilesFilterOf(*report);
    DCIcon* filter = control_->Icon(kFilter);
    // The files filter is offered only on top of a folder filter. Without a folder filter the icon
    // is off and its hint says why; its state is 1 only when both filters are on.
    filter->setEnabled(folderFilter);
    filter->SetState(folderFilter && filesFilter ? 1 : 0);
    filter->SetHint(!folderFilter ? Text("icon.filter", "Filter for files is enabled in case filter for folders switched on")
                    : filesFilter ? Text("icon.filter.off", "Show all files")
                                  : Text("icon.filter.on", "Enable filter for files"));
    // The work area is laid out again only when the details' or the splitter's visibility differs
    // from the setting, as after the preview is toggled.
    if (details_->isVisible() != preview || splitter_->isVisible() != preview) LayoutWorkArea();
    UpdateComment();
    views_->UpdateState();
    details_->UpdateState();
}

void WinRPane::UpdateComment() {
    KVRProject* report = app_.Reports().Current();
    if (!report) {
        control_->SetComment({}, {});
        return;
    }
    const DItem* filter = QELReports::FolderFilterOf(*report);
    // With both filters on, the comment names the folder filter. With only a folder filter it
    // falls through to the list time.
    if (filter && QELReports::FilesFilterOf(*report)) {
        control_->SetComment(Text("filter.name", "Filter: ") + " " + filter->name, {});
        return;
    }
    // A listTime_ of 0 means no list was made since the last report change, so the comment is
    // empty.
    if (listTime_ == 0) {
        control_->SetComment({}, {});
        return;
    }
    control_->SetComment(Text("tab.created", "Created") + " " + FormatValue(valuekind::kDateTime, listTime_),
                         Text("tab.time", "List creation time"));
}

void WinRPane::UpdateInfo() {
    // The files tab describes the selected file; the other two tabs describe the selected
    // category, which may be null.
    if (Tab() == 0) info_->SetLines(FileInfoLines(app_.SelectedFile()));
    else info_->SetLines(CategoryInfoLines(category_));
}

void WinRPane::OnTabChosen(int index) {
    // The index is stored as it arrives; on the next start, any value other than 1 or 2 opens the
    // files tab.
    app_.Settings().PutLong("panel.right.tab", index);
    app_.ScheduleStoreFlush();
    // Any index other than 0 or 1 sends the diagrams notification.
    app_.SendNotify(index == 0 ? notify::kRightTabFiles : index == 1 ? notify::kRightTabStatistics
                                                                     : notify::kRightTabDiagrams);
}

void WinRPane::ShowTab(int tab) {
    control_->SelectTab(tab);
    views_->ShowKind(tab == 0 ? ViewKind::FileList : tab == 1 ? ViewKind::Statistics : ViewKind::Diagrams);
    // The files tab pairs with the preview, and both other tabs pair with the graphs.
    details_->ShowKind(tab == 0 ? ViewKind::Preview : ViewKind::Graphs);
    UpdateState();
    // UpdateState does not touch the info lines, so ShowTab refreshes them after it.
    UpdateInfo();
}

void WinRPane::OnIcon(int position) {
    switch (position) {
        case kHelp: app_.OpenHelp("gui", "main.right"); break;
        case kDetails: app_.RunCommand(command::kDetailsWindow); break;
        case kStats: app_.RunCommand(command::kExtendedStats); break;
        case kList: app_.SendNotify(notify::kBuildCategoryFiles); break;
        case kFilter:
            if (KVRProject* report = app_.Reports().Current())
                app_.SendNotify(notify::kFilesFilter, QELReports::FilesFilterOf(*report) ? 0 : 1);
            break;
        default: break;
    }
}

void WinRPane::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    switch (code) {
        case notify::kRightTabFiles: ShowTab(0); break;
        case notify::kRightTabStatistics: ShowTab(1); break;
        case notify::kRightTabDiagrams: ShowTab(2); break;
        // The category arrives as a pointer in param1 and is kept until the report closes, the
        // list changes or the report is rebuilt.
        case notify::kCategorySelected: category_ = reinterpret_cast<const DItem*>(param1); break;
        // The list's time is taken from the local clock when this notification arrives.
        case notify::kFolderListed: listTime_ = CurrentLocalFileTime(); break;
        // The category belongs to the statistics of a report that is going or changing.
        case notify::kReportClosing:
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
            category_ = nullptr;
            listTime_ = 0;
            break;
        default: break;
    }
    // The views get the notification after the tab switch and the category and time updates above.
    views_->OnNotify(code, param1, param2);
    details_->OnNotify(code, param1, param2);
    switch (code) {
        case notify::kRefresh:
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kReportClosing:
        case notify::kFolderFilter:
        case notify::kFilesFilter:
        case notify::kPreviewVisible:
        case notify::kStatsExtended:
        case notify::kFolderListed:
            UpdateState();
            UpdateInfo();
            break;
        case notify::kCategorySelected:
        case notify::kFileSelected:
            UpdateState();
            UpdateInfo();
            break;
        default: break;
    }
}

void WinRPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void WinRPane::Layout() {
    const int w = width();
    control_->setGeometry(0, 0, w, control_->height());
    info_->setGeometry(0, height() - info_->height(), w, info_->height());
    // The work area takes the height between the control and info areas, never below zero, and is
    // then divided.
    work_->setGeometry(0, control_->height(), w, std::max(0, height() - control_->height() - info_->height()));
    LayoutWorkArea();
}

void WinRPane::LayoutWorkArea() {
    const bool preview = PreviewVisible(app_);
    // With the preview hidden, only split.first is used. The splitter and details are hidden and
    // keep their last geometry.
    const panelayout::Split split = panelayout::SplitWorkArea(work_->rect(), viewRatio_, preview);
    views_->setGeometry(split.first);
    splitter_->setVisible(preview);
    details_->setVisible(preview);
    if (preview) {
        splitter_->setGeometry(split.splitter);
        details_->setGeometry(split.second);
    }
}
