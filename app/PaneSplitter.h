#pragma once
// The 3-pixel vertical bar between two areas: painted in "panel.border" with a darker line
// down its middle, dragged with the left button. It reports the pointer's x in its parent
// while dragging and once more when released; the owner decides the new ratio.
#include <QWidget>

class PaneSplitter : public QWidget {
    Q_OBJECT
public:
    explicit PaneSplitter(QWidget* parent);
    bool IsDragging() const { return dragging_; }

signals:
    void dragged(int parentX);
    void released(int parentX);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
};
