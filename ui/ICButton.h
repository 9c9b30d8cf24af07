#pragma once
// A push button drawn by the program: an optional image (icon or bitmap) and a one-line
// text, laid out by LayoutButton. The caption "text#image#hint" gives all three.
//
// A click, or Enter or Space while it has the focus, sends command(id, 0) and clicked().
// A disabled button is veiled in white and takes no clicks.
#include <QPixmap>

#include "ControlLayout.h"
#include "ICControl.h"

class ICButton : public ICControl {
    Q_OBJECT
public:
    explicit ICButton(QWidget* parent = nullptr);

    // Changes the caption; an unchanged text does nothing. A new caption sets all three
    // parts, the hint too: call SetHint after it.
    void SetText(const QString& text, bool redraw = true) override;
    void SetHint(const QString& hint);
    // Uses the bitmap as the image; its top-left pixel becomes transparent.
    void SetBitmap(const QPixmap& bitmap);
    // The text colour ("color.text" of the control; black by default).
    void SetTextColour(const QColor& colour);
    // Covers the enabled button with colour at opacity (0..255). No caller needs it yet.
    void SetHighlight(bool on, const QColor& colour = Qt::white, int opacity = 96);

    QString Text() const { return text_; }
    QString ImageName() const { return imageName_; }
    QString Hint() const { return hint_; }
    bool HasImage() const { return !image_.isNull(); }
    const ImageTextPlaces& Places() const { return places_; }
    // Where the caption is drawn, and the caption as drawn there: shortened with "…" when
    // the button is too narrow for it, never cut in the middle of a letter.
    QRect TextRect() const;
    QString ShownText() const;

    bool QueryHint(const QPoint& local, HintText& out) const override;
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void SetCaption(const QString& caption) override;
    void OnSize(int width, int height) override;
    void DrawBackground(QPainter& painter, const QRect& rect) override;
    void DrawContent(QPainter& painter, const QRect& rect) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LoadImage();
    void Layout();
    void Click();

    QString text_;
    QString imageName_;
    QString hint_;
    QPixmap image_;
    QSize imageSize_;
    ImageTextPlaces places_;
    QColor textColour_ = Qt::black;
    bool highlight_ = false;
    QColor highlightColour_ = Qt::white;
    int highlightOpacity_ = 96;
    bool pressed_ = false;
    bool hovered_ = false;
};

// Veils everything but a 2-pixel rim: the look of disabled and highlighted controls.
void VeilControl(QPainter& painter, const QRect& rect, const QColor& colour, int opacity);
