/*
 * Runs the bottom status panel: two PlainLine text slots fed by a StatusSlots timetable, a
 * messages button tied to the application's message pool, and an animated running-task indicator.
 * Texts enter through SetStatusText, are moved onto the widget's thread when needed, stored with
 * their duration and delay under the injectable clock, and shown by Tick. Tick keeps a 250 ms
 * timer running only while the slots still have pending changes. Notifications start or stop the
 * indicator and refresh the button, and each layout re-anchors the pool.
 */
#include "WinStatus.h"

#include <QMetaObject>
#include <QThread>

#include "PlainLine.h"
#include "QELApp.h"
#include "core/FileTime.h"
#include "core/Format.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "ui/DCIcon.h"
#include "ui/DCPool.h"
#include "ui/UiResources.h"

namespace {

constexpr int kTickMs = 250;
constexpr int kIconSize = 26;
constexpr int kRunPeriodMs = 150;
// Animate is given frames 1 to 7, and stopping restores state 0, so the run icon is made with 8
// states.
constexpr int kRunFrames = 7;  // images 1..7 of the indicator; 0 is its idle image
constexpr int kJobSlotShare = 40;  // per cent of the text width

// Paths in job texts are shortened by FitText when they do not fit.
class LineMeasure : public ITextMeasure {
public:
    explicit LineMeasure(const QFont& font) : metrics_(font) {}
    int TextWidth(std::string_view text) const override { return metrics_.horizontalAdvance(ToQString(text)); }

private:
    QFontMetrics metrics_;
};

DCIcon* MakeIcon(QWidget* parent, const char* name, int states, const QColor& back) {
    DProps props;
    props.Put("rsrc", name);
    props.PutLong("states", states);
    props.Put("color.back", ColourToHtml(FromQColor(back)));
    auto* icon = new DCIcon(parent, props);
    icon->resize(kIconSize, kIconSize);
    return icon;
}

}  // namespace

WinStatus::WinStatus(QWidget* parent, QELApp& app)
    : ICPanel(parent, 234), app_(app), clock_(&TickMs) {
    setObjectName("WinStatus");
    setFixedHeight(kHeight);
    for (PlainLine*& line : lines_) {
        line = new PlainLine(this);
        line->setFont(NamedFont("font.1"));
        line->SetTextColour(NamedColour("panel.text"));
    }
    lines_[kJobSlot]->SetElideMiddle(true);
    messages_ = MakeIcon(this, "IMSG24", 1, BackColour());
    messages_->setObjectName("MessagesButton");
    running_ = MakeIcon(this, "IRUN24", 8, BackColour());
    running_->setObjectName("RunIndicator");
    // A click sends 0 while the user has the pool shown and 1 otherwise, then refreshes the hint
    // at once.
    connect(messages_, &DCIcon::clicked, this, [this] {
        DCPool* pool = app_.MessagePool();
        app_.SendNotify(notify::kShowMessages, pool && pool->IsShownByUser() ? 0 : 1);
        UpdateMessagesButton();
    });
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &WinStatus::Tick);
    UpdateLanguage();
}

WinStatus::~WinStatus() = default;

std::string WinStatus::Text(const char* key, const char* def) const { return LangText("window.status", key, def); }

// A null clock restores TickMs, so clock_ is never null when Tick or SetOnInterfaceThread call it.
void WinStatus::SetClock(std::int64_t (*clock)()) { clock_ = clock ? clock : &TickMs; }

PlainLine* WinStatus::Slot(int slot) const { return slot == 0 || slot == 1 ? lines_[slot] : nullptr; }

void WinStatus::SetStatusText(int slot, const std::string& text, int durationSeconds, int delaySeconds) {
    // From another thread a queued call runs the update later; the lambda captures text by value,
    // so the caller's string may be gone by then.
    if (QThread::currentThread() == thread()) {
        SetOnInterfaceThread(slot, text, durationSeconds, delaySeconds);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, slot, text, durationSeconds, delaySeconds] { SetOnInterfaceThread(slot, text, durationSeconds, delaySeconds); },
        Qt::QueuedConnection);
}

void WinStatus::SetOnInterfaceThread(int slot, const std::string& text, int durationSeconds, int delaySeconds) {
    std::string shown = text;
    // A job text with a path that does not fit is shortened to the slot (FitText).
    if (slot == kJobSlot && shown.find('/') != std::string::npos)
        FitText(LineMeasure(lines_[kJobSlot]->font()), std::max(0, lines_[kJobSlot]->width() - 4), shown);
    slots_.Set(slot, shown, durationSeconds, delaySeconds, clock_());
    Tick();
}

void WinStatus::Tick() {
    slots_.Tick(clock_());
    for (int slot = 0; slot < 2; ++slot) lines_[slot]->SetText(ToQString(slots_.Shown(slot)));
    // The timer runs only while something is pending; start is skipped when it is already active
    // so its interval is not restarted.
    if (slots_.HasPending()) {
        if (!timer_.isActive()) timer_.start();
    } else {
        timer_.stop();
    }
}

std::string WinStatus::ShownText(int slot) const { return slots_.Shown(slot); }

void WinStatus::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param2;
    if (code == notify::kBuildRunning) {
        // param1 is a pointer to the folder name, copied at once into runningFolder_; a null
        // pointer stops the indicator and shows the idle image.
        const auto* folder = reinterpret_cast<const std::string*>(param1);
        if (folder) {
            runningFolder_ = *folder;
            running_->Animate(1, kRunFrames, kRunPeriodMs,
                              FormatLang(Text("run.report", "Building report for %s..."), "Building report for %s...",
                                         {runningFolder_}),
                              false);
        } else {
            runningFolder_.clear();
            running_->StopAnimation();
            running_->SetState(0);
        }
    } else if (code == notify::kShowMessages || code == notify::kRefresh) {
        UpdateMessagesButton();
    }
}

void WinStatus::UpdateLanguage() {
    running_->SetHint(Text("run.idle", "No running tasks"));
    UpdateMessagesButton();
}

void WinStatus::UpdateMessagesButton() {
    DCPool* pool = app_.MessagePool();
    // With no pool the count is 0, so the later branches that dereference pool run only when a
    // pool exists.
    const int count = pool ? pool->MessageCount() : 0;
    messages_->setEnabled(count > 0);
    if (count == 0)
        messages_->SetHint(Text("messages.none", "No messages"));
    else if (pool->IsShownByUser())
        messages_->SetHint(Text("messages.hide", "Hide messages"));
    else
        messages_->SetHint(FormatLang("%s (%ld)", "%s (%ld)", {Text("messages.show", "Show messages"), count}));
}

void WinStatus::LayoutControls() {
    const int right = width() - 4;
    const int top = (height() - kIconSize) / 2;
    running_->move(right - kIconSize, top);
    messages_->move(right - 2 * kIconSize - 4, top);
    const int textRight = messages_->x() - 8;
    const int textWidth = std::max(0, textRight - 6);
    const int jobWidth = textWidth * kJobSlotShare / 100;
    const int lineHeight = height() - 4;
    lines_[kMessageSlot]->setGeometry(6, 2, textWidth - jobWidth - 8, lineHeight);
    lines_[kJobSlot]->setGeometry(6 + textWidth - jobWidth, 2, jobWidth, lineHeight);
    AnchorMessagePool();
}

// The pool's anchor is in screen coordinates, so a move without a resize must update it as well.
void WinStatus::moveEvent(QMoveEvent* event) {
    ICPanel::moveEvent(event);
    AnchorMessagePool();
}

void WinStatus::AnchorMessagePool() {
    DCPool* pool = app_.MessagePool();
    if (!pool) return;
    const QPoint corner = messages_->mapToGlobal(QPoint(messages_->width(), 0));
    pool->SetAnchor(corner.x(), corner.y());
}
