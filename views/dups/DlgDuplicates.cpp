/*
 * Runs the duplicates dialog: the constructor reads the saved layout and history, builds the
 * panes, wires their callbacks and then restores the stored window placement. Search gives the
 * folders and an optional statistics filter to the engine, waits for its thread while events keep
 * being handled and, on a normal end, builds a new result model off the interface thread before
 * handing it to every view. Checksums run on a separate job tagged with the result generation, so
 * a result that arrives after a newer search is dropped. Placement is written on each move, resize
 * and state change once the constructor has ended; layout and history are written once, on close
 * or destruction.
 */
#include "views/dups/DlgDuplicates.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "core/Language.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "model/DItem.h"
#include "stats/KVRStats.h"
#include "ui/DCText.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/UiResources.h"
#include "ui/dialogs/DlgProgress.h"
#include "ui/lists/DCListData.h"
#include "views/ViewHost.h"
#include "views/dups/DupsResultModel.h"
#include "views/common/HostExportUi.h"
#include "views/dups/DupsWaiting.h"
#include "views/dups/WinDUPAreas.h"
#include "views/dups/WinDUPCA.h"
#include "views/dups/WinDUPIA.h"
#include "views/dups/WinDUPListDups.h"
#include "views/dups/WinDUPTreeDirs.h"
#include "views/stats/FiltersDialog.h"

namespace {

constexpr int kMinimumWidth = 860;
constexpr int kMinimumHeight = 620;
constexpr double kWorkShare = 0.6;   // work area against the information window
constexpr double kViewShare = 0.62;  // view area against the preview

// Splits on '|' and drops each piece that trims to empty, keeping the others untrimmed. The loop
// runs while start <= size so the piece after the last '|' is read; find gives npos there, clamped
// to size. Example: "a||b|" yields "a", "", "b", "" and returns {"a", "b"}; an empty path returns
// an empty list.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('|', start), path.size());
        std::string folder = path.substr(start, end - start);
        if (!TrimSettingText(folder).empty()) folders.push_back(std::move(folder));
        start = end + 1;
    }
    return folders;
}

}  // namespace

// stats_ and root_ are raw pointers taken from the inputs; stats_ may be null, which turns the
// file filter off.
DlgDuplicates::DlgDuplicates(IViewHost& host, QWidget* parent, const DProps& inputs)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      host_(host),
      inputs_(inputs),
      stats_(static_cast<KVRStats*>(inputs.GetPointer("project.stats"))),
      root_(static_cast<DItem*>(inputs.GetPointer("project.item"))),
      saveUi_(std::make_unique<HostExportUi>(host, this, LangText("dialog.dups", "saved.open.buttons", "{ \"No\", \"Yes\" }"))),
      hint_(std::make_unique<ICHint>(this)) {
    setObjectName("DlgDuplicates");
    setWindowTitle(ToQString(inputs_.GetString("title", texts_.Text("title", "Duplicate Files"))));
    setSizeGripEnabled(true);
    hint_->Enable(true);

    // The saved layout is parsed now but applied only after BuildWindow has created the controls
    // and views.
    const DupsDialogLayout layout = DupsDialogLayout::Parse(AppSettingsStore().ReadSetting(dupsstore::kSettings));
    recent_.Load(AppSettingsStore().ReadSetting(dupsstore::kHistory));
    BuildWindow();
    Connect();

    std::vector<std::string> folders = SplitPath(inputs_.GetString("path"));
    // "folder" is put first and is not split, so a name holding '|' stays whole.
    if (inputs_.Has("folder")) folders.insert(folders.begin(), inputs_.GetString("folder"));
    controls_->SetFolders(folders);
    for (const std::string& folder : controls_->Folders()) recent_.MarkOpen(folder, true);
    controls_->SetFilterAvailable(stats_ != nullptr);
    controls_->SetOptionsExpanded(layout.optionsExpanded);
    controls_->UpdateStates();
    views_->ShowTab(layout.tab);
    SetPreviewVisible(layout.previewVisible);

    // The minimum width is the larger of 860 and the controls' size hint; the first size is at
    // least 1000 by 720 and is then replaced by a stored placement that lies on a screen.
    setMinimumSize(std::max(kMinimumWidth, controls_->minimumSizeHint().width()), kMinimumHeight);
    resize(std::max(minimumWidth(), 1000), std::max(minimumHeight(), 720));
    RestorePlacement();
    // Until this flag is set WritePlacement does nothing, so the sizing and geometry set above
    // cannot overwrite the stored placement.
    placementReady_ = true;
}

DlgDuplicates::~DlgDuplicates() {
    // SaveState does nothing here if done already ran.
    SaveState();
    // The checksum job is cancelled and its busy state ended before the engine thread is stopped
    // and waited for.
    checksums_.Cancel();
    EndChecksumWait();
    engine_.StopAndWait();
    // The views let go of the results before they go.
    groups_->SetRows(nullptr, nullptr);
    folders_->SetModel(nullptr);
    files_->SetModel(nullptr);
}

void DlgDuplicates::BuildWindow() {
    controls_ = new WinDUPCA(host_, texts_, recent_, this);
    groups_ = new WinDUPListDups(texts_, this);
    folders_ = new WinDUPTreeDirs(texts_, this);
    // work_ has no parent yet; it is placed in vertical_ below.
    work_ = new DupsSplitter(Qt::Horizontal, kViewShare, 0.1, 0.9, nullptr);
    vertical_ = new DupsSplitter(Qt::Vertical, kWorkShare, 0.2, 0.8, this);
    views_ = new WinDUPVA(texts_, groups_, folders_, work_);
    details_ = new WinDUPDA(work_);
    work_->addWidget(views_);
    work_->addWidget(details_);
    files_ = new WinDUPIA(host_, texts_, vertical_);
    vertical_->addWidget(work_);
    vertical_->addWidget(files_);
    // All three lists share the one save interface owned by the dialog.
    groups_->SetSaveUi(saveUi_.get());
    folders_->SetSaveUi(saveUi_.get());
    files_->SetSaveUi(saveUi_.get());

    DProps noteProps;
    noteProps.Put("name", "dups.note");
    noteProps.Put("font.normal", "text.1");
    noteProps.Put("font.bold", "text.1b");
    noteProps.Put("color", ColourToHtml(FromQColor(NamedColour("window.comment"))));
    noteProps.Put("color.back", ColourToHtml(FromQColor(palette().color(QPalette::Window))));
    note_ = new DCText(this, nullptr, &noteProps);
    note_->SetMarkup(texts_.Text("text.note1", "Press <b>Ctrl</b> to show menu for multiple items"), false);
    close_ = new ICButton(this);
    close_->Attach(2, 0, {});
    close_->SetText(texts_.QText("cancel", "Close"));
    close_->setFont(NamedFont("buttNorm"));
    close_->setFixedSize(110, 30);
    close_->setFocusPolicy(Qt::StrongFocus);
    // Close rejects, which goes through the overridden done, so state is saved and a running
    // search is broken.
    connect(close_, &ICButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->addWidget(note_, 1, Qt::AlignVCenter);
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(controls_);
    layout->addWidget(vertical_, 1);
    layout->addLayout(bottom);
}

void DlgDuplicates::Connect() {
    controls_->onSearch = [this] { Search(); };
    controls_->onFilter = [this] { ChooseFilter(); };
    controls_->onPreviewToggled = [this] { SetPreviewVisible(!previewVisible_); };
    groups_->onGroupSelected = [this](int group) { ShowGroup(group); };
    // A file chosen in the folder tree shows its group with that file highlighted.
    folders_->onFileSelected = [this](int file) {
        if (model_) ShowGroup(model_->File(file).group, file);
    };
    files_->onFileSelected = [this](int file) {
        // A trashed file clears the preview instead of showing its path.
        if (model_) details_->ShowFile(model_->File(file).trashed ? std::string() : model_->File(file).path);
    };
    files_->onChecksumsRequested = [this](int group) { ComputeChecksums(group); };
    files_->onFilesTrashed = [this] {
        groups_->Refresh();
        folders_->Refresh();
        // The preview lets go of a file that went to the trash.
        for (const DupsFile& file : model_->Files())
            if (file.trashed && file.path == details_->ShownFile()) details_->ShowFile({});
    };
    checksums_.onFinished = [this](const DupsChecksumJob::Result& result) { OnChecksums(result); };
}

// --- The search ---

bool DlgDuplicates::Search() {
    const std::vector<std::string> folders = controls_->Folders();
    // Refused while a search runs or when no folder is listed.
    if (searching_ || folders.empty()) return false;
    // The disk is the search's now; checksums of the results on show can be asked again.
    checksums_.Cancel();
    EndChecksumWait();

    engine_.SetSearchFolders(folders);
    engine_.State().Put("recursive", "1");
    // The statistics pointer is passed only when a filter key is chosen; otherwise the engine gets
    // null and an empty id.
    engine_.State().PutPointer("filter", filterKey_.empty() ? nullptr : stats_);
    engine_.State().Put("filter.id", filterKey_);

    DlgProgress progress;
    progress.SetValue("title", LangText("messages", "job.files", "Building file list..."));
    progress.SetValue("modal", "1");
    progress.SetValue(progress::kMarquee, "30");
    progress.SetValue(progress::kStatus1, LangText("messages", "msg.processing", "Processing..."));
    // The engine receives the display as a command receiver.
    engine_.State().PutPointer("progress", static_cast<DPropsCommand*>(&progress));
    searching_ = true;
    // Closing the progress display gives the window back: the folders and options still
    // wait for the search to end.
    controls_->setEnabled(false);
    progress.StartProgress(this, &engine_);
    // If the thread cannot start, every step taken above is undone: the flag, the controls, the
    // progress pointer and the display.
    if (!engine_.Start()) {
        searching_ = false;
        controls_->setEnabled(true);
        engine_.State().PutPointer("progress", nullptr);
        progress.HideProgress();
        AppLog().Message("Duplicate search: the search thread could not start", "WRN >> ");
        return false;
    }
    AppLog().Message("Duplicate search started in " + JoinList(folders, ", "));
    if (onSearchStarted) onSearchStarted(progress);
    // Events keep being handled until the engine thread stops, so the progress display stays live
    // and can cancel.
    WaitWhileHandlingEvents([this] { return !engine_.IsRunning(); }, true);
    engine_.ReleaseFinishedThread();
    engine_.State().PutPointer("progress", nullptr);
    // Only a result of 1 counts as a normal end; any other value takes the cancelled path and
    // keeps the old results.
    const bool completed = engine_.Result() == 1;

    if (completed) {
        // Copied off the interface thread: a search can find a hundred thousand groups.
        std::unique_ptr<DupsResultModel> model;
        std::unique_ptr<DCListData> store;
        // The lambda captures by reference, so model and store are filled here before they are
        // moved into ShowResults.
        RunOffInterfaceThread([&] {
            model = DupsResultModel::FromEngine(engine_);
            store = groups_->MakeStore(*model);
        });
        progress.HideProgress();
        ShowResults(std::move(model), std::move(store));
    } else {
        progress.HideProgress();
        AppLog().Message("Duplicate search cancelled");
    }
    // The controls are enabled again before the completion message is shown.
    searching_ = false;
    controls_->setEnabled(true);
    if (completed) ShowCompletionReport();
    return completed;
}

void DlgDuplicates::ShowResults(std::unique_ptr<DupsResultModel> model, std::unique_ptr<DCListData> store) {
    // The views take the new results before the old ones go.
    groups_->SetRows(model.get(), std::move(store));
    folders_->SetModel(model.get());
    files_->SetModel(model.get());
    details_->ShowFile({});
    model_ = std::move(model);
    // Raising the generation makes any checksum result of the old model be ignored in OnChecksums.
    ++generation_;

    const std::string& type = model_->Type();
    const std::string groupsTitle = texts_.WithType("title.dups.grps", "List of groups of ${type} files", type);
    const std::string foldersTitle = texts_.WithType("title.dups.dirs", "List of folders with ${type} files", type);
    views_->SetTitles(groupsTitle, foldersTitle);
    groups_->SetTitle(groupsTitle);
    folders_->SetTitle(foldersTitle);
    files_->SetTitle(texts_.WithType("title.dups.files", "List of ${type} files", type));
    // The first group is selected and shown only when the search found any.
    if (model_->GroupCount() > 0) {
        groups_->List().SelectRow(0, true, false);
        ShowGroup(groups_->GroupAt(0));
    }
}

void DlgDuplicates::ShowCompletionReport() {
    const DupsCompletionReport report = engine_.CompletionReport();
    DProps message;
    message.Put("title", report.title);
    message.Put("text", report.text);
    // The report's information flag picks the icon: information, else warning.
    message.Put("icon", report.information ? "information" : "warning");
    host_.ShowMessage(this, message);
}

void DlgDuplicates::ShowGroup(int group, int highlightFile) {
    // No model or a group out of range is ignored.
    if (!model_ || group < 0 || group >= model_->GroupCount()) return;
    files_->ShowGroup(group, highlightFile);
}

// --- The file filter ---

void DlgDuplicates::ChooseFilter() {
    // With a filter set, the button clears it and returns without opening the dialog.
    if (!filterKey_.empty()) {
        filterKey_.clear();
        controls_->SetFilter({});
        controls_->UpdateStates();
        return;
    }
    if (!stats_) return;
    DProps inputs;
    inputs.PutPointer("stats", stats_);
    inputs.PutLong("mode.select.any", 1);
    if (root_) inputs.PutPointer("project.item", root_);
    const std::string key = RunFiltersDialog(host_, this, inputs);
    // An empty key leaves the filter off.
    if (key.empty()) return;
    filterKey_ = key;
    const DItem* category = stats_->FindCategory(key);
    // The label is the category's name, or the key itself when no category or name is found.
    controls_->SetFilter(category && !category->name.empty() ? category->name : key);
    controls_->UpdateStates();
}

// --- Checksums ---

void DlgDuplicates::ComputeChecksums(int group) {
    // Refused during a search, without results, for a group out of range, or while a job runs, so
    // at most one job runs at a time.
    if (searching_ || !model_ || group < 0 || group >= model_->GroupCount() || checksums_.IsRunning()) return;
    std::vector<int> files;
    std::vector<DupsHashInput> inputs;
    for (int file : model_->Group(group).files) {
        const DupsFile& record = model_->File(file);
        // Trashed files are skipped; files and inputs stay index-parallel for the job.
        if (record.trashed) continue;
        files.push_back(file);
        inputs.push_back({record.path, record.size});
    }
    if (files.empty()) return;
    // The busy state begins only once the job has started; EndChecksumWait ends it.
    if (!checksums_.Start(generation_, std::move(files), std::move(inputs))) return;
    checksumBusy_ = true;
    host_.BeginBusy();
    files_->SetChecksumsRunning(true);
}

void DlgDuplicates::OnChecksums(const DupsChecksumJob::Result& result) {
    // The busy state ends even when the result is stale and dropped.
    EndChecksumWait();
    if (!model_ || result.generation != generation_) return;
    // Walks only up to the shorter of the two lists and skips files whose hash is empty.
    for (std::size_t i = 0; i < result.files.size() && i < result.hashes.size(); ++i)
        if (result.hashes[i]) model_->SetReadHash(result.files[i], *result.hashes[i]);
    files_->Refresh();
}

void DlgDuplicates::EndChecksumWait() {
    // The flag keeps BeginBusy and EndBusy paired; a second call does nothing.
    if (!checksumBusy_) return;
    checksumBusy_ = false;
    host_.EndBusy();
    if (files_) files_->SetChecksumsRunning(false);
}

// --- Layout and state ---

void DlgDuplicates::SetPreviewVisible(bool visible) {
    previewVisible_ = visible;
    details_->setVisible(visible);
    controls_->SetPreviewVisible(visible);
    // Showing the preview applies the splitter's current share again.
    if (visible) work_->SetShare(work_->Share());
}

DupsDialogLayout DlgDuplicates::Layout() const {
    DupsDialogLayout layout;
    layout.previewVisible = previewVisible_;
    layout.tab = views_->Tab();
    layout.optionsExpanded = controls_->OptionsExpanded();
    return layout;
}

void DlgDuplicates::done(int result) {
    // Closed while a search runs (its progress display was closed first): it stops.
    if (searching_) engine_.Break();
    SaveState();
    QDialog::done(result);
}

void DlgDuplicates::SaveState() {
    // The flag makes done and the destructor write the layout and history only once.
    if (stateSaved_) return;
    stateSaved_ = true;
    AppSettingsStore().WriteSetting(dupsstore::kSettings, Layout().Text());
    // Marks set for folders in use are cleared before the history text is written.
    recent_.ClearMarks();
    AppSettingsStore().WriteSetting(dupsstore::kHistory, recent_.Text());
}

void DlgDuplicates::RestorePlacement() {
    const std::optional<DupsWindowPlacement> placement =
        DupsWindowPlacement::Parse(AppSettingsStore().ReadSetting(dupsstore::kPosition));
    if (!placement) return;
    // Stored right and bottom are exclusive while QRect's corner points are inclusive, hence the
    // -1. Example: left 100 and right 1100 give a width of 1000.
    const QRect rect(QPoint(placement->left, placement->top), QPoint(placement->right - 1, placement->bottom - 1));
    // A placement on a screen that is no longer there is left alone.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    // Grows the rectangle to at least the minimum size: a stored width of 800 against a minimum of
    // 860 gains 60.
    if (onScreen) setGeometry(rect.adjusted(0, 0, std::max(0, minimumWidth() - rect.width()),
                                            std::max(0, minimumHeight() - rect.height())));
    // State 2 maximizes even when the rectangle was off screen; state 1 is not restored.
    if (placement->state == 2) setWindowState(windowState() | Qt::WindowMaximized);
}

void DlgDuplicates::WritePlacement() {
    // Nothing is written before the constructor ends or while the dialog is hidden.
    if (!placementReady_ || !isVisible()) return;
    // When maximized or minimized the normal geometry is kept, so a restore gets the size before
    // that state.
    const QRect rect = (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) ? normalGeometry() : geometry();
    DupsWindowPlacement placement;
    placement.left = rect.left();
    placement.top = rect.top();
    // The +1 turns inclusive edges into the exclusive ones RestorePlacement expects.
    placement.right = rect.right() + 1;
    placement.bottom = rect.bottom() + 1;
    // Stored as 1 for minimized, 2 for maximized and 0 otherwise; minimized wins when both bits
    // are set.
    placement.state = (windowState() & Qt::WindowMinimized) ? 1 : (windowState() & Qt::WindowMaximized) ? 2 : 0;
    AppSettingsStore().WriteSetting(dupsstore::kPosition, placement.Text());
}

void DlgDuplicates::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    WritePlacement();
}

void DlgDuplicates::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    WritePlacement();
}

void DlgDuplicates::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only window state changes are written here; moves and resizes have their own handlers.
    if (event->type() == QEvent::WindowStateChange) WritePlacement();
}
