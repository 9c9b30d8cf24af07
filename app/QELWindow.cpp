/*
 * Builds the main window from the menu bar and three stacked panels (header, a workspace that
 * takes the spare height, status), sizes and places it, and then keeps its place in the settings
 * store. Move, resize and state-change events all funnel into RememberPlacement, which writes
 * nothing until the constructor has finished placing the window. Notifications pass through
 * OnNotify to the three panels in a fixed order and then to the registered receivers. Language and
 * state updates fan out to the menus and panels the same way.
 */
#include "QELWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "QELApp.h"
#include "QELMenus.h"
#include "WinControls.h"
#include "WinStatus.h"
#include "WinWorkspace.h"
#include "WindowPlacement.h"
#include "core/NotifyCodes.h"
#include "ui/ICHint.h"
#include "ui/UiResources.h"

namespace {

constexpr int kDefaultWidth = 1180;
constexpr int kDefaultHeight = 760;
constexpr int kHintDelayMs = 700;
constexpr int kHintDurationMs = 5000;
// A remembered rectangle smaller than this is not a real window's.
constexpr QSize kUsableSize(200, 150);

std::vector<QRect> AvailableScreens() {
    std::vector<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
    return screens;
}

}  // namespace

QELWindow::QELWindow(QELApp& app) : app_(app), hint_(std::make_unique<ICHint>(this)) {
    setObjectName("QELWindow");
    setAcceptDrops(true);
    hint_->SetTiming(kHintDelayMs, kHintDurationMs);
    hint_->SetFonts(NamedFont("hint"), NamedFont("hint"));
    hint_->Enable(true);

    menus_ = new QELMenus(menuBar(), app_);
    auto* central = new QWidget(this);
    central->setObjectName("MainArea");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new WinControls(central, app_);
    workspace_ = new WinWorkspace(central, app_);
    status_ = new WinStatus(central, app_);
    layout->addWidget(header_);
    layout->addWidget(workspace_, 1);
    layout->addWidget(status_);
    setCentralWidget(central);
    // The header follows the splitter while it is dragged, not only when it is let go.
    workspace_->onSplitterMoved = [this](int middle) { header_->SetAlignment(workspace_->x() + middle); };

    // Runs before the default size is chosen, so the expandedTo below can lift a size cut down to
    // a small screen back up to the minimum.
    UpdateMinimumSize();
    // The default place: centred on the primary screen, no larger than it.
    QSize size(kDefaultWidth, kDefaultHeight);
    QRect area;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
        // Example: on a 1024x700 available area, 1180x760 becomes 1024x700, and expandedTo then
        // lifts it to at least the minimum size (940x640, or wider if a panel needs more).
        size = size.boundedTo(area.size());
    }
    resize(size.expandedTo(minimumSize()));
    // Centring uses the final width and height, after the minimum was applied; without a primary
    // screen the window keeps Qt's default position.
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
    // A stored place replaces the centred default; when it is refused, the default stays.
    ApplyStoredPlacement();
    // lastNormal_ is the normal rectangle written while the window is maximised or minimised.
    // placementReady_ lets RememberPlacement write only from this point on.
    lastNormal_ = geometry();
    placementReady_ = true;
}

QELWindow::~QELWindow() = default;

void QELWindow::UpdateMinimumSize() {
    // The width is the largest of the header's, the workspace's and the fixed minimum; the height
    // is always kMinimumHeight. UpdateLanguage calls this again because translated texts can
    // change the panels' widths.
    const int panels = std::max({header_->MinimumWidth(), workspace_->MinimumWidth(), kMinimumWidth});
    setMinimumSize(panels, kMinimumHeight);
}

bool QELWindow::ApplyStoredPlacement() {
    WindowPlacement placement;
    if (!ParsePlacement(app_.Store().ReadSetting("position"), placement)) return false;
    // A rectangle that no longer fits the current screens, or is smaller than kUsableSize, is
    // refused and the default place is kept.
    if (!PlacementFitsScreens(placement.normal, AvailableScreens(), kUsableSize)) return false;
    setGeometry(placement.normal);
    lastNormal_ = geometry();
    // The normal rectangle is applied first, so un-maximising returns to it; a stored minimised
    // state is not restored.
    if (placement.state == WindowPlacement::kMaximised) setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void QELWindow::RememberPlacement() {
    if (!placementReady_) return;
    const Qt::WindowStates state = windowState();
    // Only a normal window's geometry is taken. While the window is maximised, minimised or full
    // screen, the last normal rectangle is written instead, so the next start restores the size
    // from before maximising.
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) lastNormal_ = geometry();
    WindowPlacement placement;
    placement.normal = lastNormal_;
    // Full screen has no state of its own and is stored as normal.
    placement.state = (state & Qt::WindowMinimized)   ? WindowPlacement::kMinimised
                      : (state & Qt::WindowMaximized) ? WindowPlacement::kMaximised
                                                      : WindowPlacement::kNormal;
    app_.Store().WriteSetting("position", FormatPlacement(placement));
    // On disk soon after, so a crash keeps the last place.
    app_.ScheduleStoreFlush();
}

void QELWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RememberPlacement();
    status_->AnchorMessagePool();
}

void QELWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RememberPlacement();
}

void QELWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) RememberPlacement();
}

void QELWindow::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    // On the splitter's release (param1 1), the header is aligned to the splitter's final middle,
    // shifted by the workspace's x offset into window coordinates.
    if (code == notify::kSplitterReleased && param1 == 1) header_->SetAlignment(workspace_->x() + workspace_->SplitterMiddle());
    // These three codes refresh the header's state before the header also receives the code below.
    if (code == notify::kRefresh || code == notify::kReportListChanged || code == notify::kReportClosing)
        header_->UpdateState();
    // The fixed order is header, workspace, status, then the added receivers.
    header_->OnNotify(code, param1, param2);
    workspace_->OnNotify(code, param1, param2);
    status_->OnNotify(code, param1, param2);
    // A receiver may remove itself while handling a code: walk a copy.
    const std::vector<INotifyReceiver*> receivers = receivers_;
    for (INotifyReceiver* receiver : receivers) receiver->OnNotify(code, param1, param2);
}

void QELWindow::AddNotifyReceiver(INotifyReceiver* receiver) {
    // Null pointers and duplicates are ignored, so each receiver is called at most once per code.
    if (receiver && std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end())
        receivers_.push_back(receiver);
}

void QELWindow::RemoveNotifyReceiver(INotifyReceiver* receiver) {
    // Removes every copy of the pointer; an unknown receiver changes nothing. Because OnNotify
    // walks a copy, a receiver removed during a notification is still called for that code if its
    // turn has not come yet.
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

void QELWindow::UpdateLanguage() {
    menus_->ApplyLanguage();
    header_->UpdateLanguage();
    workspace_->UpdateLanguage();
    status_->UpdateLanguage();
    UpdateMinimumSize();
}

void QELWindow::UpdateState() {
    menus_->Update();
    header_->UpdateState();
    workspace_->UpdateState();
}

void QELWindow::BringToFront() {
    // Only the minimised flag is cleared, so a window that was maximised comes back maximised.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // With a modal dialog open, the dialog is raised and focused, since the main window takes no
    // input behind it.
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = this;
    target->raise();
    target->activateWindow();
}

void QELWindow::closeEvent(QCloseEvent* event) {
    // The close is always accepted. app_.Exit runs only when no exit is already under way, so an
    // exit started elsewhere is not run twice.
    event->accept();
    if (!app_.IsExiting()) app_.Exit(0, false);
}

void QELWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Without acceptProposedAction the drag is refused, and dropEvent is never called.
    if (event->mimeData()->hasUrls() && app_.AcceptsDrops()) event->acceptProposedAction();
}

void QELWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    // A drop with no local files is left unaccepted, and nothing is handed to the application.
    if (paths.empty()) return;
    event->acceptProposedAction();
    app_.DropPaths(paths);
}
