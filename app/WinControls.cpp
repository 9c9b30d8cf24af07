/*
 * Builds the header panel from the button table: it sets captions and hints from the window.header
 * language section, places the selector and buttons through the header layout, and keeps selector
 * content and button states in step with the report list. Notifications that change the set of
 * reports refill the selector and then re-evaluate states; notifications about a build or a
 * setting only re-evaluate states. Button clicks become posted commands or direct calls on the
 * application. UpdateLanguage runs after the buttons exist because it sizes them, and both
 * LayoutControls and MinimumWidth read those sizes.
 */
#include "WinControls.h"

#include <QComboBox>
#include <QMetaObject>

#include "CommandIds.h"
#include "PaneLayout.h"
#include "QELApp.h"
#include "QELReports.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "report/KVRProject.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/UiResources.h"

namespace {

// Height of every button, and the base of the least button width, kButtonHeight + 4.
constexpr int kButtonHeight = 30;

struct HeaderButton {
    int id;
    const char* image;
    const char* key;
    // Caption and hint used when the language section lacks the key. Recent has none, so without a
    // language entry its caption and hint are empty and only its image is named.
    const char* builtIn;
};
// In the order they stand.
constexpr HeaderButton kButtons[] = {
    {headercontrol::kScan, "BPLUS24", "scan", "Scan"},      {headercontrol::kRecent, "BMRU24", "recent", ""},
    {headercontrol::kRescan, "BREDO24", "rescan", "Rescan"}, {headercontrol::kHistory, "BHIST24", "history", "History"},
    {headercontrol::kRemove, "BSTOP24", "remove", "Remove"}, {headercontrol::kHelp, "BHELP24", "help", "Help"},
};

}  // namespace

WinControls::WinControls(QWidget* parent, QELApp& app)
    : ICPanel(parent, 229, nullptr, ICPanel::kBottomBorder), app_(app), selector_(new QComboBox(this)) {
    setObjectName("WinControls");
    setFixedHeight(kHeight);
    selector_->setObjectName("ReportSelector");
    selector_->setFont(NamedFont("font.1"));
    selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selector_->setMinimumContentsLength(12);
    // activated is emitted for a user's choice even when the chosen item is already current.
    connect(selector_, &QComboBox::activated, this, &WinControls::OnSelectorChosen);
    for (const HeaderButton& item : kButtons) {
        auto* button = new ICButton(this);
        button->setFont(NamedFont("buttNorm"));
        // Button() later finds this button by its control id, so each id in the table has to be
        // unique.
        button->Attach(item.id, 0, QString());
        button->setObjectName(QString::fromLatin1(item.key));
        RegisterControl(button);
        // buttons_ keeps the table's order, which lets UpdateLanguage pair buttons_[i] with
        // kButtons[i].
        buttons_.push_back(button);
    }
    UpdateLanguage();
}

ICButton* WinControls::Button(int controlId) const {
    for (ICButton* button : buttons_)
        if (button->ControlId() == controlId) return button;
    return nullptr;
}

void WinControls::UpdateLanguage() {
    DProps texts;
    LoadSection("window.header", texts);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const HeaderButton& item = kButtons[i];
        // The entry's value is the caption and its comment the hint; the built-in text
        // serves as both when the entry is missing.
        const bool has = texts.Has(item.key);
        const std::string caption = has ? texts.GetString(item.key) : item.builtIn;
        std::string hint = has ? texts.GetComment(item.key, "") : item.builtIn;
        // A present entry without a comment uses its caption as the hint.
        if (hint.empty()) hint = caption;
        // The text passed is the caption followed by the image name between '#' marks, for example
        // Scan#BPLUS24#.
        buttons_[i]->SetText(ToQString(caption + "#" + item.image + "#"));
        buttons_[i]->SetHint(ToQString(hint));
        // The width is the size hint plus 8, but at least 34 (kButtonHeight + 4). A hint of 20
        // gives 34, and a hint of 60 gives 68.
        buttons_[i]->setFixedSize(std::max(buttons_[i]->sizeHint().width() + 8, kButtonHeight + 4), kButtonHeight);
    }
    UpdateSelectorHint();
    LayoutControls();
}

int WinControls::MinimumWidth() const {
    // Three gaps and the least selector width, plus each button's current width and one gap after
    // it. The result is only right after UpdateLanguage has sized the buttons.
    int width = panelayout::kHeaderGap * 3 + panelayout::kMinSelectorWidth;
    for (ICButton* button : buttons_) width += button->width() + panelayout::kHeaderGap;
    return width;
}

void WinControls::SetAlignment(int x) {
    if (x == alignment_) return;
    alignment_ = x;
    LayoutControls();
}

void WinControls::LayoutControls() {
    std::vector<int> widths;
    for (ICButton* button : buttons_) widths.push_back(button->width());
    const panelayout::HeaderPlaces places =
        panelayout::LayoutHeader(width(), height() - 2, alignment_, widths, kButtonHeight);
    // One repaint for the whole move, not one per control.
    setUpdatesEnabled(false);
    // The selector is inset 2 pixels at top and bottom from the place the layout gives it.
    selector_->setGeometry(places.selector.adjusted(0, 2, 0, -2));
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setGeometry(places.buttons[i]);
    setUpdatesEnabled(true);
}

void WinControls::RebuildSelector() {
    // While this flag is set, OnSelectorChosen ignores activations, so clearing and refilling the
    // list never changes the current report.
    rebuilding_ = true;
    QELReports& reports = app_.Reports();
    selector_->clear();
    for (int i = 0; i < reports.Count(); ++i) selector_->addItem(ToQString(reports.At(i)->Caption()));
    selector_->setCurrentIndex(reports.CurrentIndex());
    rebuilding_ = false;
    UpdateSelectorHint();
}

void WinControls::UpdateSelectorHint() {
    KVRProject* report = app_.Reports().Current();
    // With a current report the hint reads, for example, "Current Report Docs"; without one it is
    // the list hint.
    const std::string hint = report ? LangText("window.header", "hint.current", "Current Report") + " " + report->Caption()
                                    : LangText("window.header", "hint.list", "List of Reports");
    SetWindowHint(selector_, hint);
}

void WinControls::OnSelectorChosen(int index) {
    if (rebuilding_) return;
    // The button states follow the newly chosen report at once.
    app_.Reports().SetCurrentReport(index);
    UpdateState();
}

void WinControls::UpdateState() {
    const QELReports& reports = app_.Reports();
    KVRProject* current = reports.Current();
    const bool building = reports.IsBusy();
    const bool any = reports.Count() > 0;
    selector_->setEnabled(any);
    // Button() answers null for an id not in kButtons; each id used here is in the table.
    Button(headercontrol::kRemove)->setEnabled(any);
    Button(headercontrol::kHistory)->setEnabled(any);
    // Both recent and scan are off while a build runs. Recent also needs at least one available
    // entry.
    Button(headercontrol::kRecent)->setEnabled(!building && reports.Recent().AvailableCount() > 0);
    Button(headercontrol::kScan)->setEnabled(!building);
    bool rescan = false;
    // Rescan needs a current report and no running build. It is then on when the report is marked
    // changed, or its drive is remote, or extended statistics are on while the report's stats
    // value is 1.
    if (current && !building) {
        const DProps& props = current->Props();
        rescan = props.GetInt("changed", 0) != 0
                 // A remote folder is not watched: it may have changed at any time.
                 || props.GetString("drive.desc") == "remote"
                 || (app_.Settings().GetInt("stats.extended", 0) != 0 && props.GetInt("stats", 0) == 1);
    }
    Button(headercontrol::kRescan)->setEnabled(rescan);
    UpdateSelectorHint();
}

void WinControls::OnControlCommand(int controlId) {
    switch (controlId) {
        case headercontrol::kScan: app_.PostCommand(command::kNewReport); break;
        case headercontrol::kRescan: app_.PostCommand(command::kRescan); break;
        case headercontrol::kHistory: app_.PostCommand(command::kHistory); break;
        case headercontrol::kRecent: app_.ShowRecentPopup(); break;
        case headercontrol::kRemove:
            // The count check keeps a click with no open report from calling CloseReport.
            if (app_.Reports().Count() > 0) app_.Reports().CloseReport(-1);
            break;
        case headercontrol::kHelp: app_.OpenHelp("gui", "main.main"); break;
        default: break;
    }
}

void WinControls::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param1;
    (void)param2;
    switch (code) {
        case notify::kReportListChanged:
        case notify::kReportFinal:
        case notify::kReportRebuilt:
        case notify::kReportClosing:
        case notify::kRefresh:
            // The selector is refilled before UpdateState, so its entries, hint and enabled state
            // all match the new list.
            RebuildSelector();
            UpdateState();
            break;
        case notify::kBuildRunning:
        case notify::kStatsExtended:
        case notify::kReportChanged:
            UpdateState();
            break;
        default: break;
    }
}
