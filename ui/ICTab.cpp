/*
 * Implements a tab strip whose settings, colours and computed lines live in props_, with each tab
 * held as a property set in a vector. Layout measures each caption, asks LayoutTabStrip for the
 * geometry, and writes the results back into props_ and into each tab. Drawing, hit tests and
 * hints read geometry_ together with the "offset" property. A left click selects the tab under it;
 * Select with notify emits tabSelected and then a kTabChanged command carrying the arguments a
 * panel passes to its owner.
 */
#include "ICTab.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "UiResources.h"

ICTab::ICTab(QWidget* parent) : ICControl(parent) {
    // These are the defaults the drawing code reads. Each KeyColour call also carries the same
    // default text, used when a stored colour does not parse.
    props_.PutLong("gap", 4);
    props_.PutLong("offset", 0);
    props_.PutLong("bottom", 0);
    props_.Put("color.pen", "#707070");
    props_.Put("color.brush.around", "#707070");
    props_.Put("color.brush.back", "#FAFAFA");
    props_.Put("color.brush.tab", "#FAFAFA");
    props_.Put("color.brush.selected", "#FFFFFF");
    props_.Put("color.tab.corner", "#C3C3C3");
    props_.Put("comment", "");
}

void ICTab::Attach(int controlId, int groupKey, const QString& caption) {
    ICControl::Attach(controlId, groupKey, caption);
    // Attach lays out the tabs that exist at that moment.
    Layout();
}

void ICTab::AddTab(const DProps& tab) {
    // No layout happens here; the new tab gets its place at the next Layout.
    tabs_.push_back(tab);
    // The layout writes the computed "width" back; the caller's own width is kept apart so
    // a later layout (another font, say) still knows which tabs have one.
    if (tab.GetInt("width", 0) > 0) tabs_.back().PutLong("width.own", tab.GetInt("width"));
}

void ICTab::ClearTabs() {
    tabs_.clear();
    // geometry_ is emptied together with the tabs, so drawing and hit tests cannot read the places
    // of tabs that are gone.
    geometry_ = {};
}

int ICTab::Select(int index, bool notify) {
    // An index out of range leaves the selection unchanged and returns -1.
    if (index < 0 || index >= TabCount()) return -1;
    props_.PutLong("selected", index);
    if (notify) {
        DProps arguments;
        arguments.Put("msg", "WM_COMMAND");
        arguments.PutLong("id", ControlId());
        arguments.Put("type", "tab");
        arguments.PutLong("tab", index);
        // The signal goes out before the command, so direct listeners see the new index before the
        // panel forwards the tab change.
        emit tabSelected(index);
        SendCommand(notifycode::kTabChanged, arguments);
    }
    update();
    return index;
}

void ICTab::SetComment(const QString& text, const QString& hint) {
    props_.Put("comment", ToUtf8(text));
    // A null hint keeps the previous comment hint, while an empty but non-null hint replaces it.
    if (!hint.isNull()) props_.Put("comment.hint", ToUtf8(hint));
    update();
}

QFont ICTab::CaptionFont() const {
    std::string name = props_.GetString("font");
    return name.empty() ? font() : NamedFont(name);
}

QFont ICTab::CommentFont() const {
    std::string name = props_.GetString("font.comment");
    return name.empty() ? font() : NamedFont(name);
}

void ICTab::Layout() {
    QFontMetrics metrics(CaptionFont());
    std::vector<TabInput> inputs;
    for (const DProps& tab : tabs_) {
        // Two trailing spaces widen each measured caption, giving every tab room beyond its bare
        // text.
        QString caption = ToQString(tab.GetString("text")) + QStringLiteral("  ");
        // width.own is 0 for tabs without a width from the caller, which leaves their width to
        // LayoutTabStrip.
        inputs.push_back({metrics.horizontalAdvance(caption), metrics.height(), tab.GetInt("width.own", 0)});
    }
    // The strip is laid out from 0. "offset" is added only when drawing and hit testing, so
    // shifting the strip needs no new layout.
    geometry_ = LayoutTabStrip(props_.GetInt("gap", 4), 0, height(), inputs);
    // The computed lines are copied into props_ so they can be read like any other property.
    props_.PutLong("line.upper", geometry_.lineUpper);
    props_.PutLong("line.base", geometry_.lineBase);
    props_.PutLong("line.lower", geometry_.lineLower);
    props_.PutLong("line.offs", geometry_.lineOffs);
    props_.PutLong("line.right", geometry_.lineRight);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const TabPlace& place = geometry_.tabs[i];
        tabs_[i].PutLong("pos", place.pos);
        tabs_[i].PutLong("width", place.width);
        tabs_[i].PutLong("text.pos", place.textPos);
        tabs_[i].PutLong("text.width", place.textWidth);
        tabs_[i].PutLong("text.top", place.textTop);
    }
    update();
}

void ICTab::OnSize(int width, int height) {
    (void)width;
    (void)height;
    Layout();
}

void ICTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) Layout();
    else if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

QSize ICTab::sizeHint() const {
    QFontMetrics metrics(CaptionFont());
    // The width is the strip's right end plus 20. The height is one caption line plus three gaps
    // plus 6, which gives 16 + 12 + 6 = 34 for a 16-pixel font and the default gap of 4.
    return {geometry_.lineRight + 20, metrics.height() + 3 * props_.GetInt("gap", 4) + 6};
}

QColor ICTab::KeyColour(const char* key, const char* def) const {
    Colour colour = 0;
    // A stored colour text that does not parse falls back to the default text.
    if (!ParseColourText(props_.GetString(key, def), colour)) ParseColourText(def, colour);
    return ToQColor(colour);
}

void ICTab::DrawBackground(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, KeyColour("color.brush.back", "#FAFAFA"));
    painter.fillRect(QRect(0, height() - 1, width(), 1), KeyColour("color.pen", "#707070"));
}

void ICTab::DrawTab(QPainter& painter, int index) {
    const TabPlace& place = geometry_.tabs[static_cast<size_t>(index)];
    const int h = height();
    const int x0 = props_.GetInt("offset", 0) + place.pos;
    const bool selected = index == Selected();
    const bool bottomLine = props_.GetInt("bottom", 0) != 0;
    const bool first = index == 0;
    const bool last = index == TabCount() - 1;
    const QColor pen = KeyColour("color.pen", "#707070");
    const QColor around = KeyColour("color.brush.around", "#707070");
    const QColor fill = selected ? KeyColour("color.brush.selected", "#FFFFFF") : KeyColour("color.brush.tab", "#FAFAFA");
    const QColor corner = KeyColour("color.tab.corner", "#C3C3C3");

    // The frame reaches one pixel below the strip so that a selected tab opens into the
    // area under it; the selected tab stands 3 pixels taller.
    QRect frame(QPoint(x0, geometry_.lineUpper - (selected ? 3 : 0)), QPoint(x0 + place.width + 1, h));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(around);
    painter.drawRoundedRect(frame, 2, 2);
    painter.setBrush(fill);
    // The fill is inset by one pixel except at the bottom, so the "around" colour shows as a
    // one-pixel rim on the top and sides.
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, 0), 2, 2);
    if (first) {
        // The first tab squares its lower-left corner with the fill and draws a pen line down its
        // left side; the last tab does the same on its right.
        painter.fillRect(QRect(x0, h - 4, 4, 4), fill);
        painter.fillRect(QRect(x0, frame.top() + 2, 1, h - frame.top() - 2), pen);
    }
    if (last) {
        painter.fillRect(QRect(frame.right() - 3, h - 4, 4, 4), fill);
        painter.fillRect(QRect(frame.right(), frame.top() + 2, 1, h - frame.top() - 2), pen);
    }
    // Softened top corners.
    painter.fillRect(QRect(frame.left(), frame.top(), 1, 1), corner);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, 1), corner);
    painter.fillRect(QRect(frame.left() + 1, frame.top() + 1, 1, 1), KeyColour("color.brush.tab", "#FAFAFA"));
    painter.fillRect(QRect(frame.right() - 1, frame.top() + 1, 1, 1), KeyColour("color.brush.tab", "#FAFAFA"));
    // The selected tab paints its fill over the strip's bottom pen line, so it opens into the area
    // below. Other tabs draw the pen line under themselves.
    if (selected) {
        painter.fillRect(QRect(x0 + 1, h - 1, place.width, 1), fill);
    } else {
        painter.fillRect(QRect(x0, h - 1, place.width + 2, 1), pen);
        if (bottomLine) painter.fillRect(QRect(x0, h - 1, place.width + 2, 1), pen);
    }

    painter.setFont(CaptionFont());
    painter.setPen(isEnabled() ? Qt::black : QColor(0x80, 0x80, 0x80));
    // The selected caption sits one pixel higher, following its taller frame.
    QRect caption(x0 + place.textPos, geometry_.lineUpper - (selected ? 1 : 0), place.textWidth,
                  h + 1 - geometry_.lineUpper);
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, ToQString(Tab(index).GetString("text")));
    painter.restore();
}

void ICTab::DrawContent(QPainter& painter, const QRect& rect) {
    (void)rect;
    // The selected tab is drawn last, so its taller frame overlaps its neighbours.
    for (int i = 0; i < TabCount(); ++i)
        if (i != Selected()) DrawTab(painter, i);
    if (Selected() >= 0 && Selected() < TabCount()) DrawTab(painter, Selected());

    std::string comment = props_.GetString("comment");
    UiRect place = TabCommentRect(geometry_, props_.GetInt("offset", 0), {width(), height()});
    if (comment.empty() || place.IsEmpty()) return;
    QFont font = CommentFont();
    // Leading words are dropped until the comment fits the space beside the tabs; the rest is
    // drawn right-aligned.
    FitLeadingWords(FontTextMeasure(font), place.Width(), comment);
    painter.setFont(font);
    painter.setPen(isEnabled() ? QColor(0x40, 0x40, 0x40) : QColor(0x80, 0x80, 0x80));
    painter.drawText(QRect(place.left, place.top, place.Width(), place.Height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, ToQString(comment));
}

bool ICTab::QueryHint(const QPoint& local, HintText& out) const {
    const int offset = props_.GetInt("offset", 0);
    // Captions are tested before the comment, so a hit on a caption takes precedence.
    int index = TabCaptionAt(geometry_, offset, local.x());
    if (index >= 0 && local.y() >= 0 && local.y() < height()) {
        out.head.clear();
        out.text = Tab(index).GetString("hint");
        return !out.text.empty();
    }
    std::string comment = props_.GetString("comment");
    if (comment.empty()) return false;
    int commentWidth = QFontMetrics(CommentFont()).horizontalAdvance(ToQString(comment));
    // The comment's hint area is its measured width, ending 5 pixels from the right edge.
    int right = width() - 5;
    if (local.x() >= right - commentWidth && local.x() < right) {
        out.head.clear();
        out.text = props_.GetString("comment.hint");
        return !out.text.empty();
    }
    return false;
}

void ICTab::mousePressEvent(QMouseEvent* event) {
    // Presses of other buttons go to QWidget's default handling.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    int index = TabIndexAt(geometry_, props_.GetInt("offset", 0), event->position().toPoint().x());
    // A press outside every tab does nothing. A press on the selected tab selects it again and
    // still notifies.
    if (index >= 0) Select(index, true);
}
