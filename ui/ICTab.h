#pragma once
// A strip of tabs drawn by the program, with an optional comment at its right end.
//
// Strip keys (Props()): "gap" (4), "offset" (0), "selected", "bottom" (0), "font" (an
// application font for the captions), "color.pen", "color.brush.around", "color.brush.back",
// "color.brush.tab", "color.brush.selected", "color.tab.corner", "comment", "font.comment",
// "comment.hint", and the computed "line.upper", "line.base", "line.lower", "line.offs",
// "line.right". Each tab is a list with "text", "hint" and an optional "width", to which the
// layout adds "pos", "width", "text.pos", "text.width" and "text.top".
//
// A left press on a tab selects it and sends command(id, 1002, {"msg" = "WM_COMMAND",
// "id", "type" = "tab", "tab" = index}) and tabSelected(index).
#include <vector>

#include "ControlLayout.h"
#include "ICControl.h"

class ICTab : public ICControl {
    Q_OBJECT
public:
    explicit ICTab(QWidget* parent = nullptr);

    DProps& Props() { return props_; }
    void AddTab(const DProps& tab);
    void ClearTabs();
    int TabCount() const { return static_cast<int>(tabs_.size()); }
    const DProps& Tab(int index) const { return tabs_.at(static_cast<size_t>(index)); }
    // Selects a tab; an index outside the list answers -1 and changes nothing.
    int Select(int index, bool notify);
    int Selected() const { return props_.GetInt("selected", -1); }
    // Computes the geometry; runs after tabs or keys change (Attach and resizing run it).
    void Layout();
    // Sets "comment" and repaints.
    void SetComment(const QString& text, const QString& hint = QString());

    const TabStripGeometry& Geometry() const { return geometry_; }

    bool QueryHint(const QPoint& local, HintText& out) const override;
    void Attach(int controlId, int groupKey, const QString& caption) override;
    QSize sizeHint() const override;

signals:
    void tabSelected(int index);

protected:
    void OnSize(int width, int height) override;
    void DrawBackground(QPainter& painter, const QRect& rect) override;
    void DrawContent(QPainter& painter, const QRect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor KeyColour(const char* key, const char* def) const;
    QFont CaptionFont() const;
    QFont CommentFont() const;
    void DrawTab(QPainter& painter, int index);

    DProps props_;
    std::vector<DProps> tabs_;
    TabStripGeometry geometry_;
};
