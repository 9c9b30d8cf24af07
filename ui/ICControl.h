#pragma once
// The common ground of the owner-drawn controls: a widget with a control id, a group key
// (panels show, hide, enable and disable controls by it; 0 means all), a caption, and a
// paint split into background and content.
//
// Controls report what happens through command(): (control id, notification code,
// arguments). Code 0 is a click; code 1002 a tab change with {"msg", "id", "type", "tab"}.
// A panel (ICPanel) passes them on to its owner.
#include <QWidget>

#include "HintSource.h"
#include "core/Props.h"

namespace notifycode {
inline constexpr int kClicked = 0;
inline constexpr int kTabChanged = 1002;
}  // namespace notifycode

class ICControl : public QWidget, public IHintSource {
    Q_OBJECT
public:
    explicit ICControl(QWidget* parent = nullptr);
    ~ICControl() override;

    // Takes the control into use: remembers id and group, and reads the caption.
    virtual void Attach(int controlId, int groupKey, const QString& caption);
    // Releases images; the control keeps its caption.
    virtual void Detach() {}

    int ControlId() const { return controlId_; }
    int GroupKey() const { return groupKey_; }
    QString Caption() const { return caption_; }

    // Sets the caption (at most 1024 characters) and repaints when asked.
    virtual void SetText(const QString& text, bool redraw = true);
    // Changes the size, never the position.
    void Resize(int width, int height, bool redraw = true);

    bool QueryHint(const QPoint& local, HintText& out) const override;

    static constexpr int kMaxCaption = 1024;

signals:
    void command(int controlId, int notifyCode, const DProps& arguments);

protected:
    // The caption changed: controls read their parts from it.
    virtual void SetCaption(const QString& caption);
    virtual void OnSize(int width, int height);
    virtual void DrawBackground(QPainter& painter, const QRect& rect);
    virtual void DrawContent(QPainter& painter, const QRect& rect);
    virtual void AfterPaint(QPainter& painter);

    // The colour behind the control: the first sibling or the parent that owns the control's
    // top-left corner (IBackColourSource), else the palette's button colour.
    QColor ColourBehind() const;
    void SendCommand(int notifyCode, const DProps& arguments = DProps());

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int controlId_ = 0;
    int groupKey_ = 0;
    QString caption_;
};
