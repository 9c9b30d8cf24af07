/*
 * Finds, times and draws the hint for the pointer over one top-level window. A 50 ms timer calls
 * Poll with the cursor position. FindHint walks from the widget under the pointer up through its
 * ancestors, asking IHintSource widgets first and the registry second. HintSchedule then decides
 * from the found hint and the clock whether the text changed and whether it is visible. A changed
 * hint resizes the window to its measured text before ShowAt places it, and Park hides it. The
 * registry is one map shared by every hint window.
 */
#include "ICHint.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <map>

#include "UiResources.h"
#include "core/Lock.h"

namespace {

// Widgets and their registered hints. QPointer forgets widgets that are gone.
std::map<const QWidget*, std::pair<QPointer<const QWidget>, std::string>>& Registry() {
    // The map is a function-local static, so it exists from first use. Keys are raw addresses,
    // which a new widget can reuse after the old one is deleted; the QPointer beside each key
    // tells whether the entry's widget still lives.
    static std::map<const QWidget*, std::pair<QPointer<const QWidget>, std::string>> registry;
    return registry;
}

void DropGoneWidgets() {
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
        // This runs on every SetWindowHint, so entries of deleted widgets are dropped before a
        // widget at a reused address is entered.
        if (it->second.first.isNull()) it = registry.erase(it);
        else ++it;
    }
}

bool AskWidget(const QWidget* widget, const QPoint& globalPointer, HintText& out) {
    auto* source = dynamic_cast<const IHintSource*>(widget);
    // The pointer is translated into the widget's own coordinates before QueryHint sees it.
    return source && source->QueryHint(widget->mapFromGlobal(globalPointer), out);
}

// A live widget whose hint number is text, or null.
const QWidget* WidgetByNumber(const std::string& text) {
    // Registered widgets are searched first, then every widget of the application. A "$" reference
    // can therefore name a widget that never registered a hint.
    for (auto& [key, entry] : Registry())
        if (!entry.first.isNull() && WidgetHintNumber(entry.first) == text) return entry.first;
    for (QWidget* widget : QApplication::allWidgets())
        if (WidgetHintNumber(widget) == text) return widget;
    return nullptr;
}

const QColor kHintBack(0xFF, 0xFF, 0xF0);
const QColor kHintText(0x10, 0x10, 0x20);
const QColor kHintLight(0xC8, 0xA0, 0x8C);
const QColor kHintDark(0xA0, 0x64, 0x50);

}  // namespace

std::string WidgetHintNumber(const QWidget* widget) {
    // This is the widget's address in decimal. The "$" form of a registered hint carries this
    // number, and WidgetByNumber compares against it.
    return std::to_string(reinterpret_cast<std::uintptr_t>(widget));
}

void SetWindowHint(QWidget* widget, const std::string& text) {
    if (!widget) return;
    DropGoneWidgets();
    // Registering an empty text removes the widget's entry instead of storing an empty hint.
    if (text.empty()) Registry().erase(widget);
    else Registry()[widget] = {QPointer<const QWidget>(widget), text};
}

std::string WindowHint(const QWidget* widget) {
    auto found = Registry().find(widget);
    if (found == Registry().end() || found->second.first.isNull()) return {};
    return found->second.second;
}

ICHint::ICHint(QWidget* topLevel)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), topLevel_(topLevel) {
    // The hint window is never activated when shown and lets mouse events pass through it, so it
    // does not take focus or clicks away from the window under it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &ICHint::OnTimer);
    headFont_ = NamedFont("hint");
    headFont_.setBold(true);
    textFont_ = NamedFont("hint");
}

ICHint::~ICHint() = default;

void ICHint::Enable(bool on) {
    if (on) {
        poll_.start();
    } else {
        poll_.stop();
        Park();
    }
}

void ICHint::SetTiming(int delayMs, int durationMs) { schedule_.SetTiming(delayMs, durationMs); }

void ICHint::SetFonts(const QFont& headFont, const QFont& textFont) {
    headFont_ = headFont;
    textFont_ = textFont;
}

void ICHint::SetImmediate(bool immediate) { schedule_.SetImmediate(immediate); }

void ICHint::OnTimer() {
    // This flag blocks re-entry: if anything inside a poll runs the event loop, a timer tick that
    // arrives meanwhile returns at once.
    if (polling_) return;
    polling_ = true;
    Poll(QCursor::pos(), TickMs());
    polling_ = false;
}

bool ICHint::FindHint(const QPoint& globalPointer, HintSchedule::Hint& out) const {
    if (!topLevel_) return false;
    const QWidget* widget = QApplication::widgetAt(globalPointer);
    // The deepest widget may be a part of a control (a combo box's field): ask upwards.
    for (; widget; widget = widget->parentWidget()) {
        // The walk stops at the first widget outside the owning top-level window, so widgets of
        // another window never give this window a hint.
        if (widget->window() != topLevel_) return false;
        HintText hint;
        bool found = AskWidget(widget, globalPointer, hint);
        if (!found) {
            std::string registered = WindowHint(widget);
            // A "$" entry sends the question to the widget with that number. If no live widget has
            // the number, the registering widget itself is asked.
            if (!registered.empty() && registered.front() == '$') {
                const QWidget* other = WidgetByNumber(registered.substr(1));
                found = AskWidget(other ? other : widget, globalPointer, hint);
            } else if (!registered.empty()) {
                hint.text = registered;
                found = true;
            }
        }
        // A source that answers true with both head and text empty counts as no hint, and the walk
        // goes on to the parent.
        if (found && !(hint.head.empty() && hint.text.empty())) {
            // The source is the widget that answered, which may be an ancestor of the widget under
            // the pointer. Both texts are shortened by CutHintText before they are stored.
            out.source = widget;
            out.head = CutHintText(hint.head);
            out.text = CutHintText(hint.text);
            return true;
        }
        // The top-level window is the last widget asked.
        if (widget->isWindow()) break;
    }
    return false;
}

void ICHint::Poll(const QPoint& globalPointer, std::int64_t nowMs) {
    HintSchedule::Hint hint;
    const bool found = FindHint(globalPointer, hint);
    // A null hint tells the schedule that nothing under the pointer has a hint.
    HintDecision decision = schedule_.Poll(nowMs, found ? &hint : nullptr);
    if (decision.changed) {
        // A changed hint is hidden and resized to its new text. If the decision says visible,
        // ShowAt shows it again at the pointer.
        Park();
        ResizeToText();
    }
    if (decision.visible) ShowAt(globalPointer);
    else Park();
}

void ICHint::ResizeToText() {
    const HintSchedule::Hint& hint = schedule_.Current();
    // Text is measured inside a large box with no word-wrap flag, so it breaks only at its own
    // line breaks. An empty text measures as an empty size and adds nothing.
    auto measure = [](const QFont& font, const std::string& text) {
        if (text.empty()) return QSize();
        return QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::TextExpandTabs,
                                               ToQString(text)).size();
    };
    headSize_ = measure(headFont_, hint.head);
    QSize textSize = measure(textFont_, hint.text);
    UiSize size = HintWindowSize({headSize_.width(), headSize_.height()}, {textSize.width(), textSize.height()});
    resize(size.width, size.height);
    update();
}

void ICHint::ShowAt(const QPoint& globalPointer) {
    QScreen* screen = QGuiApplication::screenAt(globalPointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    UiPoint place = PlaceHint({globalPointer.x(), globalPointer.y()}, {width(), height()},
                              {work.left(), work.top(), work.right() + 1, work.bottom() + 1});
    // Small jitters of the pointer do not move the window.
    if (!showing_ || std::abs(place.x - x()) > 1 || std::abs(place.y - y()) > 1) move(place.x, place.y);
    // Only the first show after a Park calls show(); later polls only move the window.
    if (!showing_) {
        show();
        showing_ = true;
    }
}

void ICHint::Park() {
    if (!showing_) return;
    hide();
    showing_ = false;
}

void ICHint::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, kHintBack);
    // Light top and left edges and dark bottom and right edges give a raised one-pixel frame.
    painter.fillRect(QRect(0, 0, area.width(), 1), kHintLight);
    painter.fillRect(QRect(0, 0, 1, area.height()), kHintLight);
    painter.fillRect(QRect(0, area.height() - 1, area.width(), 1), kHintDark);
    painter.fillRect(QRect(area.width() - 1, 0, 1, area.height()), kHintDark);
    const HintSchedule::Hint& hint = schedule_.Current();
    painter.setPen(kHintText);
    // Text is inset 4 pixels at the sides and 2 at top and bottom. When there is a head, the body
    // starts lower by the head height that ResizeToText measured.
    QRect inner = area.adjusted(4, 2, -4, -2);
    if (!hint.head.empty()) {
        painter.setFont(headFont_);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, ToQString(hint.head));
        inner.setTop(inner.top() + headSize_.height());
    }
    painter.setFont(textFont_);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, ToQString(hint.text));
}
