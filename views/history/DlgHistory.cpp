/*
 * Builds and runs the history dialog for one report. The constructor copies the report's path and
 * time once, lays out the controls and the tree, fills the rows and then watches for the report
 * going away. Each command (Save, Compare, ChangeType, Delete and the list export) refuses to
 * start while acting_ is set, holds it through an ActingSection, looks the report up again after
 * any wait and ends with BuildRows, which copies the history into rows_ and selects a row again.
 * The tree calls back through OnCommand to paint cells from those copies and to report a
 * selection, which sets selected_ and the buttons; rebuilding_ keeps the tree's own selection
 * changes during a rebuild away from selected_.
 */
#include "views/history/DlgHistory.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>
#include <cstring>

#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "core/Thread.h"
#include "history/KVRHistory.h"
#include "history/SnapshotName.h"
#include "report/KVRProject.h"
#include "report/ReportGuid.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "ui/export/ViewSave.h"
#include "views/ViewHost.h"
#include "views/common/HostExportUi.h"
#include "views/history/CompareWithSnapshot.h"

namespace {

// Comma-separated column titles. HistoryColumnTexts fills in titles that a short language text
// lacks from this list, and HistoryColumnWidths reads entries 1 to 4 by position, so the order of
// the columns is fixed.
constexpr const char* kListFields = "Created,Level,Report Size,Type,File";
// One hint per column, in the same order as the titles.
constexpr const char* kListHints = "Time of snapshot,Saving level,Report size,Type,File size";
// Fallback for the level menu, also used when the language's menu has fewer than kLevels entries;
// the chosen index is the saving level handed to SaveReport.
constexpr const char* kLevelMenu = "{\"All folders\", \"First level folders\",\"Second level folders\"}";
// The level choice's index and the setting "history.level" are both clamped to 0..kLevels-1.
constexpr int kLevels = 3;

// Ids passed to ICButton::Attach; they follow kSaveId in order, from 10 to 14.
enum ButtonId { kSaveId = 10, kCompareId, kChangeId, kDeleteId, kCloseId };

// Marks a command as running. Saving and comparing wait for the history with the interface
// alive; a click meanwhile must not start a second command on the same snapshots.
class ActingSection {
public:
    // The flag is set on construction and cleared on destruction, so every return path of a
    // command releases it. Each command tests the flag before making a section, so sections never
    // nest.
    explicit ActingSection(bool& acting) : acting_(acting) { acting_ = true; }
    ~ActingSection() { acting_ = false; }
    // A copy's destructor would clear the flag while the first section still runs.
    ActingSection(const ActingSection&) = delete;
    ActingSection& operator=(const ActingSection&) = delete;

private:
    // Refers to the dialog's acting_; a section lives only inside one of the dialog's commands.
    bool& acting_;
};

// Language texts write line breaks as the two characters "\r\n" (or "\n").
std::string WithLineBreaks(std::string text) {
    // The longer sequence goes first: replacing the short one first would leave the literal \r in
    // front of each new break.
    for (const char* sequence : {"\\r\\n", "\\n"}) {
        // After a replacement the search resumes at the same spot; the single newline put there
        // cannot match either sequence.
        std::size_t at = 0;
        while ((at = text.find(sequence, at)) != std::string::npos) text.replace(at, std::strlen(sequence), "\n");
    }
    return text;
}

// Each entry is shown with a leading space; the dialog reads only the index, never the text.
QComboBox* MakeChoice(QWidget* parent, const std::vector<std::string>& entries) {
    auto* choice = new QComboBox(parent);
    choice->setFont(NamedFont("font.2"));
    for (const std::string& entry : entries) choice->addItem(ToQString(" " + entry));
    return choice;
}

}  // namespace

// The order matters: the texts and names come before the tree settings and controls, which read
// them; the tree is configured before BuildControls hosts it; the controls exist before BuildRows
// and UpdateButtons touch type_ and the buttons.
DlgHistory::DlgHistory(IViewHost& host, QWidget* parent, KVRProject& report)
    : QDialog(parent), host_(host), watch_(&report), hint_(std::make_unique<ICHint>(this)) {
    setObjectName("DlgHistory");
    // Copied once: the export's base path, the row labels and the Compare and button rules use
    // them even after the report is gone.
    if (KVRProject* watched = Report()) {
        reportPath_ = watched->Props().GetString("path");
        reportTime_ = watched->Props().GetInt64("time", 0);
    }
    BuildTexts();
    ConfigureTree();
    BuildControls();
    BuildRows();
    UpdateButtons();
    hint_->Enable(true);
    // The report may go while the dialog is open (the program shuts down): the dialog then
    // closes, and nothing reads the report any more.
    QPointer<DlgHistory> self(this);
    watch_.OnGone([self] {
        // The close is queued on the dialog instead of run inside the callback; the pointer is
        // checked again when it runs, since the dialog may be destroyed by then.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (!self) return;
                // Report() no longer answers the report, so this disables every action button
                // before the dialog closes.
                self->UpdateButtons();
                self->reject();
            },
            Qt::QueuedConnection);
    });
}

DlgHistory::~DlgHistory() {
    // Both are cleared first, so neither the watch nor the tree calls into a dialog being
    // destroyed.
    watch_.OnGone(nullptr);
    tree_.SetOwner(nullptr);
}

KVRProject* DlgHistory::Report() const { return watch_.Report(); }

void DlgHistory::BuildTexts() {
    // Texts found in this section replace the built-in English strings passed throughout this
    // file.
    LoadSection("dialog.history", texts_);
    names_ = HistoryTexts::FromLanguage();
    setWindowTitle(ToQString(texts_.GetString("title", "Project History")));
}

void DlgHistory::BuildControls() {
    // A report already gone leaves an empty signature, and the heading is still built.
    const std::string signature = Report() ? Report()->Signature() : std::string();
    const std::string builtInHeading = "Parameters\n for '%s'";
    // The escaped breaks are turned into real ones before the report's signature is put in for %s.
    heading_ = new QLabel(ToQString(FormatLang(WithLineBreaks(texts_.GetString("header", builtInHeading)),
                                               builtInHeading, {signature})),
                          this);
    heading_->setFont(NamedFont("head"));
    // Plain text, so characters in the signature are never read as markup.
    heading_->setTextFormat(Qt::PlainText);
    heading_->setWordWrap(true);

    auto section = [this](const char* key, const char* builtIn) {
        auto* label = new QLabel(ToQString(texts_.GetString(key, builtIn)), this);
        label->setFont(NamedFont("font.2b"));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    // A button is at least 96 pixels wide, else its text's width plus 32: a text 100 pixels wide
    // gives a 132-pixel button.
    auto button = [this](int id, const char* key, const char* builtIn, const char* builtInHint) {
        auto* made = new ICButton(this);
        const QString text = ToQString(texts_.GetString(key, builtIn));
        made->Attach(id, 0, text);
        made->SetText(text);
        // The hint is the key's comment in the language section, with the built-in hint as
        // fallback.
        made->SetHint(ToQString(texts_.GetComment(key, builtInHint)));
        made->setFont(NamedFont("buttNorm"));
        made->setFixedSize(std::max(96, QFontMetrics(made->font()).horizontalAdvance(text) + 32), 28);
        made->setFocusPolicy(Qt::StrongFocus);
        return made;
    };

    auto* levelTitle = new QLabel(ToQString(texts_.GetString("level.title", "Saving Level ...")), this);
    levelTitle->setFont(NamedFont("font.2"));
    levelTitle->setTextFormat(Qt::PlainText);
    // A row of dots fills what the label's line leaves; it never widens the dialog.
    levelTitle->setMinimumWidth(1);
    levelTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    std::vector<std::string> levels = ParseList(texts_.GetString("level.menu", kLevelMenu));
    // A language menu with fewer than three entries is replaced whole, so every saving level has a
    // name.
    if (levels.size() < kLevels) levels = ParseList(kLevelMenu);
    level_ = MakeChoice(this, levels);
    // The stored level is clamped: a setting of 5 selects index 2, and 2 is also taken when
    // nothing is stored.
    level_->setCurrentIndex(std::clamp(GlobalSettings().GetInt("history.level", 2), 0, kLevels - 1));
    save_ = button(kSaveId, "button.save", "Save", "Save current report");

    compare_ = button(kCompareId, "button.compare", "Compare", "Compare with current report");
    typeLabel_ = new QLabel(ToQString(texts_.GetString("type.title", "Type")), this);
    typeLabel_->setFont(NamedFont("font.2"));
    type_ = MakeChoice(this, names_.typeNames);
    change_ = button(kChangeId, "button.type", "Change", "Change type of selected saving");
    delete_ = button(kDeleteId, "button.delete", "Delete", "Delete selected");
    close_ = button(kCloseId, "cancel", "Close", "");
    close_->SetHint(QString());

    connect(save_, &ICButton::clicked, this, &DlgHistory::Save);
    connect(compare_, &ICButton::clicked, this, &DlgHistory::Compare);
    connect(change_, &ICButton::clicked, this, &DlgHistory::ChangeType);
    connect(delete_, &ICButton::clicked, this, &DlgHistory::Delete);
    connect(close_, &ICButton::clicked, this, &QDialog::reject);
    // A new type choice can turn Change on or off: HistoryButtonStates allows it only while the
    // choice differs from the selected row's type.
    connect(type_, &QComboBox::currentIndexChanged, this, [this](int) { UpdateButtons(); });

    auto* saving = new QHBoxLayout;
    saving->addWidget(levelTitle, 1);
    saving->addWidget(level_);
    saving->addSpacing(8);
    saving->addWidget(save_);

    auto* actions = new QHBoxLayout;
    actions->addWidget(compare_);
    actions->addSpacing(16);
    actions->addWidget(typeLabel_);
    actions->addWidget(type_);
    actions->addWidget(change_);
    actions->addSpacing(16);
    actions->addWidget(delete_);
    actions->addStretch(1);
    actions->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(heading_);
    layout->addWidget(section("header.main", "Current report"));
    layout->addLayout(saving);
    layout->addSpacing(4);
    layout->addWidget(section("header.list", "List of saved snapshots"));
    // The tree's host is placed by the layout from here on.
    tree_.HostWindow(this, "history.tree", QRect(0, 0, 600, 260), this);
    // Without a host widget for the tree the dialog is laid out without a list.
    if (tree_.Host()) {
        tree_.Host()->setMinimumHeight(160);
        layout->addWidget(tree_.Host(), 1);
    }
    layout->addLayout(actions);
    resize(760, 480);
    setMinimumSize(520, 360);
}

void DlgHistory::ConfigureTree() {
    // Titles and hints a short language text lacks are taken from the built-in lists by position.
    const std::vector<std::string> titles = HistoryColumnTexts(texts_.GetString("list.fields", kListFields), kListFields);
    const std::vector<std::string> hints = HistoryColumnTexts(texts_.GetString("list.hints", kListHints), kListHints);
    DProps& settings = tree_.Settings();
    settings.PutLong("style", treestyle::kHeader | treestyle::kChildrenOnDemand | treestyle::kSizeBars |
                                  treestyle::kGridLines | treestyle::kControlBar | treestyle::kFlat);
    settings.Put("columns", JoinList(titles, ","));
    settings.Put("columns.hints", JoinList(hints, ","));
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("font.tree", "list.1");
    settings.Put("font.head", "buttNorm");
    settings.Put("color.border", ColourToHtml(LookupColour("panel.border")));
    // Measured with the same fonts set just above for the tree's rows and its header.
    settings.Put("columns.width", HistoryColumnWidths(titles, names_, FontTextMeasure(NamedFont("list.1")),
                                                      FontTextMeasure(NamedFont("buttNorm"))));
    tree_.SetTexts(texts_);
    tree_.SetSortImages("BAUP12", "BADN12");
}

void DlgHistory::BuildRows(const std::string& container, int index) {
    // Painting waits for the event loop anyway: the rows appear at once when this returns.
    rebuilding_ = true;
    // selected_ points into rows_, so it is cleared before the old rows are freed; rebuilding_
    // stops the tree's select calls during DeleteAll and insertion from setting it again.
    selected_ = nullptr;
    tree_.DeleteAll();
    rows_.clear();
    largestSize_ = 0;
    if (KVRProject* report = Report()) {
        BusySection busy(host_);
        KVRHistory& history = report->History();
        // The largest size scales every row's bar in SnapshotCells.
        largestSize_ = history.Props().GetInt64("size.max", 0);
        for (SnapshotRow& row : ReadSnapshotRows(history, reportTime_, names_))
            rows_.push_back(std::make_unique<SnapshotRow>(std::move(row)));
        // Each tree item carries a pointer to its row, which comes back in OnCommand as "data";
        // the rows are held by unique_ptr, so these pointers stay valid while rows_ grows.
        for (const auto& row : rows_) tree_.InsertItem(nullptr, row->label, row.get(), -1, false);
    }
    rebuilding_ = false;

    int chosen = -1;
    // A match by container wins over index; the last matching row is kept.
    for (std::size_t i = 0; i < rows_.size() && !container.empty(); ++i)
        if (rows_[i]->container == container) chosen = static_cast<int>(i);
    // Without a match the index is clamped into the rows: index 7 with 3 rows selects row 2. An
    // empty list selects nothing and leaves selected_ null.
    if (chosen < 0 && !rows_.empty()) chosen = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
    // Goes through the tree, whose select command now sets selected_, since rebuilding_ is false
    // again.
    if (chosen >= 0) SelectRow(chosen);
    UpdateButtons();
}

bool DlgHistory::SelectRow(int index) {
    // The tree's top-level items, so the index counts in the tree's order rather than rows_.
    const std::vector<DCTreeItem> items = tree_.ChildItems(nullptr);
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    return tree_.SelectItem(items[static_cast<std::size_t>(index)], true, true);
}

void DlgHistory::UpdateButtons() {
    const bool report = Report() != nullptr;
    // Delete and the type choice need a selection, Change a different type, Compare a snapshot not
    // of the report's own time; Save and the level need only the report.
    const HistoryButtons buttons = HistoryButtonStates(selected_, type_->currentIndex(), reportTime_);
    delete_->setEnabled(report && buttons.remove);
    typeLabel_->setEnabled(report && buttons.remove);
    type_->setEnabled(report && buttons.remove);
    change_->setEnabled(report && buttons.change);
    compare_->setEnabled(report && buttons.compare);
    save_->setEnabled(report);
    level_->setEnabled(report);
}

// The name is escaped for markup before it replaces ${name}, so a label cannot add formatting to
// the message.
void DlgHistory::Tell(const char* key, const char* builtIn, const std::string& name) {
    DProps variables;
    variables.Put("name", MarkupEscape(name));
    DProps message;
    message.Put("text", DParser(variables).ExpandVariables(texts_.GetString(key, builtIn)));
    message.Put("icon", "warning");
    host_.ShowMessage(this, message);
}

// --- The commands ---

void DlgHistory::Save() {
    KVRProject* report = Report();
    // A click while another command runs is ignored.
    if (!report || acting_) return;
    ActingSection acting(acting_);
    // Clamped like the setting, so the level passed to SaveReport is always 0, 1 or 2.
    const int level = std::clamp(level_->currentIndex(), 0, kLevels - 1);
    bool saved = false;
    {
        BusySection busy(host_);
        KVRHistory& history = report->History();
        // Waited for here, so that the report going away meanwhile is noticed before the
        // history is touched again.
        saved = history.SaveReport(SnapshotSource{report->Root(), &report->Props()}, kSnapshotPermanent, level, true);
        while (saved && watch_.Alive() && history.IsRunning()) DThread::Wait(10, 1);
    }
    // The wait may have outlived the report; it is looked up again, and nothing more is done once
    // it is gone.
    report = Report();
    if (!report) return;
    // The saved snapshot is the one of the report's own time at that level, now permanent.
    std::string container;
    {
        KVRHistory& history = report->History();
        DAutoLock guard(history.ListLock());
        for (int i = 0; i < history.Count(); ++i) {
            const DProps& props = history.At(i)->Props();
            // The new snapshot is matched by the report's time to the millisecond, the chosen
            // level and the permanent type; the last such entry's container is kept.
            if (SameSnapshotTime(props.GetInt64("time", 0), reportTime_) && props.GetInt("level", -1) == level &&
                props.GetInt("type", -1) == kSnapshotPermanent)
                container = props.GetString("file.bin");
        }
    }
    // A failed save, or one whose snapshot cannot be found, keeps the row chosen before.
    if (!saved || container.empty()) {
        Tell("save.failed", "The report could not be saved to the folder's history.");
        BuildRows(selected_ ? selected_->container : std::string());
        return;
    }
    // Posted only once the saved snapshot has been found in the history.
    host_.PostNotify(notify::kReportSaved, ReportGuidValue(report->Props().GetString("guid")));
    BuildRows(container);
}

void DlgHistory::Compare() {
    KVRProject* report = Report();
    // A snapshot of the report's own time is not compared, matching the disabled Compare button.
    if (!report || !selected_ || acting_ || SameSnapshotTime(selected_->time, reportTime_)) return;
    ActingSection acting(acting_);
    // Copied, since selected_ may point to another row once the compare dialog returns.
    const std::string container = selected_->container;
    CompareWithSnapshot(host_, this, *report, container);
    // The rows are read again only while the report exists, with the compared snapshot chosen.
    if (Report()) BuildRows(container);
}

void DlgHistory::ChangeType() {
    KVRProject* report = Report();
    if (!report || !selected_ || acting_) return;
    ActingSection acting(acting_);
    // A copy, because BuildRows at the end frees the row selected_ points to.
    const SnapshotRow chosen = *selected_;
    // Any choice other than permanent means temporary.
    const int type = type_->currentIndex() == kSnapshotPermanent ? kSnapshotPermanent : kSnapshotTemporary;
    KVRHistory& history = report->History();
    std::string container;
    bool changed = false;
    {
        DAutoLock guard(history.ListLock());
        // A snapshot no longer in the history leaves container empty, which is reported below as
        // missing.
        KVRSnapshot* snapshot = history.At(FindSnapshotIndex(history, chosen.container));
        if (snapshot) {
            changed = history.ChangeType(snapshot, type);
            // The container is read back from the snapshot after the change, under the same lock.
            container = snapshot->Props().GetString("file.bin");
        }
    }
    if (container.empty())
        Tell("snapshot.missing", "The snapshot ${name} is no longer in the folder's history.", chosen.label);
    else if (!changed)
        Tell("type.failed", "The type of the snapshot ${name} could not be changed.", chosen.label);
    // Selects the changed snapshot again, or its old container when it is gone.
    BuildRows(container.empty() ? chosen.container : container);
}

void DlgHistory::Delete() {
    if (!Report() || !selected_ || acting_) return;
    ActingSection acting(acting_);
    const SnapshotRow chosen = *selected_;
    // The selected row's position, used to choose a neighbour once the snapshot is deleted.
    int row = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].get() == selected_) row = static_cast<int>(i);

    DProps variables;
    variables.Put("name", MarkupEscape(chosen.label));
    DProps question;
    question.Put("text", DParser(variables).ExpandVariables(texts_.GetString(
                             "delete.confirm", "Delete the snapshot ${name}? Its file is removed for good.")));
    question.Put("icon", "question");
    question.Put("buttons", texts_.GetString("delete.buttons", "{ \"Cancel\", \"Delete\" }"));
    // Only the answer 1, the second button, goes on; any other answer stops here with nothing
    // changed.
    if (host_.ShowMessage(this, question) != 1) return;

    // The question may have been open for a while: find the snapshot again now.
    KVRProject* report = Report();
    // The report may have gone while the question was open.
    if (!report) return;
    KVRHistory& history = report->History();
    const int index = FindSnapshotIndex(history, chosen.container);
    if (index < 0) {
        Tell("snapshot.missing", "The snapshot ${name} is no longer in the folder's history.", chosen.label);
    } else {
        BusySection busy(host_);
        // A nonzero result is a failure, and the snapshot stays in the list.
        if (history.DeleteSnapshot(index, true) != 0)
            Tell("delete.failed", "The snapshot ${name} could not be deleted.", chosen.label);
    }
    // Deleting waits with the interface alive, so the report may be gone by now.
    if (!Report()) return;
    // A snapshot that could not be deleted stays chosen; otherwise its neighbour is.
    if (FindSnapshotIndex(history, chosen.container) >= 0)
        BuildRows(chosen.container);
    else
        BuildRows({}, RowAfterDelete(row, history.Count()));
}

// --- The tree's owner ---

std::intptr_t DlgHistory::OnCommand(std::string_view command, DProps* props) {
    // Each command needs props; commands not handled here answer 0.
    if (!props) return 0;
    // The pointer each item got from BuildRows; it may be null.
    const auto* row = static_cast<const SnapshotRow*>(props->GetPointer("data"));
    if (command == "item.display") {
        if (!row) return 0;
        props->Put("text", row->label);
        // Rows have no children.
        props->PutLong("children", 0);
        return 1;
    }
    if (command == "item.data") {
        // A null row gets dashes in every cell.
        SnapshotCells(row, largestSize_, names_, *props);
        return 1;
    }
    if (command == "select") {
        // Select calls during a rebuild are acknowledged but ignored.
        if (rebuilding_) return 1;
        selected_ = row;
        if (row) {
            // Signals are blocked so that setting the choice does not run UpdateButtons through
            // the index change as well; a type of 5 with two names selects index 1.
            const QSignalBlocker quiet(type_);
            type_->setCurrentIndex(std::clamp(row->type, 0, std::max(type_->count() - 1, 0)));
        }
        UpdateButtons();
        return 1;
    }
    if (command == "ctrl.save") {
        ExportList(*props);
        return 1;
    }
    return 0;
}

void DlgHistory::ExportList(const DProps& props) {
    if (!Report() || acting_) return;
    ActingSection acting(acting_);
    // Static, so the last chosen format is kept from one export to the next, even across dialogs.
    static ExportFormat lastFormat = ExportFormat::Html;
    ViewSaveRequest save;
    save.control = &tree_;
    save.lastFormat = &lastFormat;
    // The suggested file is named from the report's path with "_snapshots" added.
    save.basePath = reportPath_;
    save.suffix = "_snapshots";
    save.viewTexts = &texts_;
    save.dialogTitleKey = "tree.save";
    save.cursor = SaveCursor(props);
    save.title = FormatLang(texts_.GetString("save.title", "List of snapshots for %s"), "List of snapshots for %s",
                            {reportPath_});
    save.subtitle = "";
    save.htmlColumns = ",,";
    save.completion = SaveCompletion::Question;
    save.savedKey = "list.saved";
    save.savedDefault = "List has been saved to file %s";
    HostExportUi ui(host_, this, texts_.GetString("open.buttons", "{ \"No\", \"Yes\" }"));
    RunViewSave(save, ui.Ui());
}
