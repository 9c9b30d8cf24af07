/*
 * Shows a pie or ring chart of items added by the owner, each an angle range and a radius range
 * around the frame's centre, with labels kept by a label set. AddItem turns an item's properties
 * into a RingSegment, a QPainterPath and colours, writes geometry texts back into the stored
 * properties, and marks the cached ring pixmap stale. Draw rebuilds that pixmap only when it is
 * stale or its size or ratio has changed, then paints the hover outline and the labels over it on
 * every paint. Mouse moves hit-test segments to set the hovered item; a right press or the
 * keyboard opens a menu that the owner fills and handles, and a left release sends the owner the
 * settings.
 */
#include "DCCPie.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "ui/TextFlags.h"
#include "ui/UiResources.h"
#include "ui/lists/DCMenu.h"

namespace {

constexpr double kEpsilon = 1e-7;
constexpr double kDefaultShift = 3;

std::string PointText(double x, double y) {
    return std::to_string(RoundHalfAway(x)) + " " + std::to_string(RoundHalfAway(y));
}

// Gives the square around a circle as left top right bottom: centre (50, 50) and radius 20 give
// "30 30 70 70".
std::string BoxText(double cx, double cy, double r) {
    return PointText(cx - r, cy - r) + " " + PointText(cx + r, cy + r);
}

// An unset or empty key keeps the fallback.
QColor ColourOf(const DProps& props, std::string_view key, Colour fallback) {
    Colour colour = fallback;
    const std::string text = props.GetString(key);
    if (!text.empty()) ParseColourText(text, colour);
    return ToQColor(colour);
}

// Centre wins over right, and vertical centre over bottom; with neither, text goes left and top.
// kRight | kBottom (0xA) gives AlignRight | AlignBottom.
Qt::Alignment QtAlignment(int flags) {
    Qt::Alignment align = Qt::AlignLeft;
    if (flags & textflags::kCenter) align = Qt::AlignHCenter;
    else if (flags & textflags::kRight) align = Qt::AlignRight;
    if (flags & textflags::kVCenter) align |= Qt::AlignVCenter;
    else if (flags & textflags::kBottom) align |= Qt::AlignBottom;
    else align |= Qt::AlignTop;
    return align;
}

// Label sizes in the application's fonts.
class FontLabelMeasure : public ILabelMeasure {
public:
    LabelTextSize Measure(std::string_view font, std::string_view text) const override {
        const QFontMetrics metrics(NamedFont(font));
        return {metrics.horizontalAdvance(ToQString(text)), metrics.height(), metrics.averageCharWidth()};
    }
};

// Labels drawn with a painter.
class PainterLabelCanvas : public ILabelCanvas {
public:
    explicit PainterLabelCanvas(QPainter& painter) : painter_(painter) {}
    void FillDot(double x, double y, double radius, Colour colour) override {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(ToQColor(colour));
        painter_.drawEllipse(QPointF(x, y), radius, radius);
    }
    void DrawLabelText(const UiRect& rect, std::string_view text, std::string_view font, Colour colour, int align,
                       bool opaque) override {
        const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
        // An opaque label first covers its rectangle with the painter's background brush.
        if (opaque) painter_.fillRect(area, painter_.background());
        painter_.setFont(NamedFont(font));
        painter_.setPen(ToQColor(colour));
        painter_.drawText(area, static_cast<int>(QtAlignment(align)) | Qt::TextSingleLine, ToQString(text));
    }

private:
    QPainter& painter_;
};

}  // namespace

QPainterPath RingSegmentPath(const PieFrame& frame, const RingSegment& segment) {
    QPainterPath path;
    // An undrawn segment gives an empty path, which DrawRings and DrawHover skip.
    if (!segment.drawn) return path;
    const QPointF centre(frame.centerX, frame.centerY);
    const QRectF outer(centre.x() - segment.outer, centre.y() - segment.outer, 2 * segment.outer, 2 * segment.outer);
    const QRectF inner(centre.x() - segment.inner, centre.y() - segment.inner, 2 * segment.inner, 2 * segment.inner);
    // A full disc or a whole ring is the outer circle plus the inner one under the odd-even rule,
    // which leaves the inner disc as a hole.
    if (segment.fullDisc || segment.WholeRing()) {
        path.addEllipse(outer);
        if (segment.inner > 0) path.addEllipse(inner);
        path.setFillRule(Qt::OddEvenFill);
        return path;
    }
    // Qt counts degrees counter-clockwise from 3 o'clock; turns run clockwise from 9 o'clock.
    const double start = 180.0 - 360.0 * segment.angleBegin;
    // A negative sweep runs clockwise: begin 0.25 with span 0.5 starts at 90 degrees (12 o'clock)
    // and sweeps -180 degrees to 6 o'clock.
    const double sweep = -360.0 * segment.span;
    // With no inner radius, the path is a wedge from the centre. Otherwise it runs along the outer
    // arc, back along the inner arc in reverse, and closes.
    if (segment.inner <= 0) {
        path.moveTo(centre);
        path.arcTo(outer, start, sweep);
    } else {
        path.arcMoveTo(outer, start);
        path.arcTo(outer, start, sweep);
        path.arcTo(inner, start + sweep, -sweep);
    }
    path.closeSubpath();
    return path;
}

DCCPie::DCCPie(QWidget* parent) : QWidget(parent) {
    settings_.Put("name", "DCCPie");
    // Mouse tracking is on so that moves without a button still update the hovered item.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    frame_ = MakePieFrame(width(), height());
    labels_.Reset({0, 0, width(), height()});
}

DCCPie::~DCCPie() = default;

// Stamps "from" onto the caller's props; with no owner, nothing is sent and 0 is answered.
std::intptr_t DCCPie::Send(std::string_view command, DProps& props) const {
    if (!owner_) return 0;
    props.Put("from", Name());
    return owner_->OnCommand(command, &props);
}

bool DCCPie::HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner) {
    owner_ = owner;
    if (!name.empty()) settings_.Put("name", name);
    if (!parent) {
        DProps error;
        error.Put("type", "window");
        // The error goes through Send, so it carries "from" and is dropped when there is no owner.
        Send("error", error);
        return false;
    }
    setParent(parent);
    setGeometry(area);
    // Rebuilds the frame that later AddItem calls take their geometry from.
    Resize(area.width(), area.height());
    setVisible(settings_.GetInt("hidden", 0) == 0);
    InvalidateRings();
    return true;
}

void DCCPie::Detach() {
    owner_ = nullptr;
    hide();
    setParent(nullptr);
}

// Resets the labels and the hover along with the items, so the next paint shows an empty chart.
void DCCPie::Clear() {
    items_.clear();
    labels_.Reset({0, 0, width(), height()});
    hovered_ = 0;
    InvalidateRings();
}

// Paths and segments of items already added were built from the old frame and are not rebuilt
// here; only the pixmap is redrawn.
void DCCPie::Resize(int width, int height) {
    if (size() != QSize(width, height)) resize(width, height);
    frame_ = MakePieFrame(width, height);
    labels_.SetArea({0, 0, width, height});
    InvalidateRings();
}

// Resizes made by Qt take the same steps as Resize.
void DCCPie::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frame_ = MakePieFrame(width(), height());
    labels_.SetArea({0, 0, width(), height()});
    InvalidateRings();
}

// Marks the pixmap stale and schedules a paint, in which Draw rebuilds it.
void DCCPie::InvalidateRings() {
    ringsValid_ = false;
    update();
}

const DProps* DCCPie::Item(int id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : &found->second.props;
}

const RingSegment* DCCPie::Segment(int id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : &found->second.segment;
}

void DCCPie::AddItem(const DProps& item) {
    // Items without an "id", or with a negative one, are ignored; an existing id is replaced.
    const int id = item.GetInt("id", -1);
    if (id < 0) return;
    PieItem entry;
    entry.props.Assign(item);
    DProps& props = entry.props;
    const double radius = frame_.Radius();
    // The stored props get the frame diameter as "scale", the centre as "pt0" and the full-disc
    // flag as "root". Drawn segments also get the outer box "rc1"; the others add the inner box
    // "rc2" and the points at the end and begin angles on the frame radius as "pt1" and "pt2".
    props.PutDouble("scale", frame_.diameter, "%.5f");
    props.Put("pt0", PointText(frame_.centerX, frame_.centerY));

    RingSpec spec;
    spec.angleBegin = item.GetDouble("angle.beg", 0);
    spec.angleEnd = item.GetDouble("angle.end", 0);
    spec.radiusBegin = item.GetDouble("radius.beg", 0);
    spec.radiusEnd = item.GetDouble("radius.end", 0);
    entry.segment = MakeRingSegment(frame_, spec);
    props.PutLong("root", entry.segment.fullDisc ? 1 : 0);
    if (entry.segment.drawn) {
        props.Put("rc1", BoxText(frame_.centerX, frame_.centerY, entry.segment.outer));
        if (!entry.segment.fullDisc) {
            props.Put("rc2", BoxText(frame_.centerX, frame_.centerY, entry.segment.inner));
            const PiePoint begin = PointAtTurn(frame_, spec.angleBegin, radius);
            const PiePoint end = PointAtTurn(frame_, spec.angleEnd, radius);
            props.Put("pt2", PointText(begin.x, begin.y));
            props.Put("pt1", PointText(end.x, end.y));
        }
        entry.path = RingSegmentPath(frame_, entry.segment);
        // Unset colours default to 0.
        entry.back = ColourOf(item, "color.back", 0);
        entry.line = ColourOf(item, "color.line", 0);
        AddItemLabel(props, entry.segment);
    }
    items_[id] = std::move(entry);
    InvalidateRings();
}

// The font falls back from the item's "label.font" to the chart's "font.label", and the default
// colour comes from the chart's "color.label" with "0" when unset. The label is measured once in
// the application fonts, then handed to labels_, which answers the reference.
IOPText& DCCPie::NewLabel(const DProps& source, const std::string& text, double shift) {
    std::string font = source.GetString("label.font");
    if (font.empty()) font = settings_.GetString("font.label");
    Colour defaultColour = 0;
    ParseColourText(settings_.GetString("color.label", "0"), defaultColour);
    auto label = std::make_unique<IOPText>(font, defaultColour, shift, source.GetInt("label.prior", 1));
    label->SetText(text, FontLabelMeasure());
    DProps& props = label->Props();
    if (source.Has("label.color")) props.Put("color", source.GetString("label.color"));
    props.Put("align", source.GetString("label.align", "0"));
    if (source.Has("anchor.radius")) props.Put("anchor.radius", source.GetString("anchor.radius"));
    if (source.Has("anchor.color")) props.Put("anchor.color", source.GetString("anchor.color"));
    return labels_.Add(std::move(label));
}

// The label turn is the middle of the angle range, or the first number of "label.angle", plus
// "label.offset": angles 0.2 and 0.4 with offset 0.05 give 0.35.
void DCCPie::AddItemLabel(const DProps& item, const RingSegment& segment) {
    const std::string text = item.GetString("label");
    if (text.empty()) return;
    const std::string angleText = item.GetString("label.angle");
    const std::string order = item.GetString("label.order");
    const double middle = (item.GetDouble("angle.beg", 0) + item.GetDouble("angle.end", 0)) / 2;
    const double turn = (angleText.empty() ? middle : LeadingDouble(angleText)) + item.GetDouble("label.offset", 0);

    // A full-disc label sits at the centre with no shift, with order "9,-1" and angle "0,-1"
    // unless the item gives its own.
    if (segment.fullDisc) {
        IOPText& label = NewLabel(item, text, 0);
        label.SetAnchor(static_cast<int>(RoundHalfAway(frame_.centerX)), static_cast<int>(RoundHalfAway(frame_.centerY)));
        label.Props().Put("anchor.order", order.empty() ? "9,-1" : order);
        label.Props().Put("anchor.angle", angleText.empty() ? "0,-1" : angleText);
        return;
    }
    IOPText& label = NewLabel(item, text, item.GetDouble("label.shift", kDefaultShift));
    // The anchor lies at the middle of the radius range, scaled by the frame radius: radius 100
    // with 0.5..1.0 puts it 75 pixels from the centre along the turn.
    const double middleRadius = frame_.Radius() * (item.GetDouble("radius.beg", 0) + item.GetDouble("radius.end", 0)) / 2;
    const PiePoint anchor = PointAtTurn(frame_, turn, middleRadius);
    label.SetAnchor(static_cast<int>(RoundHalfAway(anchor.x)), static_cast<int>(RoundHalfAway(anchor.y)));
    const double degrees = LabelDegrees(turn);
    // The left half hangs its labels to the left of their anchors, the right half to the right.
    const bool leftHalf = degrees <= 180.0 + kEpsilon;
    label.Props().Put("anchor.order", !order.empty() ? order : leftHalf ? "7,4,8,-1" : "5,2,6,-1");
    if (!angleText.empty()) {
        label.Props().Put("anchor.angle", angleText);
    } else {
        const std::string angle = FormatNumber(degrees, 0);
        label.Props().Put("anchor.angle", angle + "," + angle + "," + angle + ",-1.");
    }
}

// A free label whose position is divided by "pos.scale": pos.x 200 at scale 2 anchors at x 100. A
// scale near zero anchors at the origin instead of dividing.
void DCCPie::AddLabel(const DProps& source) {
    const double scale = source.GetDouble("pos.scale", 1.0);
    IOPText& label = NewLabel(source, source.GetString("label"), source.GetDouble("label.shift", kDefaultShift));
    if (std::fabs(scale) < kEpsilon) {
        label.SetAnchor(0, 0);
    } else {
        label.SetAnchor(static_cast<int>(RoundHalfAway(source.GetDouble("pos.x", 0) / scale)),
                        static_cast<int>(RoundHalfAway(source.GetDouble("pos.y", 0) / scale)));
    }
    label.Props().Put("anchor.order", source.GetString("label.order", "9"));
    label.Props().Put("anchor.angle", source.GetString("label.angle", "0"));
    update();
}

QColor DCCPie::BackColour() const { return ColourOf(settings_, "color.back", 0); }

// Items paint in id order, so where they overlap a higher id covers a lower one; each is filled
// and then outlined with a 1-pixel pen.
void DCCPie::DrawRings(QPainter& painter) const {
    painter.fillRect(QRect(QPoint(0, 0), size()), BackColour());
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& [id, item] : items_) {
        if (item.path.isEmpty()) continue;
        painter.fillPath(item.path, item.back);
        painter.strokePath(item.path, QPen(item.line, 1.0));
    }
    if (settings_.GetInt("border", 0) != 0) {
        // Antialiasing is off and the rectangle is shrunk by one, so the grey frame lies on the
        // outermost pixel row and column.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// The hovered item gets a 2-pixel outline in its darkened fill colour over the pixmap, so a hover
// change needs only a repaint, not a ring rebuild.
void DCCPie::DrawHover(QPainter& painter) const {
    auto found = items_.find(hovered_);
    if (found == items_.end() || found->second.path.isEmpty()) return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor outline = found->second.back.darker(160);
    painter.strokePath(found->second.path, QPen(outline, 2.0));
}

void DCCPie::Draw(QPainter& painter) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // Rebuilt when stale, or when the widget size or the device pixel ratio changes; on a ratio-2
    // screen, a 200x100 widget gets a 400x200 pixmap.
    if (!ringsValid_ || rings_.size() != pixels || rings_.devicePixelRatio() != ratio) {
        rings_ = QPixmap(pixels);
        rings_.setDevicePixelRatio(ratio);
        QPainter ringPainter(&rings_);
        DrawRings(ringPainter);
        ringsValid_ = true;
    }
    painter.drawPixmap(0, 0, rings_);
    DrawHover(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PainterLabelCanvas canvas(painter);
    // Labels are drawn anew on every paint and are never cached in the pixmap.
    labels_.Draw(canvas, 1.0);
}

void DCCPie::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    Draw(painter);
}

// Answers -1 when IsValid fails or the point is outside the widget, 0 over the background, and
// otherwise the id of the first item, in id order, whose segment holds the point. Without a point,
// the cursor position is used.
int DCCPie::HitTest(std::optional<QPoint> point) const {
    if (!IsValid()) return -1;
    const QPoint at = point ? *point : mapFromGlobal(QCursor::pos());
    if (!rect().contains(at)) return -1;
    // The centre of the pixel under the pointer.
    const double x = at.x() + 0.5;
    const double y = at.y() + 0.5;
    for (const auto& [id, item] : items_)
        if (SegmentContains(frame_, item.segment, x, y)) return id;
    return 0;
}

void DCCPie::ContextMenu(int id, const QPoint& globalPosition) {
    // An id of -1 asks for a hit test at the cursor; 0 opens the menu for the background with null
    // "data".
    if (id == -1) id = HitTest();
    if (id < 0) return;
    QMenu menu;
    DProps props;
    props.PutPointer("hmenu", &menu);
    props.PutLong("lastID", 0);
    auto found = id > 0 ? items_.find(id) : items_.end();
    if (found != items_.end()) props.PutPointer("data", &found->second.props);
    else props.PutPointer("data", nullptr);
    Send("context.menu.get", props);
    // The owner fills the menu on "context.menu.get" and must raise "lastID" above 0, or nothing
    // opens.
    if (props.GetInt("lastID", 0) <= 0 || menu.isEmpty()) return;
    // The items may be rebuilt while the menu is open; a choice about a gone item is dropped.
    const DProps* before = found != items_.end() ? &found->second.props : nullptr;
    const int chosen = MenuCommandOf(RunMenu(menu, globalPosition));
    // A result of 0 or less sends nothing.
    if (chosen <= 0) return;
    if (before && Item(id) != before) return;
    props.RemoveAt(props.Find("hmenu"));
    props.PutLong("menuID", chosen);
    Send("context.menu.process", props);
}

bool DCCPie::QueryHint(const QPoint& local, HintText& out) const {
    const int id = HitTest(local);
    // Only items give hints: the background and points outside answer false.
    if (id <= 0) return false;
    auto found = items_.find(id);
    if (found == items_.end()) return false;
    DProps props;
    props.PutLong("id", id);
    props.PutPointer("data", &found->second.props);
    // The owner must answer "hint.info" with a non-zero result and put the hint in "text"; the
    // head is always cleared.
    if (Send("hint.info", props) == 0) return false;
    out.head.clear();
    out.text = props.GetString("text");
    return !out.text.empty();
}

void DCCPie::SetHovered(int id) {
    // Repaints only when the hovered id changes, so moves within one segment cost nothing.
    if (id == hovered_) return;
    hovered_ = id;
    update();
}

void DCCPie::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QPoint local = event->position().toPoint();
        // A press outside the chart gives -1 and opens nothing; on the background (0), the menu
        // opens without item data.
        const int id = HitTest(local);
        if (id >= 0) {
            // Opened once the press has been handled, as a menu opened inside it would
            // swallow the release.
            const QPoint global = mapToGlobal(local);
            QTimer::singleShot(0, this, [this, id, global] { ContextMenu(id, global); });
        }
        // Right presses are accepted here and not passed on to QWidget.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DCCPie::mouseReleaseEvent(QMouseEvent* event) {
    // A left release sends the settings to the owner, is accepted, and does not reach QWidget.
    if (event->button() == Qt::LeftButton) {
        DProps props;
        props.Assign(settings_);
        Send(cmd::kCommand, props);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DCCPie::mouseMoveEvent(QMouseEvent* event) {
    const int id = HitTest(event->position().toPoint());
    // The background and points outside both clear the hover.
    SetHovered(id > 0 ? id : 0);
    QWidget::mouseMoveEvent(event);
}

void DCCPie::leaveEvent(QEvent* event) {
    // Leaving the widget removes the hover outline.
    SetHovered(0);
    QWidget::leaveEvent(event);
}

void DCCPie::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's menu opens on the press; the keyboard's opens for the highlighted item.
    if (event->reason() != QContextMenuEvent::Mouse) ContextMenu(hovered_, mapToGlobal(rect().center()));
    event->accept();
}
