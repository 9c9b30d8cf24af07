/*
 * Keeps a prepared markup string and its layout, and rebuilds the layout whenever the text changes
 * or the widget is resized. The layout items are painted inside an optional one-pixel frame.
 * SetMarkup is the only place that replaces the stored text. Relayout, heightForWidth and
 * paintEvent all work from that stored copy and from the view's properties, so fonts or colours
 * changed through Props show only after Relayout. Mouse moves choose the cursor from the item
 * under the pointer, and a left press hands a copy of the properties to the owner as a command.
 */
#include "DCText.h"

#include <QMouseEvent>
#include <QPainter>

#include "UiResources.h"

// Defaults are put first so that caller properties copied over them by CopyKeys win; "id" is then
// mirrored into "controlID".
DCText::DCText(QWidget* parent, DPropsCommand* owner, const DProps* props) : QWidget(parent), owner_(owner) {
    props_.Put("name", "DCText");
    props_.Put("color.back", "#F0F0F0");
    if (props) props_.CopyKeys(props);
    if (props_.Has("id")) props_.Put("controlID", props_.GetString("id"));
    Colour back = 0;
    // A colour text that does not parse leaves back_ at its initialised value rather than a zero
    // colour.
    if (ParseColourText(props_.GetString("color.back"), back)) back_ = back;
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (props_.GetInt("hidden", 0) != 0) hide();
}

// The frame takes one pixel on each side, so layout width and hit points are offset by it; e.g. a
// 200-pixel view with "border" set lays text out in 198 pixels.
int DCText::Inset() const { return props_.GetInt("border", 0) != 0 ? 1 : 0; }

int DCText::LayoutWidth(int widgetWidth) const { return std::max(0, widgetWidth - 2 * Inset()); }

QPoint DCText::ToLayout(const QPoint& point) const { return point - QPoint(Inset(), Inset()); }

// The text is laid out into a local first, so a failed parse leaves markup_ and layout_ untouched
// and only "error" changes.
bool DCText::SetMarkup(std::string_view text, bool redraw) {
    std::string colour = props_.GetString("color");
    std::string prepared = PrepareMarkup(text, colour.empty() ? nullptr : colour.c_str());
    MarkupLayout layout;
    if (!LayoutMarkup(prepared, LayoutWidth(width()), props_, NamedFontMeasure(), layout)) {
        props_.PutLong("error", -1);
        return false;
    }
    markup_ = std::move(prepared);
    layout_ = std::move(layout);
    props_.Put("align", layout_.align);
    props_.PutLong("error", 1);
    // updateGeometry makes parent layouts ask heightForWidth again for the new text.
    updateGeometry();
    if (redraw) update();
    return true;
}

// If the stored text fails to lay out at the new width, the old layout is kept and simply
// repainted.
void DCText::Relayout() {
    if (markup_.empty()) return;
    MarkupLayout layout;
    if (LayoutMarkup(markup_, LayoutWidth(width()), props_, NamedFontMeasure(), layout)) layout_ = std::move(layout);
    update();
}

void DCText::Resize(int width, int height) { resize(width, height); }

void DCText::Show(bool on) { setVisible(on); }

void DCText::SetBackColour(Colour colour) {
    back_ = colour;
    props_.Put("color.back", ColourToHtml(colour));
    update();
}

const MarkupItem* DCText::ItemAt(const QPoint& point) const {
    QPoint at = ToLayout(point);
    return MarkupItemAt(layout_, at.x(), at.y());
}

// Lays the text out again at the asked width without touching layout_, and falls back to the
// current height on failure; empty text needs only the frame, 2 pixels or 0.
int DCText::heightForWidth(int width) const {
    if (markup_.empty()) return 2 * Inset();
    MarkupLayout layout;
    if (!LayoutMarkup(markup_, LayoutWidth(width), props_, NamedFontMeasure(), layout)) return height();
    return layout.height + 2 * Inset();
}

QSize DCText::sizeHint() const { return {200, heightForWidth(200)}; }

void DCText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void DCText::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    // WA_OpaquePaintEvent is set, so the whole rect must be filled on every paint.
    painter.fillRect(rect(), ToQColor(back_));
    if (Inset() > 0) {
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Item rects are in layout coordinates; translating by the inset matches the offset ToLayout
    // removes in hit tests.
    painter.translate(Inset(), Inset());
    const Colour linkBlue = MakeColour(0, 0, 0xFF);
    for (const MarkupItem& item : layout_.items) {
        if (item.text.empty()) continue;
        QFont font = NamedFont(item.font);
        painter.setFont(font);
        painter.setPen(ToQColor(item.colour));
        QFontMetrics metrics(font);
        const UiRect drawn = item.DrawnRect();
        // drawText takes a baseline point, so the font's ascent is added to the item's top.
        painter.drawText(QPoint(drawn.left, drawn.top + metrics.ascent()), ToQString(item.text));
        // Only links still in the default link blue get a one-pixel underline at the baseline
        // moved by the item's shift; links recoloured by markup are drawn without one.
        if (item.link && item.colour == linkBlue) {
            const int y = item.Baseline() + item.shift;
            painter.fillRect(QRect(drawn.left, y, drawn.Width(), 1), ToQColor(linkBlue));
        }
    }
}

void DCText::mouseMoveEvent(QMouseEvent* event) {
    const MarkupItem* item = ItemAt(event->position().toPoint());
    setCursor(item && item->link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void DCText::mousePressEvent(QMouseEvent* event) {
    // Other buttons, or a view without an owner, fall through to the base handler; a handled left
    // press does not call it.
    if (event->button() != Qt::LeftButton || !owner_) return QWidget::mousePressEvent(event);
    const MarkupItem* item = ItemAt(event->position().toPoint());
    DProps arguments(props_);
    arguments.Put("from", props_.GetString("name"));
    // A press on a link sends its href; anywhere else sends the owner's address as text.
    arguments.Put("name", item && item->link ? item->href : PointerToText(owner_));
    // Bits combine; e.g. a left press with Ctrl and Shift held gives 1 | 4 | 8 = 13.
    int flags = 1;
    if (event->modifiers() & Qt::ShiftModifier) flags |= 4;
    if (event->modifiers() & Qt::ControlModifier) flags |= 8;
    arguments.PutLong("flags", flags);
    owner_->OnCommand(cmd::kCommand, &arguments);
}
