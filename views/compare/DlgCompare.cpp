/*
 * Builds the compare dialog, which shows a comparison's result in the inner window fed by the
 * processor, and a close button. The constructor copies the inputs, loads the language section,
 * restores the stored preview and tab choice, then makes the processor before the inner window
 * because the window's context refers to it. The rows are built before the dialog is shown, with
 * the progress display told first and hidden after, and the window is placed last. From then on
 * every move and resize of the visible dialog stores its geometry, and closing stores the preview
 * and tab settings.
 */
#include "views/compare/DlgCompare.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "report/ProgressDisplay.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/UiResources.h"
#include "views/compare/DlgCompareProcessor.h"
#include "views/compare/WinFCPanes.h"

namespace {

constexpr int kCloseId = 2;
// The position handed to the progress display while the list is built.
constexpr double kListBuildPosition = 0.98;

}  // namespace

DlgCompare::DlgCompare(IViewHost& host, QWidget* parent, const DProps& inputs)
    : QDialog(parent), hint_(std::make_unique<ICHint>(this)) {
    setObjectName("DlgCompare");
    // The dialog keeps its own copy; a "title" input takes precedence over the language's title.
    props_.Assign(inputs);
    LoadSection("dialog.compare", texts_);
    setWindowTitle(ToQString(props_.Has("title") ? props_.GetString("title")
                                                 : texts_.GetString("title", "Changes in Folder Structure")));
    // Runs before the processor and panes are made, so the restored values are already in props_.
    RestoreSettings();

    processor_ = std::make_unique<DlgCompareProcessor>(props_, CompareTexts::From(texts_));
    const CompareViewContext context{host, *processor_, texts_, this};
    inner_ = new WinFCWin(this, context);
    // The processor learns its window only once the window exists.
    processor_->SetWindow(inner_);

    close_ = new ICButton(this);
    const QString closeText = ToQString(texts_.GetString("cancel", "Close"));
    close_->Attach(kCloseId, 0, closeText);
    close_->SetText(closeText);
    close_->setFont(NamedFont("buttNorm"));
    // At least 100 pixels wide, or the text plus 32, and 28 high.
    close_->setFixedSize(std::max(100, QFontMetrics(close_->font()).horizontalAdvance(closeText) + 32), 28);
    close_->setFocusPolicy(Qt::StrongFocus);
    // Closing goes through reject and so through done, which stores the settings.
    connect(close_, &ICButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(inner_, 1);
    layout->addLayout(buttons);
    setMinimumSize(kMinimumSide, kMinimumSide);
    resize(720, 560);
    hint_->Enable(true);

    TellProgressDisplay();
    // The rows are built before the tab is chosen, so the chosen view has rows to select.
    inner_->OnNotify(notify::kDialogRowsReady, 1, 0);
    // The visible view's selection is the strip's, whichever tab the dialog opens on.
    inner_->OnNotify(props_.GetInt("panel.tab", 0) == 1 ? notify::kDialogShowList : notify::kDialogShowTree, 0, 0);
    HideProgressDisplay();
    PlaceWindow();
}

DlgCompare::~DlgCompare() {
    // The panes ask the mediator while they go: it must outlive them.
    delete inner_;
    inner_ = nullptr;
}

void DlgCompare::RestoreSettings() {
    const std::string stored = GlobalSettings().GetString("compare.settings");
    // Any field other than "1", a missing setting included, gives 0.
    props_.PutLong("preview.visible", GetField(stored, 0) == "1" ? 1 : 0);
    props_.PutLong("panel.tab", GetField(stored, 1) == "1" ? 1 : 0);
}

void DlgCompare::TellProgressDisplay() {
    auto* display = static_cast<DPropsCommand*>(props_.GetPointer("progress"));
    if (!display) return;
    DProps record;
    record.PutDouble("dpos", kListBuildPosition, "%.5f");
    record.Put("status2", LangText("messages", "msg.buildlist", "Building List..."));
    record.PutLong("enabled", 0);
    record.PutLong("update", 1);
    record.PutLong("redraw", 1);
    UpdateProgressDisplay(display, record);
}

void DlgCompare::HideProgressDisplay() {
    auto* display = static_cast<DPropsCommand*>(props_.GetPointer("progress"));
    if (display) display->OnCommand(progressdisplay::kHide, nullptr);
}

void DlgCompare::PlaceWindow() {
    const std::string stored = GlobalSettings().GetString("compare.position");
    // A stored placement that fails to restore falls through to centring.
    if (!stored.empty() && restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(stored)))) {
        placed_ = true;
        // A stored size below the minimum is grown to it.
        if (width() < kMinimumSide || height() < kMinimumSide)
            resize(std::max(width(), kMinimumSide), std::max(height(), kMinimumSide));
        return;
    }
    // Without a stored placement: centred over the window it belongs to, or the screen.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over ? over->frameGeometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                : QRect(0, 0, 1024, 768));
    move(area.center() - QPoint(width() / 2, height() / 2));
    placed_ = true;
}

void DlgCompare::StorePosition() {
    // Moves and resizes made while the dialog is being built or hidden do not overwrite the stored
    // placement.
    if (!placed_ || !isVisible()) return;
    GlobalSettings().Put("compare.position", saveGeometry().toBase64().toStdString());
}

void DlgCompare::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    StorePosition();
}

void DlgCompare::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    StorePosition();
}

void DlgCompare::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void DlgCompare::done(int result) {
    // Written as "preview,tab", each "1" or "0", before the dialog closes with any result.
    GlobalSettings().Put("compare.settings", std::string(props_.GetInt("preview.visible", 0) ? "1" : "0") + "," +
                                                 (props_.GetInt("panel.tab", 0) == 1 ? "1" : "0"));
    QDialog::done(result);
}
