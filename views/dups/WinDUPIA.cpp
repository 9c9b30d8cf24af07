/*
 * Shows the files of one duplicate group in an owner-data list and answers the list's item, hint,
 * menu and save commands through OnCommand. The lookups go through rowFiles_, which maps each row
 * to a file index in the model. ShowGroup refills rowFiles_ and sets the selection. The buttons
 * and the context menu turn the chosen rows into file indices at once, and OpenFiles, OpenFolders
 * and DeleteFiles work only on those indices. DeleteFiles plans the deletion, warns when a group
 * would lose every copy, captures the files, lets ConfirmAndTrash check each one, then marks the
 * trashed files in the model and calls onFilesTrashed.
 */
#include "views/dups/WinDUPIA.h"

#include <QMenu>
#include <QResizeEvent>
#include <algorithm>

#include "core/Format.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "ui/ColourTable.h"
#include "ui/ICButton.h"
#include "ui/ICStatic.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/dups/DupsDeletion.h"
#include "views/dups/DupsResultModel.h"
#include "ui/export/ViewSave.h"
#include "views/common/HostExportUi.h"
#include "views/dups/DupsWaiting.h"

namespace {

// Height of the title row; Layout centres the 30-pixel buttons in it, so they sit (34 - 30) / 2 =
// 2 pixels from the top.
constexpr int kTop = 34;  // the title and button row
constexpr int kButton = 30;
// Gap to the right edge and between the buttons: checksums_ goes to x = width - 34, browse_ to
// width - 68, and the title gets width - 72.
constexpr int kMargin = 4;
// Text colour of the highlighted file's row, used only while that row is not selected.
constexpr Colour kHighlightText = MakeColour(0, 128, 0);
// Grey for files the model marks as trashed; OnCommand checks it before the highlight colour, so
// it wins.
constexpr Colour kTrashedText = MakeColour(0xA0, 0xA0, 0xA0);
// How many group names NameList is given to show in the every-copy warning.
constexpr std::size_t kNamesShown = 10;

// This save command's last format, for the life of the process.
ExportFormat g_filesFormat = ExportFormat::Html;

// Menu texts show "&" as it is.
QString MenuText(const std::string& text) { return ToQString(text).replace('&', "&&"); }

// Cuts the path at nameStart and drops one trailing '/' unless the folder is the root alone:
// "/a/b/x.txt" gives "/a/b", while "/x.txt" gives "/".
std::string FolderOf(const DupsFile& file) {
    std::string folder = file.path.substr(0, file.nameStart);
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Reads a file's content on a thread of its own while the window stays alive.
std::optional<ContentHash> HashOffInterfaceThread(const DupsHashInput& input) {
    // The lambda writes into hash by reference, so the value is read only after
    // RunOffInterfaceThread returns; it is the first result of a one-item batch.
    std::optional<ContentHash> hash;
    RunOffInterfaceThread([&] { hash = HashWholeFiles({input}).front(); });
    return hash;
}

}  // namespace

// Creates the child widgets first, then configures and hosts the list, and sets the button states
// last, so UpdateButtons sees group_ at -1 and disables both buttons.
WinDUPIA::WinDUPIA(IViewHost& host, const dupsui::Texts& texts, QWidget* parent)
    : QWidget(parent),
      host_(host),
      texts_(texts),
      listArea_(new QWidget(this)),
      title_(new ICStatic(this)),
      browse_(new ICButton(this)),
      checksums_(new ICButton(this)),
      hasher_(HashOffInterfaceThread) {
    title_->setFont(NamedFont("font.2b"));
    for (ICButton* button : {browse_, checksums_}) {
        button->setFixedSize(kButton, kButton);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    browse_->Attach(1, 0, {});
    checksums_->Attach(2, 0, {});
    // Opens the folder of the focused row, or of the first selected row when no row has focus; a
    // missing row maps to -1 through FileAt and nothing opens.
    connect(browse_, &ICButton::clicked, this, [this] {
        const int file = FileAt(list_.FocusedRow() >= 0 ? list_.FocusedRow() : list_.FirstSelectedRow());
        if (file >= 0) OpenFolders({file});
    });
    // Asks for checksums only for a shown group and only while none are running;
    // SetChecksumsRunning keeps the button state in step.
    connect(checksums_, &ICButton::clicked, this, [this] {
        if (group_ >= 0 && !checksumsRunning_ && onChecksumsRequested) onChecksumsRequested(group_);
    });
    Configure();
    list_.HostWindow(listArea_, "dups.files", QRect(), this);
    UpdateButtons();
}

// Describes the four columns through the list's settings: the path column gets 100 with no unit,
// and size, time and checksum get pixel widths measured from sample texts; the buttons get images
// at the widget's device pixel ratio.
void WinDUPIA::Configure() {
    DProps& settings = list_.Settings();
    dupsui::StyleControl(list_);
    settings.PutLong("style", liststyle::kHeader | liststyle::kOwnerData | liststyle::kGridLines |
                                  liststyle::kFullWidthRows | liststyle::kControlBar);
    settings.Put("columns", texts_.Text("dups.fields", "File,Size,Time,CRC32"));
    settings.Put("columns.hints", texts_.Text("dups.hints", ""));
    settings.Put("columns.width", "100," + std::to_string(dupsui::SampleWidth("888.8 MB")) + "px," +
                                      std::to_string(dupsui::SampleWidth("88/88/88 88:88")) + "px," +
                                      std::to_string(dupsui::SampleWidth("DDDDDDDD")) + "px");
    list_.SetTexts(texts_.Section());

    browse_->SetBitmap(dupsui::Image("IBRO24", devicePixelRatioF()));
    browse_->SetHint(ToQString(texts_.Text("icon.browse", "Open folder with selected file")));
    checksums_->SetBitmap(dupsui::Image("IHASH24", devicePixelRatioF()));
    checksums_->SetHint(ToQString(texts_.Text("icon.hash", "Calculate hash code for content")));
}

void WinDUPIA::SetTitle(const std::string& title) {
    // The caption's "#" would start its image part.
    std::string text = title;
    std::replace(text.begin(), text.end(), '#', ' ');
    title_->SetText(ToQString(text));
}

void WinDUPIA::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void WinDUPIA::Layout() {
    const int buttonTop = (kTop - kButton) / 2;
    checksums_->move(width() - kMargin - kButton, buttonTop);
    browse_->move(width() - 2 * (kMargin + kButton), buttonTop);
    // The title takes the room left of the browse button, clamped to zero when the window is very
    // narrow.
    title_->setGeometry(0, 0, std::max(0, browse_->x() - kMargin), kTop);
    listArea_->setGeometry(0, kTop, width(), std::max(0, height() - kTop));
    // The list's host window is sized only once it exists.
    if (list_.Host()) list_.Host()->setGeometry(listArea_->rect());
}

// Changing the model drops the open menu's commands, whose file indices belong to the old model,
// and shows no group.
void WinDUPIA::SetModel(DupsResultModel* model) {
    model_ = model;
    menu_.clear();
    ShowGroup(-1);
}

// An out-of-range group, or any group without a model, becomes -1. Showing the same group again
// keeps its rows and selection and only moves the highlight. A new group resets the row count to
// zero first, then selects the highlighted file's row or, failing that, row 0.
void WinDUPIA::ShowGroup(int group, int highlight) {
    if (!model_ || group < 0 || group >= model_->GroupCount()) group = -1;
    const bool sameGroup = group == group_ && group >= 0;
    group_ = group;
    highlight_ = -1;
    if (!sameGroup) {
        rowFiles_ = group >= 0 ? model_->Group(group).files : std::vector<int>{};
        list_.SetRowCount(0);
        list_.SetRowCount(static_cast<int>(rowFiles_.size()));
    }
    // A highlight is kept only if the file is in the group; when it is not found on the same
    // group, highlight_ stays -1 and the selection is left as it was.
    for (std::size_t row = 0; row < rowFiles_.size(); ++row) {
        if (rowFiles_[row] != highlight) continue;
        highlight_ = highlight;
        list_.ClearSelection();
        list_.SelectRow(static_cast<int>(row), true, true);
    }
    if (highlight_ < 0 && !sameGroup && !rowFiles_.empty()) list_.SelectRow(0, true, true);
    Refresh();
}

int WinDUPIA::FileAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rowFiles_.size())) return -1;
    return rowFiles_[static_cast<std::size_t>(row)];
}

std::vector<int> WinDUPIA::SelectedFiles() const {
    std::vector<int> files;
    for (int row : list_.SelectedRows())
        if (const int file = FileAt(row); file >= 0) files.push_back(file);
    return files;
}

void WinDUPIA::SetChecksumsRunning(bool running) {
    checksumsRunning_ = running;
    UpdateButtons();
}

void WinDUPIA::UpdateButtons() {
    checksums_->setEnabled(group_ >= 0 && !checksumsRunning_);
    browse_->setEnabled(group_ >= 0);
}

void WinDUPIA::Refresh() {
    UpdateButtons();
    list_.Redraw();
    list_.UpdateBar();
}

// Fills cells "0" to "3" for a file; with no checksum yet the cell shows "-", otherwise eight
// upper-case hex digits, e.g. 0x1A2B gives "00001A2B".
void WinDUPIA::CellTexts(int file, DProps& props) const {
    const DupsFile& record = model_->File(file);
    props.Put("0", record.path);
    props.Put("1", dupsui::SizeText(static_cast<std::int64_t>(record.size)));
    props.Put("2", dupsui::TimeText(record.modified));
    std::string checksum = "-";
    if (const std::optional<std::uint32_t> value = record.Checksum()) FormatText(checksum, "%08X", *value);
    props.Put("3", checksum);
}

// Nothing is answered before a model is set. Each command returns 1 when handled and 0 when the
// row has no file or the command is not known.
std::intptr_t WinDUPIA::OnCommand(std::string_view command, DProps* props) {
    if (!props || !model_) return 0;
    const int row = props->GetInt("index", -1);
    const int file = FileAt(row);
    if (command == "item.display" || command == "item.data") {
        if (file < 0) return 0;
        DProps cells;
        CellTexts(file, cells);
        // item.data takes all cells, item.display only the cell named by "column", e.g. column 2
        // gives the time text.
        if (command == "item.data") props->CopyFrom(&cells);
        else props->Put("text", cells.GetString(std::to_string(props->GetInt("column", 0))));
        return 1;
    }
    if (command == "item.state") {
        if (file < 0) return 0;
        // A file in the trash stays greyed, selected or not.
        const bool selected = props->GetInt("selected", 0) != 0;
        if (model_->File(file).trashed) props->Put("color.text", ColourToHtml(kTrashedText));
        else if (file == highlight_ && !selected) props->Put("color.text", ColourToHtml(kHighlightText));
        return 1;
    }
    if (command == "select") {
        if (file >= 0 && onFileSelected) onFileSelected(file);
        return 1;
    }
    // Opens the row's file; OpenFiles skips it if it is trashed.
    if (command == "action") {
        if (file >= 0) OpenFiles({file});
        return 1;
    }
    if (command == "hint.info") {
        if (file < 0) return 0;
        const DupsFile& record = model_->File(file);
        std::string text = record.path;
        if (record.trashed) text += "\n" + texts_.Text("file.trashed", "Moved to the Trash");
        props->Put("text", text);
        return 1;
    }
    // The menu is built and run in two separate commands; menu_ carries each id's action and files
    // from one to the other.
    if (command == "context.menu.get") {
        BuildMenu(*props);
        return 1;
    }
    if (command == "context.menu.process") {
        RunMenuCommand(props->GetInt("menuID", 0));
        return 1;
    }
    if (command == "ctrl.save") {
        Save(*props);
        return 1;
    }
    return 0;
}

// Keeps the files the model does not mark as trashed, in their given order.
std::vector<int> WinDUPIA::Present(const std::vector<int>& files) const {
    std::vector<int> present;
    for (int file : files)
        if (!model_->File(file).trashed) present.push_back(file);
    return present;
}

// Builds the menu for the clicked row and records, per menu id, the action and its files.
// Single-file entries act on the clicked file. The "many" entries act on the selected files that
// are not trashed, and appear only when there are more than one. A trashed clicked file gets no
// Open or Delete entry, and with a single selection the menu then ends after the folder entries.
void WinDUPIA::BuildMenu(DProps& props) {
    menu_.clear();
    const int file = FileAt(props.GetInt("index", -1));
    if (file < 0) return;
    // The files are taken now: what the menu acts on does not move with the rows.
    std::vector<int> selected = Present(SelectedFiles());
    const DupsFile& record = model_->File(file);
    const std::string name(record.Name());
    const bool several = selected.size() > 1;

    auto add = [&](Action action, const std::string& text, std::vector<int> files) {
        const int id = AddMenuCommand(props, MenuText(text));
        // An id of zero or less is not recorded, so RunMenuCommand ignores it.
        if (id > 0) menu_[id] = {action, std::move(files)};
    };
    if (!record.trashed) add(Action::Open, texts_.Text("menu.file.open", "Open file") + " \"" + name + "\"", {file});
    if (several) {
        add(Action::OpenMany,
            texts_.Text("menu.file.opens", "Open selected files") + " (" + std::to_string(selected.size()) + ")",
            selected);
    }
    AddMenuSeparator(props);
    add(Action::Folder, texts_.Text("menu.folder", "Open folder") + " " + FolderOf(record), {file});
    // Counts distinct folders for the label only: files in /a, /a and /b give "(2)". The entry
    // still passes every file, and OpenFolders drops the repeats.
    std::vector<std::string> folders;
    for (int chosen : selected) folders.push_back(FolderOf(model_->File(chosen)));
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    if (several) {
        add(Action::Folders,
            texts_.Text("menu.folders", "Open selected folders") + " (" + std::to_string(folders.size()) + ")",
            selected);
    }
    if (record.trashed && !several) return;
    AddMenuSeparator(props);
    if (!record.trashed) add(Action::Delete, texts_.Text("menu.file.del", "Delete file") + " \"" + name + "\"", {file});
    if (several) {
        add(Action::DeleteMany,
            texts_.Text("menu.file.dels", "Delete selected files") + " (" + std::to_string(selected.size()) + ")",
            selected);
    }
}

// Copies the action and files out before clearing menu_, so they outlive the erased entry; after
// that, a stale id finds nothing.
void WinDUPIA::RunMenuCommand(int id) {
    auto found = menu_.find(id);
    if (found == menu_.end()) return;
    const auto [action, files] = found->second;
    menu_.clear();
    switch (action) {
        case Action::Open:
        case Action::OpenMany: OpenFiles(files); break;
        case Action::Folder:
        case Action::Folders: OpenFolders(files); break;
        case Action::Delete:
        case Action::DeleteMany: DeleteFiles(files); break;
    }
}

// Files trashed after the menu opened are filtered out here, so only paths still present reach
// ::OpenFiles.
void WinDUPIA::OpenFiles(const std::vector<int>& files) {
    if (!model_) return;
    std::vector<std::string> paths;
    for (int file : Present(files)) paths.push_back(model_->File(file).path);
    ::OpenFiles(host_, this, paths);
}

void WinDUPIA::OpenFolders(const std::vector<int>& files) {
    if (!model_) return;
    std::vector<std::string> folders;
    // Repeated folders are kept once, in first-seen order.
    for (int file : files) {
        std::string folder = FolderOf(model_->File(file));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    // Many folders at once ask first, as many files do.
    if (folders.size() == 1) OpenFolder(host_, this, folders.front());
    else ::OpenFiles(host_, this, folders);
}

// Works in order: plan, capture, an optional every-copy question, then ConfirmAndTrash with a
// per-file check, then marking. Returning at any step before ConfirmAndTrash leaves the model
// untouched, and an empty plan asks nothing.
void WinDUPIA::DeleteFiles(const std::vector<int>& files) {
    if (!model_) return;
    const DupsDeletionPlan plan = PlanDeletion(*model_, files);
    if (plan.files.empty()) return;
    std::vector<std::string> paths;
    for (int file : plan.files) paths.push_back(model_->File(file).path);
    // Captured before any question: the files must still be so when they go.
    TrashRequest request;
    request.files = CaptureFiles(paths);

    // With any group losing every copy, the user must pick button 1 to go on, and the request then
    // carries an extra warning text.
    const bool everyCopy = !plan.groupsLosingEveryCopy.empty();
    if (everyCopy) {
        std::vector<std::string> names;
        for (int group : plan.groupsLosingEveryCopy) names.push_back(model_->Group(group).name);
        DProps variables;
        variables.Put("count", std::to_string(plan.groupsLosingEveryCopy.size()));
        std::string list = NameList(names, kNamesShown, LangText("messages", "files.more", "... and ${count} more"));
        std::string text = DParser(variables).ExpandVariables(texts_.Text(
            "del.every.copy", "Every remaining copy of ${count} group(s) is chosen. No copy of these files will be left:"));
        text = MarkupEscape(text) + "<br/>";
        // Newlines in the escaped name list become line breaks, e.g. "a\nb" becomes "a<br/>b".
        for (char c : MarkupEscape(list)) text += c == '\n' ? std::string("<br/>") : std::string(1, c);
        DProps question;
        question.Put("text", text);
        question.Put("icon", "warning");
        question.Put("buttons", texts_.Text("del.every.buttons", "{ \"Cancel\", \"Delete every copy\" }"));
        if (host_.ShowMessage(this, question) != 1) return;
        request.warning = MarkupEscape(texts_.Text("del.every.warning", "No copy of these files will be left."));
    }

    // check lives in this stack frame and the request's lambda refers to it, so it is used only
    // within ConfirmAndTrash; everyCopy is handed to the check as well.
    DupsDeletionCheck check(*model_, plan, everyCopy, hasher_);
    request.check = [&check](const CapturedFile& file) { return check.Check(file.path); };
    const TrashOutcome outcome = ConfirmAndTrash(host_, this, request);
    // Only plan files whose paths ConfirmAndTrash reports as trashed are marked; the rest of the
    // plan stays as it was.
    if (outcome.trashed.empty()) return;
    for (int file : plan.files)
        if (std::find(outcome.trashed.begin(), outcome.trashed.end(), model_->File(file).path) != outcome.trashed.end())
            model_->MarkTrashed(file);
    Refresh();
    if (onFilesTrashed) onFilesTrashed();
}

// Saves the file list through RunViewSave with the current title text and the process-wide last
// format, offering selected or all rows. Nothing happens without a save UI or a model.
void WinDUPIA::Save(const DProps& request) {
    if (!saveUi_ || !model_) return;
    ViewSaveRequest save;
    save.control = &list_;
    save.lastFormat = &g_filesFormat;
    save.nameWithoutBase = "dup_files";
    save.viewTexts = &texts_.Section();
    save.dialogTitleKey = "list.save";
    save.offerSelectionMenu = true;
    save.menuDefault = "List of selected items,List of all items";
    save.selectedCount = static_cast<int>(list_.SelectedCount());
    save.cursor = SaveCursor(request);
    save.title = ToUtf8(title_->Text());
    save.rowClasses = true;
    save.completion = SaveCompletion::Question;
    save.savedKey = "list.saved";
    save.savedDefault = "List saved to file %s";
    RunViewSave(save, saveUi_->Ui());
}
