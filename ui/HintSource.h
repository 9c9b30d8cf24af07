#pragma once
// How the hint window asks a control for its hint, and how a control asks what colour lies
// behind it. Widgets implement these next to QWidget.
#include <QColor>
#include <QPoint>
#include <string>

struct HintText {
    std::string head;
    std::string text;
};

class IHintSource {
public:
    virtual ~IHintSource() = default;
    // The hint for a point in the widget's own coordinates; false when there is none there.
    virtual bool QueryHint(const QPoint& local, HintText& out) const = 0;
};

class IBackColourSource {
public:
    virtual ~IBackColourSource() = default;
    // The colour this widget shows at a global point; false when the point is not its own.
    virtual bool BackColourAt(const QPoint& global, QColor& out) const = 0;
};
