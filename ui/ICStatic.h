#pragma once
// A static text with an optional image, drawn by the program. The caption "text#image#hint"
// gives the parts. Flags (TextFlags.h): the alignment bits, and kWordBreak for the fitting
// rule that drops leading words; otherwise a text that does not fit ends in an ellipsis.
#include <QPixmap>

#include "ControlLayout.h"
#include "ICControl.h"

class ICStatic : public ICControl {
    Q_OBJECT
public:
    explicit ICStatic(QWidget* parent = nullptr);

    void SetTextColour(const QColor& colour);
    void SetFormatFlags(int flags);
    int FormatFlags() const { return flags_; }

    QString Text() const { return text_; }
    QString Hint() const { return hint_; }
    bool HasImage() const { return !image_.isNull(); }
    const ImageTextPlaces& Places() const { return places_; }
    // The text as it is drawn in the current width (after the fitting rule).
    QString ShownText() const;

    bool QueryHint(const QPoint& local, HintText& out) const override;
    QSize sizeHint() const override;

protected:
    void SetCaption(const QString& caption) override;
    void OnSize(int width, int height) override;
    void DrawContent(QPainter& painter, const QRect& rect) override;
    void changeEvent(QEvent* event) override;

private:
    void Layout();
    QRect TextRect() const;

    QString text_;
    QString imageName_;
    QString hint_;
    QPixmap image_;
    QSize imageSize_;
    ImageTextPlaces places_;
    QColor textColour_ = Qt::black;
    int flags_ = 0;
};
