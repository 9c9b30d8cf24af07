/*
 * Builds the search panel of the duplicates dialog. A hosted DCList of folders sits beside a grid
 * of buttons, with a bottom row holding the options, filter and preview buttons. Below them is a
 * collapsible grid of seven check boxes, each writing its kOptionKeys setting on every toggle.
 * Clicks either act here on the folder list and the shared recent list, or call the on* callbacks
 * the dialog sets. The constructor lays everything out, then applies texts, reads the options and
 * updates states in that order. UpdateStates runs after each change to the folder list or its
 * selection, including the "select" command.
 */
#include "views/dups/WinDUPCA.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "core/Language.h"
#include "core/Settings.h"
#include "ui/ICButton.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/dups/DupsControlHost.h"
#include "views/dups/DupsDialogState.h"

namespace {

// Control numbers of the area.
constexpr int kAdd = 1210;
constexpr int kRemove = 1211;
constexpr int kMore = 1212;
constexpr int kRecent = 1214;
constexpr int kBrowse = 1216;
constexpr int kSearch = 1007;
constexpr int kFilter = 1217;
constexpr int kPreview = 1218;

constexpr int kButtonHeight = 30;
// The folder list's fixed height: the list does not grow with the panel.
constexpr int kFolderListHeight = 96;

struct OptionText {
    const char* key;
    const char* def;
};
// Captions for the check boxes, index for index with kOptionKeys: five criteria, then two
// exclusions.
constexpr OptionText kOptionTexts[] = {
    {"mode1.1", "Size"},        {"mode1.2", "File extension"}, {"mode1.3", "Modification time"},
    {"mode1.4", "File name"},   {"mode1.5", "Content of the file"}, {"mode2.1", "Empty files"},
    {"mode2.2", "System folders"}};

bool IsFolder(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder; an empty path is
    // refused before the call.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithoutHash(std::string text) {
    // A button caption's "#" would start its image part.
    std::replace(text.begin(), text.end(), '#', ' ');
    return text;
}

}  // namespace

WinDUPCA::WinDUPCA(IViewHost& host, const dupsui::Texts& texts, DupsRecentList& recent, QWidget* parent)
    : ICPanel(parent, 0, nullptr, ICPanel::kBottomBorder),
      host_(host),
      texts_(texts),
      recent_(recent),
      folderArea_(new DupsControlHost(this)),
      heading_(new QLabel(this)),
      add_(MakeButton(kAdd, "BPLUS24")),
      remove_(MakeButton(kRemove, "BSTOP24")),
      browse_(MakeButton(kBrowse, "BBROW24")),
      recentButton_(MakeButton(kRecent, "BMRU24")),
      search_(MakeButton(kSearch, "BREDO24")),
      more_(MakeButton(kMore, "BMOVEUP24")),
      filter_(MakeButton(kFilter, "IFLT24")),
      filterText_(new QLabel(this)),
      preview_(MakeButton(kPreview, "")),
      options_(new QWidget(this)),
      criteriaHeading_(new QLabel(options_)),
      exclusionsHeading_(new QLabel(options_)) {
    // Fixed vertically, so the panel keeps its layout's height rather than stretching.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QLabel* label : {heading_, criteriaHeading_, exclusionsHeading_}) {
        label->setFont(NamedFont("font.2b"));
        // Plain text, so markup in a translated heading is shown as typed.
        label->setTextFormat(Qt::PlainText);
    }
    filterText_->setFont(NamedFont("font.1"));
    filterText_->setTextFormat(Qt::PlainText);
    search_->setFont(NamedFont("buttBold"));
    // The recent and filter buttons get no caption by default, so they are kept only a little
    // wider than they are high.
    recentButton_->setFixedWidth(kButtonHeight + 6);
    filter_->setFixedWidth(kButtonHeight + 6);

    DCList& list = folders_;
    dupsui::StyleControl(list);
    list.Settings().PutLong("style", liststyle::kHeader | liststyle::kSingleSelection | liststyle::kFullWidthRows);
    folderArea_->setFixedHeight(kFolderListHeight);

    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QCheckBox(options_);
        boxes_[i]->setFont(NamedFont("font.2"));
        const char* key = kOptionKeys[i];
        // Each box writes its setting as 1 or 0 at once. key points into the static kOptionKeys
        // array, so the captured pointer stays valid.
        connect(boxes_[i], &QCheckBox::toggled, this, [key](bool on) { GlobalSettings().PutLong(key, on ? 1 : 0); });
    }
    // Size is always compared.
    boxes_[0]->setEnabled(false);

    // An empty name makes AddFolder ask through the folder browser.
    connect(add_, &ICButton::clicked, this, [this] { AddFolder({}); });
    connect(remove_, &ICButton::clicked, this, [this] { RemoveSelectedFolder(); });
    connect(browse_, &ICButton::clicked, this, [this] { OpenSelectedFolder(); });
    connect(recentButton_, &ICButton::clicked, this, [this] { ShowRecentPopup(); });
    connect(search_, &ICButton::clicked, this, [this] {
        if (onSearch) onSearch();
    });
    connect(more_, &ICButton::clicked, this, [this] {
        // The panel toggles its own options section first and only then tells the dialog.
        SetOptionsExpanded(!expanded_);
        if (onOptionsToggled) onOptionsToggled();
    });
    connect(filter_, &ICButton::clicked, this, [this] {
        if (onFilter) onFilter();
    });
    connect(preview_, &ICButton::clicked, this, [this] {
        if (onPreviewToggled) onPreviewToggled();
    });

    // Folders with their buttons; the search button under them.
    auto* folderButtons = new QGridLayout;
    folderButtons->setSpacing(4);
    folderButtons->addWidget(add_, 0, 0);
    folderButtons->addWidget(remove_, 0, 1);
    folderButtons->addWidget(browse_, 1, 0);
    folderButtons->addWidget(recentButton_, 1, 1, Qt::AlignLeft);
    // The search button spans both columns of the third row.
    folderButtons->addWidget(search_, 2, 0, 1, 2);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderArea_, 1);
    folderRow->addLayout(folderButtons);

    auto* optionsLayout = new QGridLayout(options_);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->setHorizontalSpacing(14);
    optionsLayout->addWidget(criteriaHeading_, 0, 0);
    // Row 0 holds the criteria heading and boxes 0 to 4 in columns 1 to 5; row 1 holds the
    // exclusions heading and boxes 5 and 6. Stretching column 6 packs them all to the left.
    for (int i = 0; i < 5; ++i) optionsLayout->addWidget(boxes_[static_cast<std::size_t>(i)], 0, i + 1);
    optionsLayout->addWidget(exclusionsHeading_, 1, 0);
    optionsLayout->addWidget(boxes_[5], 1, 1);
    optionsLayout->addWidget(boxes_[6], 1, 2);
    optionsLayout->setColumnStretch(6, 1);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(more_);
    bottomRow->addSpacing(8);
    bottomRow->addWidget(filter_);
    bottomRow->addWidget(filterText_, 1);
    bottomRow->addWidget(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(5);
    layout->addWidget(heading_);
    layout->addLayout(folderRow);
    layout->addLayout(bottomRow);
    layout->addWidget(options_);

    // Texts come first because they also set up the folder list. Then the settings are read into
    // the boxes, and last come the enabled states, which depend on the list and on the recent
    // folders.
    ApplyTexts();
    ReadOptions();
    UpdateStates();
}

ICButton* WinDUPCA::MakeButton(int id, const char* image) {
    auto* button = new ICButton(this);
    button->Attach(id, 0, {});
    button->setFont(NamedFont("buttNorm"));
    button->setFixedHeight(kButtonHeight);
    button->setFocusPolicy(Qt::StrongFocus);
    // Remembered on the button so ApplyTexts can reload the bitmap at the widget's current pixel
    // ratio.
    button->setProperty("dups.image", image);
    return button;
}

void WinDUPCA::ApplyTexts() {
    heading_->setText(texts_.QText("head.1", "List of folders to scan"));
    criteriaHeading_->setText(texts_.QText("head.2", "Find files with the same:"));
    exclusionsHeading_->setText(texts_.QText("head.3", "Remove from search:"));
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(texts_.QText(kOptionTexts[i].key, kOptionTexts[i].def));

    // The minimum width is the caption's size hint plus 8, so a longer translation widens the
    // button.
    auto caption = [this](ICButton* button, const char* key, const char* def, const char* hintDef) {
        button->SetText(ToQString(WithoutHash(texts_.Text(key, def))));
        button->SetBitmap(dupsui::Image(button->property("dups.image").toString().toStdString(), devicePixelRatioF()));
        button->SetHint(texts_.Hint(key, hintDef));
        button->setMinimumWidth(button->sizeHint().width() + 8);
    };
    caption(add_, "butt.add", "Add Folder", "");
    caption(remove_, "butt.del", "Remove Folder", "");
    caption(browse_, "butt.browse", "Browse", "");
    caption(recentButton_, "butt.mru", "", "Add from MRU list");
    caption(search_, "butt.scan", "Start Search", "");
    // setFixedWidth overrides the minimum width that caption just raised, keeping the recent
    // button narrow.
    recentButton_->setFixedWidth(kButtonHeight + 6);
    // These three set their own texts and images from their current state, so reapplying texts
    // keeps that state.
    SetOptionsExpanded(expanded_);
    SetPreviewVisible(previewVisible_);
    SetFilter(filterTitle_);

    folders_.Settings().Put("columns", texts_.Text("list.scan", "Folder name"));
    folders_.SetTexts(texts_.Section());
    // Columns and texts go into the list's settings before the list is hosted in folderArea_.
    folders_.HostWindow(folderArea_, "dups.search.folders", folderArea_->rect(), this);
}

void WinDUPCA::ReadOptions() {
    const DProps& settings = GlobalSettings();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        QSignalBlocker quiet(boxes_[i]);
        // Defaults: boxes 0, 1, 2, 5 and 6 are on, and 3 and 4 (name, content) are off. The
        // blocker keeps this reading from writing the settings back.
        boxes_[i]->setChecked(LeadingInt64(settings.GetString(kOptionKeys[i], i < 3 || i > 4 ? "1" : "0")) != 0);
    }
    // This runs outside the blocker: if the stored size setting was 0, the toggle writes it back
    // as 1.
    boxes_[0]->setChecked(true);
}

void WinDUPCA::SetOptionsExpanded(bool expanded) {
    expanded_ = expanded;
    options_->setVisible(expanded);
    const char* key = expanded ? "butt.less" : "butt.more";
    // The text, image and hint keys all follow the new state; for example, expanded uses
    // "butt.less".
    more_->SetText(ToQString(WithoutHash(texts_.Text(key, expanded ? "Hide Options" : "Show Options"))));
    more_->SetBitmap(dupsui::Image(expanded ? "BMOVEUP24" : "BMOVEDN24", devicePixelRatioF()));
    more_->SetHint(texts_.Hint(key));
    more_->setMinimumWidth(more_->sizeHint().width() + 8);
}

void WinDUPCA::SetPreviewVisible(bool visible) {
    previewVisible_ = visible;
    const char* key = visible ? "preview.hide" : "preview.show";
    preview_->SetText(ToQString(WithoutHash(texts_.Text(key, visible ? "Hide preview window" : "Show preview window"))));
    // Twelve pixels of room here, against 8 for the other buttons.
    preview_->setMinimumWidth(preview_->sizeHint().width() + 12);
}

void WinDUPCA::SetFilter(const std::string& title) {
    filterTitle_ = title;
    filter_->SetBitmap(dupsui::Image("IFLT24", devicePixelRatioF()));
    // With no filter set the hint offers to set one; with a filter set it offers to clear it.
    filter_->SetHint(ToQString(title.empty() ? texts_.Text("icon.filter.on", "Set filter for files to be searched")
                                             : texts_.Text("icon.filter.off", "Clear filter")));
    // The title is shown after the global "Filter:" label; an empty title clears the label.
    filterText_->setText(title.empty() ? QString()
                                       : ToQString(LangText("globals", "filter.name", "Filter:") + " " + title));
}

void WinDUPCA::SetFilterAvailable(bool available) {
    filterAvailable_ = available;
    UpdateStates();
}

void WinDUPCA::UpdateStates() {
    // Remove and open need a selected row, search needs at least one folder, and the recent button
    // needs a recent folder that is not yet listed.
    const bool selected = folders_.FirstSelectedRow() >= 0;
    remove_->setEnabled(selected);
    browse_->setEnabled(selected);
    recentButton_->setEnabled(!recent_.Available().empty());
    search_->setEnabled(folders_.RowCount() > 0);
    // A filter that is already set keeps the button usable, so it can be cleared even when
    // filtering is not available.
    filter_->setEnabled(filterAvailable_ || !filterTitle_.empty());
}

void WinDUPCA::SetFolders(const std::vector<std::string>& folders) {
    folders_.DeleteAllRows();
    // Duplicates in the input are listed once: {"/a", "/b", "/a"} gives two rows. The recent list
    // is not touched here.
    for (const std::string& folder : folders)
        if (FolderRow(folder) < 0) folders_.AddRow(folders_.RowCount(), 0, folder);
    // The first row is selected so that remove and open have a target.
    if (folders_.RowCount() > 0) folders_.SelectRow(0, true, false);
    UpdateStates();
}

std::vector<std::string> WinDUPCA::Folders() const {
    std::vector<std::string> folders;
    for (int row = 0; row < folders_.RowCount(); ++row) folders.push_back(folders_.CellText(row, 0));
    return folders;
}

int WinDUPCA::FolderRow(const std::string& folder) const {
    for (int row = 0; row < folders_.RowCount(); ++row)
        if (folders_.CellText(row, 0) == folder) return row;
    return -1;
}

void WinDUPCA::AddFolder(const std::string& given) {
    const std::string folder = given.empty() ? BrowseForFolder() : given;
    if (folder.empty()) return;
    // Refused with a warning, the path escaped for the markup message; the list and the recent
    // folders stay as they were.
    if (!IsFolder(folder)) {
        DProps variables;
        variables.Put("path", MarkupEscape(folder));
        DProps message;
        message.Put("text", DParser(variables).ExpandVariables(
                                texts_.Text("folder.missing", "Folder ${path} does not exist.")));
        message.Put("icon", "warning");
        host_.ShowMessage(this, message);
        return;
    }
    // Add and then MarkOpen: the folder moves to the front of the recent list and is flagged as
    // listed, so the pop-up leaves it out.
    recent_.Add(folder);
    recent_.MarkOpen(folder, true);
    int row = FolderRow(folder);
    // A folder that is already listed keeps its row and is only selected.
    if (row < 0) row = folders_.AddRow(folders_.RowCount(), 0, folder);
    folders_.SelectRow(row, true, false);
    UpdateStates();
}

void WinDUPCA::RemoveSelectedFolder() {
    const int row = folders_.FirstSelectedRow();
    if (row < 0) return;
    // Unflagged before the row goes, so the recent pop-up offers the folder again.
    recent_.MarkOpen(folders_.CellText(row, 0), false);
    folders_.DeleteRow(row);
    // Example: with three rows, removing row 2 selects row 1; removing row 0 selects the former
    // row 1, which is now row 0.
    if (folders_.RowCount() > 0) folders_.SelectRow(std::min(row, folders_.RowCount() - 1), true, false);
    UpdateStates();
}

void WinDUPCA::OpenSelectedFolder() {
    const int row = folders_.FirstSelectedRow();
    if (row >= 0) OpenFolder(host_, this, folders_.CellText(row, 0));
}

void WinDUPCA::ShowRecentPopup() {
    const std::vector<std::string> available = recent_.Available();
    if (available.empty()) return;
    QMenu menu(this);
    // Ampersands are doubled so Qt shows them instead of taking them as shortcut markers.
    for (const std::string& folder : available) menu.addAction(ToQString(folder).replace('&', "&&"));
    const QAction* chosen = RunMenu(menu, recentButton_->mapToGlobal(QPoint(0, recentButton_->height())));
    if (!chosen) return;
    // Actions were added in the order of available, so an action's index is the folder's index;
    // the bounds check covers anything else.
    const int index = static_cast<int>(menu.actions().indexOf(const_cast<QAction*>(chosen)));
    if (index >= 0 && index < static_cast<int>(available.size())) AddFolder(available[static_cast<std::size_t>(index)]);
}

std::string WinDUPCA::BrowseForFolder() {
    QFileDialog dialog(this, texts_.QText("folder.browse", "Choose folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn,
                        texts_.QText("folder.browse.head", "Add folder to search list"));
    dialog.setFont(NamedFont("font.3"));
    // Starts in the folder last chosen in this panel, if there is one.
    if (!lastBrowsed_.empty()) dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(lastBrowsed_)));
    // Runs through the host's dialog runner; any result but Accepted counts as cancelled.
    if (host_.DialogRunner().Run(dialog) != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return {};
    // Names on disk are bytes: take them as the file system encodes them.
    const QByteArray path = QFile::encodeName(chosen.first());
    // Kept as the starting folder for the next browse.
    lastBrowsed_.assign(path.constData(), static_cast<std::size_t>(path.size()));
    return lastBrowsed_;
}

std::intptr_t WinDUPCA::OnCommand(std::string_view command, DProps* props) {
    (void)props;
    // Answers 1 when the command is handled: a selection change re-evaluates the button states.
    // Every other command returns 0.
    if (command == "select") {
        UpdateStates();
        return 1;
    }
    return 0;
}
