/*
 * A widget that shows one frame of a horizontal image strip, chosen by the "state" property, and
 * reports clicks either to an owner command handler or through the clicked signal. Defaults are
 * written first and the caller's properties then override them, and LoadStrip runs last, so
 * "states" must already be in props for the per-frame width "horz" to come out right. Hover is
 * tracked from mouse moves, with a 100 ms timer that polls the pointer. A second timer steps the
 * state through a range for animations.
 */
#include "DCIcon.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "ICButton.h"
#include "UiResources.h"
#include "core/Lock.h"

DCIcon::DCIcon(QWidget* parent, const DProps& props, DPropsCommand* owner) : QWidget(parent), owner_(owner) {
    props_.Put("name", "DCIcon");
    props_.PutLong("states", 1);
    props_.PutLong("state", 0);
    props_.PutLong("autostate", 0);
    props_.Put("color.back", "#FFFFFF");
    props_.Put("color.over", "#A0BEF0");
    // Copied after the defaults so the caller's values replace them.
    props_.CopyKeys(&props);
    setMouseTracking(true);
    leaveCheck_.setInterval(100);
    connect(&leaveCheck_, &QTimer::timeout, this, &DCIcon::CheckPointer);
    connect(&animation_, &QTimer::timeout, this, &DCIcon::AnimationStep);
    LoadStrip();
}

bool DCIcon::LoadStrip() {
    std::string name = props_.GetString("rsrc");
    QPixmap strip = LoadUiPixmap(name, devicePixelRatioF());
    if (strip.isNull()) {
        strip_ = QPixmap();
        return false;
    }
    strip_ = strip;
    // For example, a strip 96 pixels wide with 4 states gives frames 24 wide. Any remainder of the
    // division is simply never drawn.
    props_.PutLong("horz", static_cast<int>(strip_.deviceIndependentSize().width()) / States());
    update();
    return true;
}

void DCIcon::SetStrip(const QPixmap& strip) {
    if (strip.isNull()) {
        strip_ = QPixmap();
        return;
    }
    Colour key = 0;
    // The key colour is "color.trsp" when it parses; otherwise it is the strip's top-left pixel.
    QColor keyColour = ParseColourText(props_.GetString("color.trsp"), key) ? ToQColor(key)
                                                                            : strip.toImage().pixelColor(0, 0);
    strip_ = KeyOutColour(strip, keyColour);
    props_.PutLong("horz", static_cast<int>(strip_.deviceIndependentSize().width()) / States());
    update();
}

int DCIcon::State() const {
    int state = props_.GetInt("state", 0);
    // An out-of-range stored state reads as 0, but the stored value itself is left as it is.
    return state >= 0 && state < States() ? state : 0;
}

void DCIcon::SetState(int state) {
    props_.PutLong("state", state);
    update();
}

// Wraps around: with 3 states, state 2 advances to 0. It does not repaint; its callers call update
// afterwards.
void DCIcon::AdvanceState() { props_.PutLong("state", (State() + 1) % States()); }

void DCIcon::Move(int x, int y, int width, int height, int flags) {
    QRect place = geometry();
    // Bit 2 skips the move and bit 1 skips the resize, so flags 3 keeps the geometry unchanged.
    if (!(flags & 2)) place.moveTo(x, y);
    if (!(flags & 1)) place.setSize(QSize(width, height));
    setGeometry(place);
}

bool DCIcon::Animate(int first, int last, int periodMs, const std::string& hint, bool random) {
    StopAnimation();
    // Clamped to the strip: first -2 and last 10 with 4 states become 0..3. On false the earlier
    // animation is still stopped.
    first = std::max(first, 0);
    last = std::min(last, States() - 1);
    if (last < first) return false;
    props_.PutLong("state1", first);
    props_.PutLong("state2", last);
    props_.Put("animation", hint);
    props_.PutLong("select", random ? 1 : 0);
    // "random" stores the size of the range, which is the modulus AnimationStep uses for random
    // picks.
    props_.PutLong("random", last - first + 1);
    random_.seed(static_cast<unsigned>(TickMs()));
    animation_.start(std::max(1, periodMs));
    return true;
}

void DCIcon::StopAnimation() {
    animation_.stop();
    props_.Put("animation", "");
}

void DCIcon::AnimationStep() {
    const int first = props_.GetInt("state1", 0);
    const int last = props_.GetInt("state2", 0);
    int state;
    if (props_.GetInt("select", 0) != 0) {
        // A random pick is first plus a value below the range size. Sequential stepping adds 1 and
        // goes back to first when the state passes last, or when it started outside the range.
        state = first + static_cast<int>(random_() % static_cast<unsigned>(std::max(1, props_.GetInt("random", 1))));
    } else {
        state = props_.GetInt("state", 0) + 1;
        if (state > last || state < first) state = first;
    }
    SetState(state);
}

QColor DCIcon::PropColour(const char* key, const char* def) const {
    Colour colour = 0;
    if (!ParseColourText(props_.GetString(key, def), colour)) ParseColourText(def, colour);
    return ToQColor(colour);
}

void DCIcon::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), PropColour("color.back", "#FFFFFF"));
    const QColor over = PropColour("color.over", "#A0BEF0");
    if (hover_ && isEnabled()) {
        QColor wash = over;
        wash.setAlpha(24);
        painter.fillRect(rect(), wash);
        painter.setPen(over);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const int horz = props_.GetInt("horz", 0);
    if (!strip_.isNull() && horz > 0) {
        const qreal ratio = strip_.devicePixelRatio();
        const int imageHeight = static_cast<int>(strip_.deviceIndependentSize().height());
        // The source rectangle is in device pixels: at ratio 2 with horz 24, state 1 reads x 48 to
        // 96. The target is centred in the widget in logical pixels.
        QRectF source(State() * horz * ratio, 0, horz * ratio, imageHeight * ratio);
        QRectF target((width() - horz) / 2, (height() - imageHeight) / 2, horz, imageHeight);
        painter.drawPixmap(target, strip_, source);
    }
    // Drawn last, so a disabled icon has its hover frame and image veiled as well.
    if (!isEnabled()) VeilControl(painter, rect(), Qt::white, 144);
}

void DCIcon::SetHover(bool on) {
    if (hover_ == on) return;
    hover_ = on;
    if (on) {
        std::string cursor = props_.GetString("cursor");
        // The pointing hand is used only for single-state icons whose "cursor" is "hand".
        setCursor(States() == 1 && cursor == "hand" ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The poll clears hover once the pointer is outside, even when no further move or leave
        // event comes.
        leaveCheck_.start();
    } else {
        leaveCheck_.stop();
        unsetCursor();
    }
    update();
}

void DCIcon::CheckPointer() {
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) SetHover(false);
}

void DCIcon::mouseMoveEvent(QMouseEvent* event) { SetHover(rect().contains(event->position().toPoint())); }

void DCIcon::leaveEvent(QEvent* event) {
    SetHover(false);
    QWidget::leaveEvent(event);
}

void DCIcon::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void DCIcon::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // With autostate 2 the press advances the state and the release advances it again, two steps
    // per full click.
    if (props_.GetInt("autostate", 0) == 2) AdvanceState();
    update();
}

void DCIcon::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // A release outside the widget only repaints, so dragging off cancels the click.
    if (!rect().contains(event->position().toPoint())) return update();
    const int autostate = props_.GetInt("autostate", 0);
    if (autostate == 1 || autostate == 2) AdvanceState();
    if (owner_) {
        DProps arguments;
        arguments.Put("from", props_.GetString("name"));
        arguments.Put("id", props_.GetString("id"));
        arguments.PutLong("state", State());
        // On a non-zero answer the state is taken from the "state" the owner left in the
        // arguments, and the current state is kept when that key is absent.
        if (owner_->OnCommand(cmd::kCommand, &arguments) != 0) props_.PutLong("state", arguments.GetInt("state", State()));
    } else {
        emit clicked(props_.GetInt("id", 0), State());
    }
    update();
}

bool DCIcon::QueryHint(const QPoint& local, HintText& out) const {
    (void)local;
    // While animating, the animation's hint replaces "hint". An empty text means no hint, and the
    // point is not used.
    std::string text = props_.GetString(IsAnimating() ? "animation" : "hint");
    if (text.empty()) return false;
    out.head.clear();
    out.text = text;
    return true;
}

QSize DCIcon::sizeHint() const {
    if (strip_.isNull()) return {24, 24};
    // Four pixels are added to both the frame width and the strip height.
    return {props_.GetInt("horz", 24) + 4, static_cast<int>(strip_.deviceIndependentSize().height()) + 4};
}
