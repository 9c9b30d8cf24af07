#pragma once
// DCCPie: a ring chart. Any number of ring segments, each given by its angular range (turns,
// PieGeometry.h) and its inner and outer radius (fractions of the chart radius), with labels
// placed so that they never overlap (LabelLayout.h).
//
// Settings (Settings(), before HostWindow): "name" ("DCCPie", sent as "from"),
// "color.back" (the chart's background; black when unset), "border" (a thin frame around the
// window), "hidden" (created invisible), "font.label" (default label font, an application
// font name), "color.label" (default label colour, black).
//
// Item keys set by the owner: "id" (the item's identity, >= 0; an item with the same id is
// replaced), "angle.beg", "angle.end", "radius.beg", "radius.end", "color.back",
// "color.line", "label" (none when empty), "label.font", "label.color", "label.align"
// (textflags), "label.angle" (turns; the label's position, default the middle of the range;
// when set it is also the placement angle list), "label.offset" (turns added to the label's
// position), "label.order" (position codes, LabelLayout.h), "label.shift" (pixels between
// anchor and text, default 3), "label.prior" (priority, default 1; 0 is always shown),
// "anchor.radius", "anchor.color" (a dot at the anchor), "item", "data" (the owner's).
// Keys the chart writes, in window pixels: "scale" (the diameter, "%.5f"), "pt0" (the
// centre), "root" (1 for a whole disc), "rc1" and "rc2" (boxes of the outer and inner
// circle), "pt1" and "pt2" (the points at "angle.end" and "angle.beg" on the chart circle).
//
// Commands to the owner, each with "from" = "name":
//   "hint.info"             the pointer rests on an item with id > 0: "id", "data" (the
//                           item's list) -> "text"
//   "context.menu.get"      right button: "hmenu", "lastID" = 0, "data" (the item under the
//                           pointer, or none); the owner appends commands (ui/lists/DCMenu.h)
//   "context.menu.process"  a command was chosen: "menuID", "data"
//   "command"               left button released: a copy of the settings
//   "error"                 the window cannot be made: "type" = "window"
//
// The chart is drawn antialiased at the window's scale and device pixel ratio; the rings are
// kept in one image of the window's size until the items or the size change, and the labels
// are placed once after they change. Items do not move when the window is resized: the owner
// rebuilds its chart for the new size.
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "LabelLayout.h"
#include "PieGeometry.h"
#include "PieSink.h"
#include "core/Command.h"
#include "ui/HintSource.h"

class DCCPie : public QWidget, public IHintSource, public IPieSink {
    Q_OBJECT
public:
    explicit DCCPie(QWidget* parent = nullptr);
    ~DCCPie() override;

    DProps& Settings() { return settings_; }
    const DProps& Settings() const { return settings_; }
    std::string Name() const { return settings_.GetString("name", "DCCPie"); }

    // Places the chart in parent at area, named name (when not empty), talking to owner.
    // False, with "error" sent to the owner, without a parent.
    bool HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner);
    // Forgets the owner and leaves the parent; the chart keeps its items.
    void Detach();
    // Removes every item and label.
    void Clear();
    void Resize(int width, int height);
    void ShowChart(bool on) { setVisible(on); }
    void Redraw() { update(); }
    // Paints the whole chart (rings, labels) onto a painter of the window's size.
    void Draw(QPainter& painter);
    // The id of the first item (ascending ids) under a point of the window; 0 inside the
    // window but on no item; -1 outside it, or without a window. No point: the pointer's.
    int HitTest(std::optional<QPoint> point = std::nullopt) const;
    // The context menu of an item (-1: the one under the pointer) at a screen position.
    void ContextMenu(int id, const QPoint& globalPosition);
    bool IsValid() const { return parentWidget() != nullptr; }

    // IPieSink: items and free labels. A free label's keys: "label", "label.font",
    // "label.color", "label.align", "label.order" (default "9"), "label.angle" (degrees,
    // default "0"), "label.shift", "label.prior", "anchor.radius", "anchor.color", and the
    // anchor "pos.x", "pos.y" divided by "pos.scale" (default 1).
    void AddItem(const DProps& item) override;
    void AddLabel(const DProps& label) override;

    // What the chart holds.
    int ItemCount() const { return static_cast<int>(items_.size()); }
    const DProps* Item(int id) const;
    // The item's segment; null for an unknown id.
    const RingSegment* Segment(int id) const;
    const PieFrame& Frame() const { return frame_; }
    LabelLayout& Labels() { return labels_; }
    // The item the pointer rests on (highlighted), or 0.
    int HoveredId() const { return hovered_; }
    // Bytes of the rings image: the window's size at its pixel ratio, whatever the items.
    std::size_t RingImageBytes() const {
        return static_cast<std::size_t>(rings_.width()) * static_cast<std::size_t>(rings_.height()) *
               static_cast<std::size_t>(rings_.depth() / 8);
    }

    // IHintSource
    bool QueryHint(const QPoint& local, HintText& out) const override;
    QSize sizeHint() const override { return {300, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct PieItem {
        DProps props;
        RingSegment segment;
        QPainterPath path;  // empty when the item has no segment
        QColor back;
        QColor line;
    };

    std::intptr_t Send(std::string_view command, DProps& props) const;
    void AddItemLabel(const DProps& item, const RingSegment& segment);
    IOPText& NewLabel(const DProps& source, const std::string& text, double shift);
    QColor BackColour() const;
    void DrawRings(QPainter& painter) const;
    void DrawHover(QPainter& painter) const;
    void InvalidateRings();
    void SetHovered(int id);

    DProps settings_;
    DPropsCommand* owner_ = nullptr;
    std::map<int, PieItem> items_;
    LabelLayout labels_;
    PieFrame frame_;
    QPixmap rings_;  // the rings at the window's size and device pixel ratio
    bool ringsValid_ = false;
    int hovered_ = 0;
};

// The ring segment's outline as a path in window pixels.
QPainterPath RingSegmentPath(const PieFrame& frame, const RingSegment& segment);
