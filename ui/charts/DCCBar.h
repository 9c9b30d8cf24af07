#pragma once
// DCCBar: a table of horizontal bars, one row per value, with a heading column on the left
// and up to three texts on each bar (BarLayout.h).
//
// Settings (Settings()): "name" ("DCCBar"), "color.back" (#FFFFFF), "border", "hidden",
// "data.rows" (row count), "data.rows.names" (comma list of row headings), "draw.mode" (0
// one bar per row, 1 stacked), "draw.head.width" (heading column, pixels), "draw.gap" (2),
// "draw.hline" (row height; text height + 2 gaps when unset, written back by Measure),
// "draw.bar.height" (the whole row when unset), "draw.font.head" and "draw.font.text"
// (application font names; the default font when unset), "draw.color.back" (#FFFFFF),
// "draw.color.bar" (#BBB0E1), "draw.color.bar.back" (#FAFAFF), "draw.color.bar.back2"
// (#F0F0F8, mode 1: the part taken by the rows above), "draw.line.color" (#F0F0F0),
// "draw.border.width" (1), "draw.border.color" (#808080).
//
// Row i (Row(i)), filled by the owner: "value" (share of the bar width, kept to 0..1),
// "text.left", "text.center", "text.right", "draw.color.bar" (mode 0: the row's colour).
//
// The chart draws the row count and row height of its last Measure: call it after changing
// "data.rows" or a font. A left-button release sends the owner "command" with a copy of the
// settings and "from" = "name".
#include <QWidget>
#include <string>
#include <vector>

#include "BarLayout.h"
#include "core/Command.h"
#include "ui/ColourTable.h"

class DCCBar : public QWidget {
    Q_OBJECT
public:
    explicit DCCBar(QWidget* parent = nullptr);
    ~DCCBar() override;

    DProps& Settings() { return settings_; }
    const DProps& Settings() const { return settings_; }
    std::string Name() const { return settings_.GetString("name", "DCCBar"); }

    // Places the chart in parent at area, named name (when not empty), talking to owner.
    // False, with "error" sent to the owner, without a parent.
    bool HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner);
    void Detach();
    void ShowChart(bool on) { setVisible(on); }
    void Resize(int width, int height) { resize(width, height); }
    void Redraw() { update(); }
    void Draw(QPainter& painter);
    // Works out the row height ("draw.hline" when unset) and answers the height the rows
    // need: rows * hline + 1. The rows' lists grow or shrink to "data.rows".
    int Measure();

    // The property list of row i (0-based); rows beyond the count are made on demand.
    DProps& Row(int index);
    int RowCount() const { return rows_; }
    int RowHeight() const { return hline_; }
    // The layout of the last drawing (or of the current size when none was drawn).
    BarChartLayout CurrentLayout() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Colour SettingColour(std::string_view key, Colour def) const;
    QFont SettingFont(std::string_view key) const;
    QFont TextFont() const;

    DProps settings_;
    DPropsCommand* owner_ = nullptr;
    std::vector<DProps> rowProps_;
    int rows_ = 0;
    int hline_ = 0;
};
