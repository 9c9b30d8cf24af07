#pragma once
// A view of one markup text (Markup.h): laid out for its width on every change and resize,
// drawn with the application's fonts, with links.
//
// A left-button press sends the owner "command" with a copy of the view's properties plus
// "from" (the view's "name"), "name" (the href of the link under the pointer, or the owner's
// address when the press was not on a link) and "flags" (1 left button, 4 Shift, 8 Ctrl).
//
// Properties: "name" ("DCText"), "id" (copied to "controlID"), "color.back" (#F0F0F0),
// "border" (thin frame when non-zero), "hidden", "color" (text colour of a text without a
// root), "font.normal", "font.bold", "font." + name (each the name of an application font),
// and the results "align" and "error" (1 laid out, -1 not well-formed).
#include <QWidget>
#include <string>
#include <string_view>

#include "Markup.h"
#include "core/Command.h"

class DCText : public QWidget {
    Q_OBJECT
public:
    explicit DCText(QWidget* parent = nullptr, DPropsCommand* owner = nullptr, const DProps* props = nullptr);

    // The view's properties; call Relayout after changing fonts or colours in them.
    DProps& Props() { return props_; }
    void SetOwner(DPropsCommand* owner) { owner_ = owner; }

    // Takes a new text. Markup that is not well-formed keeps the previous text and answers
    // false ("error" = -1).
    bool SetMarkup(std::string_view text, bool redraw = true);
    void Resize(int width, int height);
    void Show(bool on);
    void Redraw() { update(); }
    void SetBackColour(Colour colour);
    void Relayout();

    // Height of the laid-out text (the bottom of its last line).
    int TextHeight() const { return layout_.height; }
    const MarkupLayout& Layout() const { return layout_; }
    // The item under a point of the view, or null.
    const MarkupItem* ItemAt(const QPoint& point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int Inset() const;
    int LayoutWidth(int widgetWidth) const;
    QPoint ToLayout(const QPoint& point) const;

    DProps props_;
    DPropsCommand* owner_ = nullptr;
    std::string markup_;  // the last well-formed text, prepared
    MarkupLayout layout_;
    Colour back_ = MakeColour(0xF0, 0xF0, 0xF0);
};
