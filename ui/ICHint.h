#pragma once
// The hint window of one top-level window. While enabled it polls every 50 ms: the widget
// under the pointer (or the nearest of its ancestors that has something to say) is asked
// through IHintSource, else the hint registry (SetWindowHint) is read. The hint shows after
// the delay at the pointer, inside the screen's work area, and hides after the duration.
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "HintLogic.h"
#include "HintSource.h"

// Registers a hint text for a plain widget that cannot answer hint queries itself (an empty
// text removes it). A text "$" followed by the decimal number of another widget (written
// with WidgetHintNumber) asks that widget instead. Interface thread only.
void SetWindowHint(QWidget* widget, const std::string& text);
std::string WindowHint(const QWidget* widget);
std::string WidgetHintNumber(const QWidget* widget);

class ICHint : public QWidget {
    Q_OBJECT
public:
    // One per top-level window; the hint window is a tool-tip window of its own.
    explicit ICHint(QWidget* topLevel);
    ~ICHint() override;

    void Enable(bool on);
    bool IsEnabled() const { return poll_.isActive(); }
    void SetTiming(int delayMs, int durationMs);
    void SetFonts(const QFont& headFont, const QFont& textFont);
    void SetImmediate(bool immediate);

    // One poll for a pointer position (the timer's; tests call it with their own clock).
    void Poll(const QPoint& globalPointer, std::int64_t nowMs);
    // What the hint shows now (empty when nothing has a hint under the pointer).
    const HintSchedule::Hint& Current() const { return schedule_.Current(); }
    bool IsShowing() const { return showing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FindHint(const QPoint& globalPointer, HintSchedule::Hint& out) const;
    void OnTimer();
    void ResizeToText();
    void ShowAt(const QPoint& globalPointer);
    void Park();

    QPointer<QWidget> topLevel_;
    QTimer poll_;
    bool polling_ = false;
    bool showing_ = false;
    HintSchedule schedule_;
    QFont headFont_;
    QFont textFont_;
    QSize headSize_;
};
