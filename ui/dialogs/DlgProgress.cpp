#include "ui/dialogs/DlgProgress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

#include "core/Language.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/UiResources.h"

namespace {

constexpr int kRefreshMs = 500;
constexpr int kWidth = 420;
constexpr int kButtonHeight = 28;
constexpr int kButtonWidth = 120;    // at least; wider when a caption needs it
constexpr int kButtonPadding = 12;   // on each side of the longer caption
constexpr int kButtonGap = 6;        // the button row's spacing
constexpr int kMargin = 16;          // left and right of the dialog

}  // namespace

DlgProgress::DlgProgress()
    // A window of its own (not a child of the owner), so disabling the owner leaves it usable.
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      status1_(new QLabel(this)),
      status2_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      break_(new ICButton(this)),
      hide_(new ICButton(this)),
      buttonRow_(new QHBoxLayout),
      hint_(std::make_unique<ICHint>(this)) {
    setObjectName("DlgProgress");
    hint_->Enable(true);
    status1_->setFont(NamedFont("font.1b"));
    status2_->setFont(NamedFont("font.1"));
    for (QLabel* status : {status1_, status2_}) {
        status->setTextFormat(Qt::PlainText);
        // A long text (the path being scanned) must not widen the display.
        status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    bar_->setRange(0, ProgressState::kDefaultRange);
    bar_->setTextVisible(false);

    // A language entry's comment is its hint.
    DProps texts;
    LoadSection("dialog.progress", texts);
    const std::string breakText = texts.GetString("break", "Break");
    const std::string hideText = texts.GetString("hide", "Hide window");
    break_->Attach(3, 0, ToQString(breakText));
    break_->SetText(ToQString(breakText));
    break_->SetHint(ToQString(texts.GetComment("break", "")));
    hide_->Attach(4, 0, ToQString(hideText));
    hide_->SetText(ToQString(hideText));
    hide_->SetHint(ToQString(texts.GetComment("hide", "")));
    // Both buttons take the width of the longer caption, so a translation is never cut.
    const QFontMetrics buttonMetrics(NamedFont("buttNorm"));
    int buttonWidth = kButtonWidth;
    for (const std::string& caption : {breakText, hideText})
        buttonWidth = std::max(buttonWidth, buttonMetrics.horizontalAdvance(ToQString(caption)) + 2 * kButtonPadding);
    for (ICButton* button : {break_, hide_}) {
        button->setFont(NamedFont("buttNorm"));
        button->setFixedSize(buttonWidth, kButtonHeight);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    connect(break_, &ICButton::clicked, this, &DlgProgress::OnBreak);
    connect(hide_, &ICButton::clicked, this, &DlgProgress::HideProgress);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, 14, kMargin, 12);
    buttonRow_->setSpacing(kButtonGap);
    layout->setSpacing(8);
    layout->addWidget(status1_);
    layout->addWidget(status2_);
    layout->addWidget(bar_);
    layout->addSpacing(6);
    layout->addLayout(buttonRow_);
    setFixedWidth(std::max(kWidth, 2 * buttonWidth + kButtonGap + 2 * kMargin));
    ApplyLayout(false);

    timer_.setInterval(kRefreshMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (isVisible()) Refresh();
    });
}

DlgProgress::~DlgProgress() { EnableOwner(); }

void DlgProgress::ApplyLayout(bool modal) {
    while (buttonRow_->count() > 0) delete buttonRow_->takeAt(0);
    // The modal form has no "Hide window": Break stands alone in the middle.
    buttonRow_->addStretch();
    buttonRow_->addWidget(break_);
    if (!modal) buttonRow_->addWidget(hide_);
    buttonRow_->addStretch();
    hide_->setVisible(!modal);
}

void DlgProgress::StartProgress(QWidget* owner, DPropsCommand* receiver) {
    timer_.start();
    state_.PrepareStart();
    owner_ = owner;
    receiver_ = receiver;
    stopping_ = false;
    Refresh();
    ApplyLayout(shown_.modal);
    if (owner && owner->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    ShowProgress(true);
}

void DlgProgress::ShowProgress(bool show) {
    if (!show) {
        HideProgress();
        return;
    }
    Refresh();
    if (!isVisible()) {
        if (owner_) move(owner_->window()->geometry().center() - QPoint(width() / 2, height() / 2));
        QDialog::show();
    }
    raise();
    DisableOwner();
}

void DlgProgress::HideProgress() {
    const bool wasVisible = isVisible();
    QDialog::hide();
    if (wasVisible) EnableOwner();
}

void DlgProgress::DisableOwner() {
    if (!owner_ || ownerDisabled_) return;
    owner_->setEnabled(false);
    ownerDisabled_ = true;
}

void DlgProgress::EnableOwner() {
    if (!ownerDisabled_) return;
    ownerDisabled_ = false;
    if (owner_) owner_->setEnabled(true);
}

std::intptr_t DlgProgress::OnCommand(std::string_view command, DProps* props) {
    if (command != cmd::kUpdate || !props) return 0;
    state_.ApplyUpdate(*props);
    const bool wantsRefresh = props->GetInt("update", 0) != 0 || props->GetInt("redraw", 0) != 0;
    // One queued refresh at a time: a busy worker must not flood the interface thread.
    if (wantsRefresh && !refreshQueued_.exchange(true))
        QMetaObject::invokeMethod(this, &DlgProgress::Refresh, Qt::QueuedConnection);
    return 1;
}

std::string DlgProgress::GetValue(std::string_view name, std::string def) {
    return name.empty() ? def : state_.Props().GetString(name, def);
}

DPropsCommand& DlgProgress::SetValue(std::string_view name, std::string value) {
    if (!name.empty()) state_.Props().PutString(name, std::move(value));
    return *this;
}

void DlgProgress::Refresh() {
    refreshQueued_ = false;
    shown_ = state_.Compute();
    setWindowTitle(ToQString(shown_.title));
    SetStatusText(status1_, shown_.status1);
    SetStatusText(status2_, shown_.status2);
    if (shown_.marquee) {
        bar_->setRange(0, 0);  // a running animation with no position
    } else {
        // The bar counts in int; a range beyond it is scaled down.
        const double scale = shown_.range > INT32_MAX ? double(INT32_MAX) / double(shown_.range) : 1.0;
        bar_->setRange(0, static_cast<int>(double(shown_.range) * scale));
        bar_->setValue(static_cast<int>(double(shown_.position) * scale));
    }
    break_->setEnabled(shown_.breakEnabled);
}

void DlgProgress::SetStatusText(QLabel* label, const std::string& text) {
    // A line too long for the display loses its middle, so a path keeps its start and the
    // name at its end.
    const int available = width() - 2 * kMargin;
    label->setText(label->fontMetrics().elidedText(ToQString(text), Qt::ElideMiddle, available));
}

void DlgProgress::OnBreak() {
    if (!receiver_) return;
    stopping_ = true;
    DProps arguments;
    arguments.Put("from", "progress");
    receiver_->OnCommand(cmd::kBreak, &arguments);
    state_.MarkStopping();
    Refresh();
}

void DlgProgress::reject() {
    if (!shown_.modal) {
        HideProgress();
        return;
    }
    // Hiding the modal form would leave the program waiting on a job nobody can see; a
    // second press while the job stops asks nothing more of it.
    if (!stopping_) OnBreak();
}

void DlgProgress::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
