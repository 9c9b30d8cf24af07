#pragma once
// One line of plain text on a panel: status texts, info values, comment lines. Texts are
// shown as they are (a path may hold "#" or "<"), shortened with an ellipsis when they do
// not fit; a shortened text shows in full as the hint.
#include <QColor>
#include <QString>
#include <QWidget>

#include "ui/HintSource.h"

class PlainLine : public QWidget, public IHintSource {
    Q_OBJECT
public:
    explicit PlainLine(QWidget* parent = nullptr, Qt::Alignment alignment = Qt::AlignLeft);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    // The hint shown while the text fits (a shortened text always hints itself).
    void SetHint(const QString& hint) { hint_ = hint; }
    void SetTextColour(const QColor& colour);
    // Paths are shortened in the middle, so the file name stays in sight.
    void SetElideMiddle(bool on) { elideMode_ = on ? Qt::ElideMiddle : Qt::ElideRight; }
    // The text as drawn in the current width.
    QString ShownText() const;
    bool IsShortened() const { return ShownText() != text_; }

    bool QueryHint(const QPoint& local, HintText& out) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString hint_;
    QColor colour_;
    Qt::Alignment alignment_;
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
};
