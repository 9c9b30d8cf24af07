/*
 * The constructor assembles the dialog around one command processor that both lists and the
 * control area share, lays the areas out top to bottom (controls, work area, info line, then the
 * note and the close button), places the window, and then restores the tab and preview state and
 * fills both lists. Later changes of state all pass through OnNotify: switching tabs, showing the
 * selected file in the info line and the preview, reloading both lists, and switching the preview.
 * The icon buttons reach it through OnIcon. Once placed, the window's rectangle is written on
 * every move and resize, and the preview and tab state are written when the dialog closes.
 */
#include "views/files/DlgFiles.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/DesktopShell.h"
#include "ui/DCText.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/Markup.h"
#include "ui/UiResources.h"
#include "ui/dialogs/DlgProgress.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/files/WinFDAreas.h"

namespace {

constexpr const char* kPositionKey = "files.position";
constexpr const char* kSettingsKey = "files.settings";
// Serves both as the window's minimum size and as the smallest stored rectangle that will be
// accepted.
constexpr int kMinimumSide = 300;
constexpr int kCloseButtonId = 2;
// This size is shrunk to the work area of the screen when that area is smaller.
constexpr QSize kDefaultSize(960, 640);

// "left,top,right,bottom,state" into a rectangle and a state; false when it does not read.
bool ParsePosition(const std::string& text, QRect& rect, int& state) {
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        const std::string field = GetField(text, i);
        // Every one of the five comma fields must be present, so a shorter text is rejected.
        if (field.empty()) return false;
        values[i] = static_cast<int>(LeadingInt64(field));
    }
    // The stored right and bottom edges are exclusive, because StorePosition writes right()+1, so
    // 1 is taken off to get QRect's inclusive corners; "10,20,970,660,0" gives a 960×640 rectangle
    // at (10,20).
    rect = QRect(QPoint(values[0], values[1]), QPoint(values[2] - 1, values[3] - 1));
    state = values[4];
    // A stored rectangle narrower or shorter than 300 is rejected, and the window is then centred
    // afresh.
    return rect.width() >= kMinimumSide && rect.height() >= kMinimumSide;
}

}  // namespace

// This relies on the declaration order in the header: texts_, inputs_, settings_ and folders_ are
// built before processor_ and the two lists that are handed them.
DlgFiles::DlgFiles(IViewHost& host, QWidget* parent, const DProps& inputs)
    : QDialog(parent),
      host_(host),
      inputs_(inputs),
      processor_(static_cast<KVRDataFiles*>(inputs.GetPointer("data.provider")), settings_, *this),
      files_(host, this, processor_, texts_, inputs_, folders_),
      names_(host, this, processor_, texts_, inputs_, folders_),
      hint_(std::make_unique<ICHint>(this)) {
    setObjectName("DlgFiles");
    LoadSection("dialog.files", texts_);
    setWindowTitle(ToQString(inputs_.GetString("title", Text("title", "Files"))));
    // Runs before any area is made, so the control area and the ShowTab and preview calls below
    // see the stored values.
    ReadStoredSettings();

    controls_ = new WinFDCA(this, texts_, inputs_, settings_, processor_);
    controls_->onIcon = [this](int id) { OnIcon(id); };
    view_ = new WinFDVA(this, files_, names_);
    // The two lists are created only after view_ exists, because each one is given it as its
    // parent.
    files_.Create(view_);
    names_.Create(view_);
    details_ = new WinFDDA(this);
    work_ = new WinFDWA(this, view_, details_);
    info_ = new WinFDIA(this, texts_);

    DProps noteProps;
    noteProps.Put("font.normal", "text.1");
    noteProps.Put("font.bold", "text.1b");
    noteProps.Put("color", ColourToHtml(LookupColour("window.comment")));
    noteProps.Put("color.back", ColourToHtml(FromQColor(palette().color(QPalette::Window))));
    note_ = new DCText(this, nullptr, &noteProps);
    note_->SetMarkup(Text("text.note1", "Press <b>Ctrl</b> to show menu for multiple items"));

    close_ = new ICButton(this);
    close_->setFont(NamedFont("buttNorm"));
    close_->Attach(kCloseButtonId, 0, ToQString(Text("cancel", "Close")));
    close_->setMinimumSize(96, 28);
    // Rejecting goes through done(), so closing with this button also writes "files.settings".
    QObject::connect(close_, &ICButton::clicked, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(controls_);
    auto* workFrame = new QVBoxLayout();
    workFrame->setContentsMargins(4, 4, 4, 4);
    workFrame->addWidget(work_);
    layout->addLayout(workFrame, 1);
    layout->addWidget(info_);
    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(8, 6, 8, 0);
    bottom->addWidget(note_, 1, Qt::AlignVCenter);
    bottom->addWidget(close_, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(bottom);

    setMinimumSize(kMinimumSide, kMinimumSide);
    // Placing the window before placed_ is set keeps the moves and resizes made during
    // construction from overwriting the stored position.
    PlaceWindow(parent);
    hint_->SetFonts(NamedFont("hint"), NamedFont("hint"));
    hint_->Enable(true);

    ShowTab(settings_.GetInt("panel.tab", 0));
    const bool preview = settings_.GetInt("preview.visible", 1) != 0;
    work_->SetPreviewVisible(preview);
    controls_->ShowPreviewState(preview);
    // The lists are filled last, after the tab and the preview state are set, so the first
    // ShowSelected respects the stored preview setting.
    BuildLists(inputs_);
    placed_ = true;
}

DlgFiles::~DlgFiles() = default;

std::string DlgFiles::Text(std::string_view key, std::string_view def) const {
    const char* text = texts_.Get(key);
    // A missing or empty text falls back to the default.
    return text && *text ? std::string(text) : std::string(def);
}

// Any tab value other than 1 means the list by path.
WinFDList& DlgFiles::ShownList() { return settings_.GetInt("panel.tab", 0) == 1 ? static_cast<WinFDList&>(names_) : files_; }

void DlgFiles::ReadStoredSettings() {
    // The default "1,0" means the preview is shown and the list by path is selected.
    const std::string stored = AppSettingsStore().ReadSetting(kSettingsKey, "1,0");
    const std::string visible = GetField(stored, 0);
    // An empty first field keeps the preview visible; otherwise any nonzero number shows it.
    settings_.PutLong("preview.visible", visible.empty() ? 1 : (LeadingInt64(visible) != 0 ? 1 : 0));
    // Only 1 selects the list by name; any other value, or a missing field, gives 0.
    settings_.PutLong("panel.tab", LeadingInt64(GetField(stored, 1)) == 1 ? 1 : 0);
}

std::string DlgFiles::SettingsText() const {
    return std::string(settings_.GetInt("preview.visible", 1) != 0 ? "1" : "0") + "," +
           (settings_.GetInt("panel.tab", 0) == 1 ? "1" : "0");
}

void DlgFiles::PlaceWindow(QWidget* parent) {
    QRect rect;
    int state = 0;
    if (ParsePosition(AppSettingsStore().ReadSetting(kPositionKey), rect, state)) {
        for (QScreen* screen : QGuiApplication::screens()) {
            // The stored rectangle is used only when it overlaps the work area of some present
            // screen; otherwise the window is centred.
            if (!screen->availableGeometry().intersects(rect)) continue;
            setGeometry(rect);
            // Only state 2 is restored, as maximised; a stored minimised state (1) opens as a
            // normal window.
            if (state == 2) setWindowState(Qt::WindowMaximized);
            return;
        }
    }
    // Centred over the parent, inside the work area of its screen.
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the default size is used at the origin.
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kDefaultSize);
    // For example, a 1280×600 work area gives a window of 960×600.
    const QSize size(std::min(kDefaultSize.width(), available.width()), std::min(kDefaultSize.height(), available.height()));
    const QPoint centre = parent ? parent->frameGeometry().center() : available.center();
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(centre);
    // The clamp keeps the centred window inside the work area. std::max keeps the clamp's bounds
    // ordered when the window is as wide as the area. With an area from 0 to 1279 and a width of
    // 960, left may range from 0 to 320.
    placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - size.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - size.height() + 1)));
    setGeometry(placed);
}

void DlgFiles::StorePosition() {
    if (!placed_) return;
    // When maximised or minimised, the normal geometry is stored, so a restore still has a real
    // window size.
    const QRect rect = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (rect.isEmpty()) return;
    const int state = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
    // Writes right+1 and bottom+1, the exclusive form that ParsePosition reads back.
    AppSettingsStore().WriteSetting(kPositionKey, std::to_string(rect.left()) + "," + std::to_string(rect.top()) + "," +
                                                      std::to_string(rect.right() + 1) + "," +
                                                      std::to_string(rect.bottom() + 1) + "," + std::to_string(state));
}

void DlgFiles::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    StorePosition();
}

void DlgFiles::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    StorePosition();
}

void DlgFiles::done(int result) {
    // Every way of closing passes through done(), so the preview and tab state are always saved.
    // The preview is cleared before the dialog closes.
    AppSettingsStore().WriteSetting(kSettingsKey, SettingsText());
    if (details_) details_->Clear();
    QDialog::done(result);
}

void DlgFiles::BuildLists(const DProps& inputs) {
    // When a progress dialog exists, it is moved to 98% with the building status, the lists are
    // built, and then it is hidden; without one, the lists are simply built.
    if (auto* progress = static_cast<DlgProgress*>(inputs.GetPointer("progress"))) {
        DProps record;
        record.Put("dpos", "0.98");
        record.Put("status1", LangText("messages", "msg.buildlist", "Building List..."));
        record.PutLong("update", 1);
        progress->OnCommand(cmd::kUpdate, &record);
        // param1 -1 matches neither list, so after the first build no row is selected in either.
        OnNotify(notify::kDialogListBuilt, -1, -1);
        progress->HideProgress();
        return;
    }
    OnNotify(notify::kDialogListBuilt, -1, -1);
}

void DlgFiles::ShowTab(int tab) {
    settings_.PutLong("panel.tab", tab == 1 ? 1 : 0);
    view_->ShowTab(tab);
    controls_->ShowTab(tab);
}

void DlgFiles::ShowSelected() {
    info_->ShowFile(processor_.Selected());
    // The info line is updated every time; the preview only when the details area exists and the
    // preview is visible.
    if (!details_) return;
    if (settings_.GetInt("preview.visible", 1) == 0) return;
    const std::string path = processor_.SelectedPath();
    // An empty path, meaning nothing is selected, clears the preview.
    if (path.empty()) details_->Clear();
    else details_->ShowFile(path);
}

void DlgFiles::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    switch (code) {
        case notify::kDialogShowTree:
            ShowTab(1);
            break;
        case notify::kDialogShowList:
            ShowTab(0);
            break;
        case notify::kDialogSelect:
            ShowSelected();
            break;
        case notify::kDialogListBuilt: {
            // Updates are off while both lists reload, so the window repaints once.
            setUpdatesEnabled(false);
            // The selection is dropped before the reload, so ShowSelected empties the info line
            // and the preview while the lists refill.
            processor_.ForgetSelection();
            ShowSelected();
            // param1 names the list that selects row param2 again; the other list gets -1. For
            // example, (1, 5) reloads files_ with -1 and names_ with 5.
            files_.Reload(param1 == 0 ? static_cast<int>(param2) : -1);
            names_.Reload(param1 == 1 ? static_cast<int>(param2) : -1);
            setUpdatesEnabled(true);
            break;
        }
        case notify::kDialogPreview: {
            const bool visible = param1 != 0;
            settings_.PutLong("preview.visible", visible ? 1 : 0);
            work_->SetPreviewVisible(visible);
            controls_->ShowPreviewState(visible);
            // Turning the preview on replays a selection notification so the preview catches up
            // with the selected file; turning it off clears the preview.
            if (visible) OnNotify(notify::kDialogSelect, 0, 0);
            else if (details_) details_->Clear();
            break;
        }
        default:
            break;
    }
}

void DlgFiles::OnIcon(int id) {
    switch (id) {
        case fdicon::kHelp: {
            std::string error;
            const std::string page = host_.DataFolder() + "/HELP/gui.html";
            if (!host_.Shell().Open(page, "dlg.files", &error)) {
                DProps message;
                message.Put("text", MarkupEscape(page + ": " + error));
                message.Put("icon", "warning");
                // A failure to open the help page is shown as a warning, with the escaped page
                // path and the error text.
                host_.ShowMessage(this, message);
            }
            break;
        }
        case fdicon::kPreview:
            // This is a toggle: param1 is 1 when the preview is hidden now, and 0 when it is
            // shown.
            OnNotify(notify::kDialogPreview, settings_.GetInt("preview.visible", 1) == 0 ? 1 : 0, 0);
            break;
        case fdicon::kBrowse:
            // "file.path" is empty when no file is selected.
            OpenFolder(host_, this, settings_.GetString("file.path"));
            break;
        case fdicon::kSync: {
            // tab is the tab that is not shown now, the one to switch to.
            const int tab = settings_.GetInt("panel.tab", 0) == 1 ? 0 : 1;
            WinFDList& other = tab == 1 ? static_cast<WinFDList&>(names_) : files_;
            // The selected record is selected in the other list before the switch, so it is
            // already highlighted when that list appears.
            if (processor_.Selected()) other.SelectRecord(processor_.Selected()->record.number);
            DProps request;
            processor_.OnCommand(tab == 1 ? "show.names" : "show.files", &request);
            break;
        }
        default:
            break;
    }
}
