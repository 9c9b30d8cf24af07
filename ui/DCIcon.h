#pragma once
// An icon button with states: a horizontal strip of equally wide images, one per state.
//
// Properties: "id", "name" ("DCIcon"), "rsrc" (the strip's image name), "states" (1),
// "state" (0), "autostate" (0: the owner sets states; 1: a click advances the state;
// 2: pressing advances it and releasing advances it again), "cursor" ("hand" for the
// pointing hand), "hint", "color.back" (white), "color.over" (#A0BEF0), "color.trsp"
// (the strip's top-left pixel, for strips without transparency of their own), and the
// computed "horz" and animation keys "state1", "state2", "select", "random", "animation".
//
// A click sends the owner "command" with {"from" = "name", "id", "state"}; a non-zero answer
// makes the list's "state" the icon's. Without an owner, clicked(id, state) is emitted.
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <random>

#include "HintSource.h"
#include "core/Command.h"

class DCIcon : public QWidget, public IHintSource {
    Q_OBJECT
public:
    DCIcon(QWidget* parent, const DProps& props, DPropsCommand* owner = nullptr);

    DProps& Props() { return props_; }
    // Loads the strip named by "rsrc"; false (drawing nothing) when there is none.
    bool LoadStrip();
    // Uses the bitmap as the strip; its top-left pixel (or "color.trsp") becomes transparent.
    void SetStrip(const QPixmap& strip);

    int State() const;
    void SetState(int state);
    int States() const { return std::max(1, props_.GetInt("states", 1)); }
    void SetHint(const std::string& hint) { props_.Put("hint", hint); }

    // flags 1 keeps the size, 2 keeps the position.
    void Move(int x, int y, int width, int height, int flags = 0);
    void Redraw() { update(); }

    // Cycles the state from first to last every period milliseconds (randomly when asked),
    // showing hint instead of "hint" meanwhile. False when last < first after clamping.
    bool Animate(int first, int last, int periodMs, const std::string& hint, bool random);
    void StopAnimation();
    bool IsAnimating() const { return animation_.isActive(); }
    // One animation step (the timer's; tests call it directly).
    void AnimationStep();

    bool QueryHint(const QPoint& local, HintText& out) const override;
    QSize sizeHint() const override;

signals:
    void clicked(int id, int state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AdvanceState();
    void SetHover(bool on);
    void CheckPointer();
    QColor PropColour(const char* key, const char* def) const;

    DProps props_;
    DPropsCommand* owner_;
    QPixmap strip_;
    bool hover_ = false;
    QTimer leaveCheck_;
    QTimer animation_;
    std::minstd_rand random_;
};
