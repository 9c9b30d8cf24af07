/*
 * Keeps a list of frameless notice windows, newest first, placed from an anchor point at the
 * bottom right of the creator window or the desktop. AddMessage and RemoveMessages may be called
 * from any thread; off the pool's thread the work is queued to it, so windows are only touched
 * there. Each notice records its creation time from clock_, and the timer's Tick asks AgeNotice
 * whether to keep, hide or remove it. A click on a notice reaches the pool through
 * DCMess::OnCommand and is forwarded to the processor as a copy of that notice's properties.
 */
#include "DCPool.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>
#include <algorithm>

#include "DCText.h"
#include "UiResources.h"
#include "core/Lock.h"

namespace {

QColor PropColour(const DProps& props, const char* key, const char* def) {
    Colour colour = 0;
    // An unreadable property falls back to parsing the default text.
    if (!ParseColourText(props.GetString(key, def), colour)) ParseColourText(def, colour);
    return ToQColor(colour);
}

}  // namespace

DCMess::DCMess(DCPool* pool, const DProps& props, std::string_view markup, QWidget* parentWindow)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      pool_(pool),
      props_(props) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // With a parent window a tool window stays above it; without one it must ask to.
    if (!parentWindow) setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(notice::kWidth, notice::kHeight);
    text_ = new DCText(this, this, &props_);
    text_->Resize(notice::kWidth - 2 * notice::kSpacing - notice::kExtraLeft, notice::kHeight - 2 * notice::kSpacing);
    text_->SetMarkup(markup, false);
    PlaceText();
}

void DCMess::PlaceText() {
    // The text box is the notice less its spacing; a text taller than that (two lines in a
    // large font) uses the spacing rather than lose its last line.
    const int left = notice::kSpacing + notice::kExtraLeft;
    const int width = notice::kWidth - left - notice::kSpacing;
    const int textHeight = text_->TextHeight();
    int top = notice::kSpacing;
    // Only a text taller than the spaced box moves up, centred in the notice but never closer than
    // 3 pixels to the top.
    if (textHeight > notice::kHeight - 2 * notice::kSpacing) top = std::max(3, (notice::kHeight - textHeight) / 2);
    text_->setGeometry(left, top, width, notice::kHeight - top - 3);
}

void DCMess::SetShown(bool on) {
    shown_ = on;
    setVisible(on);
}

std::intptr_t DCMess::OnCommand(std::string_view command, DProps* props) {
    (void)props;
    // Answers 1 only when the click is passed to a pool, and 0 for other commands or with no pool.
    if (command != cmd::kCommand || !pool_) return 0;
    pool_->OnNoticeClicked(this);
    return 1;
}

void DCMess::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Round the window itself: top-level windows have no parent to show through corners.
    QBitmap mask(size());
    // color0 leaves a pixel outside the window shape and color1 keeps it, so only the rounded
    // rectangle remains.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setBrush(Qt::color1);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(rect(), 4, 4);
    painter.end();
    setMask(mask);
}

void DCMess::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 2-pixel border around the background, both rounded one pixel inside the window.
    const QColor border = PropColour(props_, "color.border", "#808080");
    // The whole window is filled with the border colour, and the background is painted over it as
    // a rounded rectangle inset 3 pixels.
    painter.fillRect(rect(), border);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 2, 2);
    painter.fillPath(inner, PropColour(props_, "color.back", "#F0F0F0"));
}

DCPool::DCPool(const DProps& creatorProps, DPropsCommand* processor, QWidget* creatorWindow)
    : processor_(processor), creatorWindow_(creatorWindow), clock_([] { return TickMs(); }) {
    props_.Put("name", creatorProps.GetString("name", "DCPool"));
    props_.Put("color.back", creatorProps.GetString("color.back", "#F0F0F0"));
    props_.Put("color.border", creatorProps.GetString("color.border", "#808080"));
    props_.CopyPrefixed(&creatorProps, "font.");
    if (creatorWindow) {
        QRect frame = creatorWindow->frameGeometry();
        // One pixel past the bottom-right corner of the creator's frame, or of the available
        // desktop when there is no creator.
        anchor_ = {frame.right() + 1, frame.bottom() + 1};
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect desktop = screen->availableVirtualGeometry();
        anchor_ = {desktop.right() + 1, desktop.bottom() + 1};
    }
    timer_.setInterval(notice::kTickMs);
    connect(&timer_, &QTimer::timeout, this, &DCPool::Tick);
}

DCPool::~DCPool() {
    timer_.stop();
    std::vector<DCMess*> notices;
    // Swapped out before deleting, so the destroyed handler of each notice finds an empty list and
    // does not erase from the vector being walked.
    notices.swap(notices_);
    for (DCMess* notice : notices) delete notice;
}

void DCPool::Start() { timer_.start(); }

void DCPool::Stop() {
    timer_.stop();
    std::vector<DCMess*> notices;
    notices.swap(notices_);
    for (DCMess* notice : notices) {
        notice->hide();
        notice->deleteLater();
    }
    count_ = 0;
    emit messagesChanged();
}

bool DCPool::OnInterfaceThread() const { return QThread::currentThread() == thread(); }

std::string DCPool::AddMessage(std::string_view markup, const DProps& commands, std::string guid) {
    // When no guid is given, one is made from the clock. The guid is returned so the caller can
    // remove the notice later.
    if (guid.empty()) guid = MakeNoticeGuid(clock_());
    if (OnInterfaceThread()) {
        AddOnInterfaceThread(std::string(markup), commands, guid);
    } else {
        // Copies travel with the queued call; the worker never touches a window.
        QMetaObject::invokeMethod(
            this, [this, text = std::string(markup), commands, guid] { AddOnInterfaceThread(text, commands, guid); },
            Qt::QueuedConnection);
    }
    return guid;
}

void DCPool::AddOnInterfaceThread(const std::string& markup, const DProps& commands, const std::string& guid) {
    // The pool's settings come first and the caller's commands override them. The counter gives
    // each notice a distinct "name".
    DProps props(props_);
    props.CopyKeys(&commands);
    props.PutLong("spacing", notice::kSpacing);
    props.Put("guid", guid);
    props.Put("name", props_.GetString("name") + "." + std::to_string(++counter_));
    auto* notice = new DCMess(this, props, markup, creatorWindow_);
    // A notice closed with its parent window leaves the list at once.
    connect(notice, &QObject::destroyed, this, [this, notice] {
        auto found = std::find(notices_.begin(), notices_.end(), notice);
        if (found == notices_.end()) return;
        notices_.erase(found);
        count_ = NoticeCount();
    });
    notice->SetCreated(clock_());
    // Inserted at the front, so the newest notice is index 0 when PlaceAll positions them.
    notices_.insert(notices_.begin(), notice);
    count_ = NoticeCount();
    PlaceAll();
    // Without allowShow_ the notice stays hidden until ShowAll shows the list.
    if (allowShow_) notice->SetShown(true);
    emit messagesChanged();
}

void DCPool::RemoveMessages(const std::string& guid) {
    if (!OnInterfaceThread()) {
        QMetaObject::invokeMethod(this, [this, guid] { RemoveOnInterfaceThread(guid); }, Qt::QueuedConnection);
        return;
    }
    RemoveOnInterfaceThread(guid);
}

void DCPool::RemoveOnInterfaceThread(const std::string& guid) {
    bool removed = false;
    // Every notice with a matching guid is removed, not only the first.
    for (auto it = notices_.begin(); it != notices_.end();) {
        if ((*it)->Guid() == guid) {
            (*it)->hide();
            // Deleted later: the removal may come from the notice's own click.
            (*it)->deleteLater();
            it = notices_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // When nothing matched, nothing is replaced and no signal is sent.
    if (!removed) return;
    count_ = NoticeCount();
    PlaceAll();
    emit messagesChanged();
}

void DCPool::ShowAll(bool on) {
    // While shownByUser_ is set, Tick ages nothing, so shown notices stay.
    shownByUser_ = on;
    if (on) PlaceAll();
    for (DCMess* notice : notices_) notice->SetShown(on);
    emit messagesChanged();
}

void DCPool::SetAnchor(int x, int y) {
    anchor_ = {x, y};
    PlaceAll();
}

void DCPool::AllowShow(bool on) { allowShow_ = on; }

DCMess* DCPool::Notice(int index) const {
    return index >= 0 && index < NoticeCount() ? notices_[static_cast<size_t>(index)] : nullptr;
}

void DCPool::PlaceAll() {
    for (int i = 0; i < NoticeCount(); ++i) {
        UiRect place = NoticeRect(i, anchor_);
        DCMess* notice = notices_[static_cast<size_t>(i)];
        // A notice is moved only when its position actually changes.
        if (notice->pos() != QPoint(place.left, place.top)) notice->move(place.left, place.top);
    }
}

void DCPool::Tick() {
    if (shownByUser_) return;
    const std::int64_t now = clock_();
    // Guids are collected first because RemoveOnInterfaceThread erases from notices_, which this
    // loop is iterating.
    std::vector<std::string> expired;
    for (DCMess* notice : notices_) {
        switch (AgeNotice(now - notice->Created(), notice->IsShown())) {
            case NoticeFate::Remove: expired.push_back(notice->Guid()); break;
            case NoticeFate::Hide: notice->SetShown(false); break;
            case NoticeFate::Keep: break;
        }
    }
    for (const std::string& guid : expired) RemoveOnInterfaceThread(guid);
}

void DCPool::OnNoticeClicked(DCMess* notice) {
    if (!processor_) return;
    // A copy, so the processor can change the properties without touching the notice's own.
    DProps props(notice->Props());
    processor_->OnCommand(cmd::kCommand, &props);
}
