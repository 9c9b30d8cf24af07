/*
 * Builds the Options dialog. Its check boxes and load-mode combo write their settings the moment
 * they change. The history list is a DCList hosted in a ListFrame and filled by FillHistory from
 * ListAllHistories; it sends selections and hint requests back through OnCommand. The chosen
 * folder is held in chosen_ as a key, not a row number, and RowOf maps it back to a row after
 * every rebuild. RemoveHistory re-reads the disk, asks before permanent savings go, deletes
 * through DeleteHistoryFiles and sets updated_ when something was removed.
 */
#include "DlgOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "QELApp.h"
#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "engine/DFSPosix.h"
#include "history/HistoryFolders.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "ui/lists/DCList.h"

namespace {

constexpr int kButtonHeight = 28;
// The "drive.type" value for which FillHistory checks on disk whether the folder still exists.
constexpr int kFixedDrive = 3;

std::string Text(const char* key, const char* def) { return LangText("dialog.options", key, def); }

// The hint of a language entry (its comment), or def.
std::string Hint(const char* key, const char* def) {
    // Loads the whole section on each call to read the comment stored with the key; a key the
    // section lacks gives def.
    DProps texts;
    LoadSection("dialog.options", texts);
    return texts.Has(key) ? texts.GetComment(key, def) : def;
}

// A plain widget whose only child, the list's host window, always fills it.
class ListFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // HostWindow gets the frame's rect only when the list is built, so this keeps every widget
    // child matched to the frame after each resize.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child)) widget->setGeometry(rect());
    }
};

ICButton* MakeButton(QWidget* parent, const std::string& caption, const std::string& hint) {
    auto* button = new ICButton(parent);
    button->setFont(NamedFont("buttNorm"));
    button->SetText(ToQString(caption));
    button->SetHint(ToQString(hint));
    // Wide enough for the caption in any language.
    button->setFixedSize(std::max(100, button->sizeHint().width() + 24), kButtonHeight);
    return button;
}

QLabel* PlainLabel(const std::string& text, QWidget* parent, bool wrap = false) {
    auto* label = new QLabel(ToQString(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

}  // namespace

DlgOptions::DlgOptions(QWidget* owner, QELApp& app)
    : QDialog(owner), app_(app), list_(std::make_unique<DCList>()) {
    setObjectName("DlgOptions");
    setWindowTitle(ToQString(Text("title", "Options")));
    setFont(NamedFont("font.1"));
    DProps& settings = app_.Settings();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    autoSaving_ = new QCheckBox(ToQString(Text("hist.auto", "Enable automatic saving")), this);
    // A "history.type" of 0 means automatic saving is on. Toggling writes 0 or 1 at once, not when
    // the dialog closes.
    autoSaving_->setChecked(settings.GetInt("history.type", 0) == 0);
    SetWindowHint(autoSaving_, Hint("hist.auto", ""));
    connect(autoSaving_, &QCheckBox::toggled, this, [this](bool on) { app_.Settings().PutLong("history.type", on ? 0 : 1); });
    layout->addWidget(autoSaving_);
    QLabel* description = PlainLabel(Text("hist.auto.desc", ""), this, true);
    description->setFont(NamedFont("font.0"));
    layout->addWidget(description);

    QLabel* listTitle = PlainLabel(Text("hist.list.title", "History data for all folders"), this);
    listTitle->setFont(NamedFont("font.1b"));
    layout->addWidget(listTitle);
    listHost_ = new ListFrame(this);
    listHost_->setMinimumSize(520, 180);
    layout->addWidget(listHost_, 1);
    // This only sets up the columns. The rows come from FillHistory at the end of the constructor,
    // once the removal buttons it enables exist.
    BuildHistoryList(listHost_);

    auto* removal = new QHBoxLayout;
    removeAll_ = MakeButton(this, Text("hist.delete.all", "Remove all files") + "#BDEL24#", Hint("hist.delete.all", ""));
    removeTemporary_ = MakeButton(this, Text("hist.delete.tmp", "Remove temporary") + "#BDEL24#", Hint("hist.delete.tmp", ""));
    removal->addStretch();
    removal->addWidget(removeAll_);
    removal->addWidget(removeTemporary_);
    layout->addLayout(removal);
    // Both act on chosen_ as it is at the click: a folder key, so a list rebuilt in between still
    // names the same folder.
    connect(removeAll_, &ICButton::clicked, this, [this] { RemoveHistory(chosen_, true); });
    connect(removeTemporary_, &ICButton::clicked, this, [this] { RemoveHistory(chosen_, false); });

    previewPdf_ = new QCheckBox(ToQString(Text("preview.pdf", "Preview PDF files")), this);
    // The setting stores "hide", so the box is ticked only when the value is 0, and the default 1
    // leaves it unticked. Ticking writes 0, unticking 1.
    previewPdf_->setChecked(settings.GetInt("preview.hide.pdf", 1) == 0);
    connect(previewPdf_, &QCheckBox::toggled, this, [this](bool on) { app_.Settings().PutLong("preview.hide.pdf", on ? 0 : 1); });
    previewHtml_ = new QCheckBox(ToQString(Text("preview.html", "Preview HTML files")), this);
    // The default 2 also leaves the box unticked; unticking writes 1, never 2.
    previewHtml_->setChecked(settings.GetInt("preview.hide.htm", 2) == 0);
    connect(previewHtml_, &QCheckBox::toggled, this, [this](bool on) { app_.Settings().PutLong("preview.hide.htm", on ? 0 : 1); });
    layout->addWidget(previewPdf_);
    layout->addWidget(previewHtml_);

    auto* mode = new QHBoxLayout;
    mode->addWidget(PlainLabel(Text("exec.title", "Processor Load Mode"), this));
    loadMode_ = new QComboBox(this);
    for (const std::string& item : ParseList(Text("exec.menu", "{ \"Background mode\", \"Full load mode\" }")))
        loadMode_->addItem(ToQString(item));
    // Any stored value other than 0 selects the second item; for example 2, the value written for
    // that item, shows index 1.
    loadMode_->setCurrentIndex(settings.GetInt("exec.prior", 0) == 0 ? 0 : 1);
    loadModeComment_ = PlainLabel({}, this);
    loadModeComment_->setFont(NamedFont("font.0"));
    mode->addWidget(loadMode_);
    mode->addWidget(loadModeComment_, 1);
    layout->addLayout(mode);
    connect(loadMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        app_.Settings().PutLong("exec.prior", index == 1 ? 2 : 0);
        UpdateLoadModeComment();
    });
    // Called once by hand, because setCurrentIndex ran before the signal was connected.
    UpdateLoadModeComment();

    auto* bottom = new QHBoxLayout;
    close_ = MakeButton(this, Text("button.close", "Close"), {});
    bottom->addStretch();
    bottom->addWidget(close_);
    layout->addLayout(bottom);
    connect(close_, &ICButton::clicked, this, &QDialog::accept);

    // Runs last because it calls UpdateButtons, which uses both removal buttons; with chosen_
    // still empty, no row gets selected.
    FillHistory();
    resize(640, 520);
}

DlgOptions::~DlgOptions() {
    // The list's windows belong to this dialog's widgets.
    list_->Reset();
}

void DlgOptions::BuildHistoryList(QWidget* host) {
    // The list takes its style, font and columns from its own settings, so all of these are put
    // before HostWindow creates it.
    DProps& settings = list_->Settings();
    settings.PutLong("style", liststyle::kHeader | liststyle::kSingleSelection | liststyle::kFullWidthRows);
    settings.Put("font.list", "font.1");
    const QFontMetrics metrics(NamedFont("font.1"));
    const std::string titles = Text("hist.list.fields", "Path,Size,Files");
    // Sized to the wider of a sample size text and the translated title (field 1 of the comma
    // list), plus 24 pixels.
    const int sizeWidth = std::max(metrics.horizontalAdvance("88.8 MB"), metrics.horizontalAdvance(ToQString(GetField(titles, 1)))) + 24;
    const int filesWidth =
        std::max(metrics.horizontalAdvance("XXXXXXXXXXXX"), metrics.horizontalAdvance(ToQString(GetField(titles, 2)))) + 16;
    settings.Put("columns", titles);
    settings.Put("columns.hints", Text("hist.list.hints", "Folder name,Summary Size,Number of files"));
    settings.Put("columns.width", "1," + std::to_string(sizeWidth) + "px," + std::to_string(filesWidth) + "px");
    // This dialog is passed as the receiver of the list's "select" and "hint.info" commands, which
    // OnCommand handles.
    list_->HostWindow(host, "options.history", host->rect(), this);
}

void DlgOptions::FillHistory() {
    // Emptying the list may report an empty selection: the choice is kept apart.
    const std::string keep = chosen_;
    rows_.clear();
    list_->DeleteAllRows();
    // The list stays empty when no data folder is set.
    const std::string root = app_.DataFile("HISTORY");
    if (!app_.DataFolder().empty()) {
        const FolderOptions options{&app_.FolderOptions(), app_.FolderOptionsLoaded()};
        std::unique_ptr<DItem> histories = ListAllHistories(root, options);
        for (const DItem* item = histories ? histories->FirstChild() : nullptr; item; item = item->Next()) {
            Row row;
            const std::string signature = item->props.GetString("signature");
            // The key falls back to "path" when a history has no signature. RemoveHistory matches
            // items by the same rule.
            row.key = signature.empty() ? item->props.GetString("path") : signature;
            row.folder = item->props.GetString("name");
            if (row.folder.empty()) row.folder = item->props.GetString("path");
            row.size = item->props.GetInt64("size");
            row.savings = item->props.GetInt("numb", 0);
            row.temporary = item->props.GetInt("auto", 0);
            row.hint = signature;
            // Only folders with "drive.type" 3 are checked on disk. A PathType other than 2 turns
            // the hint into, for example, "not found (signature)".
            const bool gone = item->props.GetInt("drive.type", 0) == kFixedDrive && DFSPosix().PathType(row.folder) != 2;
            if (gone) row.hint = FormatLang("%s (%s)", "%s (%s)", {Text("hint.notfound", "not found"), signature});
            rows_.push_back(std::move(row));
        }
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const int index = static_cast<int>(i);
        // Rows are added only after rows_ is complete, so list row i is rows_[i], which OnCommand
        // and RowOf rely on.
        list_->AddRow(index, 0, row.folder);
        list_->AddRow(index, 1, FormatValue(valuekind::kSize, row.size));
        // The column reads savings / temporary, with "-" when there are no temporary savings: 5
        // and 2 give "5 / 2", 3 and 0 give "3 / -".
        list_->AddRow(index, 2, FormatLang("%ld / %s", "%ld / %s",
                                           {row.savings, row.temporary > 0 ? std::to_string(row.temporary) : std::string("-")}));
    }
    // The kept choice survives only if its key is still listed; otherwise chosen_ becomes empty
    // and no row is selected.
    const int row = RowOf(keep);
    chosen_ = row >= 0 ? keep : std::string();
    if (row >= 0) list_->SelectRow(row, true, false);
    UpdateButtons();
}

int DlgOptions::RowOf(const std::string& key) const {
    // An empty key never matches, not even a row whose key is empty, so an empty chosen_ always
    // means no choice.
    if (key.empty()) return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key) return static_cast<int>(i);
    return -1;
}

void DlgOptions::Choose(int row) {
    chosen_ = row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].key : std::string();
    if (row >= 0) list_->SelectRow(row, true, false);
    UpdateButtons();
}

void DlgOptions::UpdateButtons() {
    const int row = RowOf(chosen_);
    removeAll_->setEnabled(row >= 0);
    // RowOf is checked first, so rows_ is indexed only for a listed key. The temporary button also
    // needs at least one temporary saving.
    removeTemporary_->setEnabled(row >= 0 && rows_[static_cast<size_t>(row)].temporary > 0);
}

bool DlgOptions::RemoveHistory(const std::string& key, bool all) {
    // The list may be old: the folder is looked up again, by its key, in what is on disk now.
    FillHistory();
    const int row = RowOf(key);
    if (row < 0) return false;
    const Row target = rows_[static_cast<size_t>(row)];
    // For example, 5 savings with 2 temporary leave 3 permanent, so removing all asks first; with
    // 2 of 2 temporary, nothing is asked.
    const int permanent = target.savings - target.temporary;
    if (all && permanent > 0) {
        DProps variables;
        variables.Put("path", MarkupEscape(target.folder));
        variables.Put("count", std::to_string(target.savings));
        variables.Put("permanent", std::to_string(permanent));
        DProps question;
        question.Put("text", DParser(variables).ExpandVariables(Text(
                                 "hist.delete.confirm",
                                 "Remove all ${count} savings of ${path}? ${permanent} of them are permanent and cannot be restored.")));
        question.Put("icon", "warning");
        question.Put("buttons", Text("hist.delete.buttons", "{ \"Cancel\", \"Remove\" }"));
        // Only answer 1, the second button, goes on; any other answer removes nothing.
        if (app_.ShowMessage(this, question) != 1) return false;
    }
    // Removing temporary savings from a folder that has none stops here without a failure message.
    if (!all && target.temporary == 0) return false;

    const FolderOptions options{&app_.FolderOptions(), app_.FolderOptionsLoaded()};
    // Listed again to get the DItem that DeleteHistoryFiles works on, since rows_ holds only
    // copied values.
    std::unique_ptr<DItem> histories = ListAllHistories(app_.DataFile("HISTORY"), options);
    DItem* item = nullptr;
    for (DItem* child = histories ? histories->FirstChild() : nullptr; child; child = child->Next()) {
        const std::string signature = child->props.GetString("signature");
        if ((signature.empty() ? child->props.GetString("path") : signature) == key) item = child;
    }
    // A key no longer on disk counts as 0 removed and takes the failure path.
    const int removed = item ? DeleteHistoryFiles(item, all ? "delete.all" : "delete.auto", options) : 0;
    if (removed <= 0) {
        DProps variables;
        variables.Put("path", MarkupEscape(target.folder));
        DProps message;
        message.Put("text", DParser(variables).ExpandVariables(Text("hist.delete.failed", "The savings of ${path} could not be removed.")));
        message.Put("icon", "warning");
        app_.ShowMessage(this, message);
        return false;
    }
    // Once set, updated_ stays set for the dialog's life and is read by the caller through
    // Updated().
    updated_ = true;
    chosen_ = key;
    FillHistory();
    return true;
}

void DlgOptions::UpdateLoadModeComment() {
    const std::vector<std::string> comments =
        ParseList(Text("exec.comm", "{ \"Low processor usage\", \"High processor usage\" }"));
    // With no current item (-1), index 0 is used. A comment list shorter than the combo gives an
    // empty comment.
    const size_t index = static_cast<size_t>(std::max(0, loadMode_->currentIndex()));
    loadModeComment_->setText(index < comments.size() ? ToQString(comments[index]) : QString());
}

std::intptr_t DlgOptions::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    if (command == "select") {
        // A "select" without "index" clears the choice. Unlike Choose, this does not select a row,
        // because the list already did.
        const int row = props->Has("index") ? props->GetInt("index") : -1;
        chosen_ = row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].key : std::string();
        UpdateButtons();
        return 1;
    }
    if (command == "hint.info") {
        // Hands back the row's hint, the signature or its "not found" form; an index outside rows_
        // answers 0.
        const int row = props->GetInt("index", -1);
        if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
        props->Put("text", rows_[static_cast<size_t>(row)].hint);
        return 1;
    }
    return 0;
}
