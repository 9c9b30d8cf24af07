/*
 * Paints the bar table widget. Its settings and per-row property lists feed a BarChartSpec,
 * LayoutBars turns them into rectangles, and Draw paints the background, headings, bars, row
 * texts, lines and frame in that order. Measure must run before drawing, because it sets the row
 * count and row height that CurrentLayout and sizeHint read; nothing else here updates rows_ and
 * hline_. The owner set by HostWindow is sent an error when there is no parent, and a command on
 * each left-button release.
 */
#include "DCCBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/Settings.h"
#include "ui/UiResources.h"

namespace {

constexpr Colour kWhite = MakeColour(0xFF, 0xFF, 0xFF);

// "A,,B" has two commas and so three fields: "A", "" and "B".
std::vector<std::string> NameList(const std::string& text) {
    std::vector<std::string> names;
    if (text.empty()) return names;
    // Every field counts, the empty ones too: they take no line but keep the positions.
    const auto fields = std::count(text.begin(), text.end(), ',') + 1;
    for (int i = 0; i < fields; ++i) names.push_back(GetField(text, i, ','));
    return names;
}

}  // namespace

// Writes the default name so that Name and copies of the settings carry it even before HostWindow.
// The opaque-paint attribute fits because Draw fills the whole rectangle first.
DCCBar::DCCBar(QWidget* parent) : QWidget(parent) {
    settings_.Put("name", "DCCBar");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DCCBar::~DCCBar() = default;

// The owner is stored before the parent check, so it is set even when hosting fails; the error
// goes out only when an owner was given. The "hidden" setting decides visibility at placement.
bool DCCBar::HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner) {
    owner_ = owner;
    if (!name.empty()) settings_.Put("name", name);
    if (!parent) {
        if (owner_) {
            DProps error;
            error.Put("from", Name());
            error.Put("type", "window");
            owner_->OnCommand("error", &error);
        }
        return false;
    }
    setParent(parent);
    setGeometry(area);
    setVisible(settings_.GetInt("hidden", 0) == 0);
    return true;
}

// The owner is cleared first, so a later release sends nothing; the widget is then hidden and
// taken out of its parent.
void DCCBar::Detach() {
    owner_ = nullptr;
    hide();
    setParent(nullptr);
}

// An unset or empty setting keeps def.
Colour DCCBar::SettingColour(std::string_view key, Colour def) const {
    Colour colour = def;
    const std::string text = settings_.GetString(key);
    if (!text.empty()) ParseColourText(text, colour);
    return colour;
}

QFont DCCBar::SettingFont(std::string_view key) const {
    const std::string name = settings_.GetString(key);
    // An unset font name gives the widget's own font.
    return name.empty() ? font() : NamedFont(name);
}

QFont DCCBar::TextFont() const {
    // Without a text font the heading font measures the rows.
    return settings_.GetString("draw.font.text").empty() ? SettingFont("draw.font.head") : SettingFont("draw.font.text");
}

// A negative index is taken as row 0. An index past the end grows the list, which the next Measure
// cuts back to "data.rows".
DProps& DCCBar::Row(int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= rowProps_.size()) rowProps_.resize(static_cast<size_t>(index) + 1);
    return rowProps_[static_cast<size_t>(index)];
}

int DCCBar::Measure() {
    rows_ = std::max(0, settings_.GetInt("data.rows", 0));
    // Shrinking drops the properties of the rows past the count.
    if (rowProps_.size() != static_cast<size_t>(rows_)) rowProps_.resize(static_cast<size_t>(rows_));
    const int gap = settings_.GetInt("draw.gap", 2);
    hline_ = settings_.GetInt("draw.hline", 0);
    // A row height of 0 or less is derived from the text font, so height 16 with gap 2 gives 20;
    // the result is stored back in "draw.hline".
    if (hline_ <= 0) {
        const QFontMetrics metrics(TextFont());
        hline_ = BarRowHeight(metrics.height(), gap);
        settings_.PutLong("draw.hline", hline_);
    }
    // The extra pixel is the top line at y 0, since rows start at y 1; three rows of 20 need 61.
    return rows_ * hline_ + 1;
}

// Built afresh on each call from the present widget size and settings, using the rows_ and hline_
// of the last Measure; LayoutBars treats rows without properties as value 0.
BarChartLayout DCCBar::CurrentLayout() const {
    BarChartSpec spec;
    spec.width = width();
    spec.height = height();
    spec.rows = rows_;
    spec.hline = hline_;
    spec.gap = settings_.GetInt("draw.gap", 2);
    spec.headWidth = settings_.GetInt("draw.head.width", 0);
    spec.barHeight = settings_.GetInt("draw.bar.height", 0);
    spec.mode = settings_.GetInt("draw.mode", 0);
    std::vector<double> values;
    for (int i = 0; i < rows_ && static_cast<size_t>(i) < rowProps_.size(); ++i)
        values.push_back(rowProps_[static_cast<size_t>(i)].GetDouble("value", 0));
    return LayoutBars(spec, values);
}

// The width is fixed at 300; the height is the one from the last Measure, at least 1.
QSize DCCBar::sizeHint() const { return {300, std::max(1, rows_ * hline_ + 1)}; }

void DCCBar::Draw(QPainter& painter) {
    const int gap = settings_.GetInt("draw.gap", 2);
    const int mode = settings_.GetInt("draw.mode", 0);
    const BarChartLayout layout = CurrentLayout();
    painter.fillRect(rect(), ToQColor(SettingColour("draw.color.back", kWhite)));

    // Headings.
    const QFont headFont = SettingFont("draw.font.head");
    painter.setFont(headFont);
    painter.setPen(Qt::black);
    const std::vector<std::string> names = NameList(settings_.GetString("data.rows.names"));
    const int headHeight = QFontMetrics(headFont).height();
    // Each heading goes at its place among the non-empty names, not at its row index. It is
    // right-aligned in a box from x 0 to headRight that ends at its bottom.
    for (const auto& [index, bottom] : HeadingBottoms(names, hline_, gap)) {
        const QRect box(0, bottom - headHeight, layout.headRight, headHeight);
        painter.drawText(box, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                         ToQString(names[static_cast<size_t>(index)]));
    }

    const QColor barBack = ToQColor(SettingColour("draw.color.bar.back", MakeColour(0xFA, 0xFA, 0xFF)));
    const QColor barBack2 = ToQColor(SettingColour("draw.color.bar.back2", MakeColour(0xF0, 0xF0, 0xF8)));
    const Colour chartBar = SettingColour("draw.color.bar", MakeColour(0xBB, 0xB0, 0xE1));
    const QFont textFont = TextFont();
    const QFontMetrics textMetrics(textFont);
    const FontTextMeasure measure(textFont);
    const int textHeight = textMetrics.height();
    painter.setFont(textFont);
    // Only rows that both the layout and the property list hold are drawn.
    for (size_t i = 0; i < layout.rows.size() && i < rowProps_.size(); ++i) {
        const BarRowLayout& row = layout.rows[i];
        const DProps& props = rowProps_[i];
        auto box = [](const UiRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); };
        painter.fillRect(box(row.bar), barBack);
        // In stacked mode, the part taken by earlier rows gets the second background over the
        // first.
        if (!row.before.IsEmpty()) painter.fillRect(box(row.before), barBack2);
        if (!row.filled.IsEmpty()) {
            Colour colour = chartBar;
            // A row's own bar colour applies only in mode 0; stacked bars all use the chart
            // colour.
            if (mode == 0) {
                const std::string own = props.GetString("draw.color.bar");
                if (!own.empty()) ParseColourText(own, colour);
            }
            painter.fillRect(box(row.filled), ToQColor(colour));
        }

        const std::string right = props.GetString("text.right");
        std::string left = props.GetString("text.left");
        const std::string centre = props.GetString("text.center");
        const int rightWidth = right.empty() ? 0 : measure.TextWidth(right);
        // The right text ends at rightTextEnd, so its measured width gives its start.
        const int rightStart = row.rightTextEnd - rightWidth;
        if (mode == 1) {
            // Stacked mode cuts the left text with the mark so that it stops 3 gaps before the
            // right text, or at the area's right edge when there is no right text: rightStart 250,
            // gap 2 and leftTextX 104 leave 140 pixels.
            const int end = right.empty() ? row.area.right : rightStart - 3 * gap;
            left = CutWithMark(measure, left, end - row.leftTextX);
        }
        // All three texts share textBottom as their bottom edge, in boxes one text height tall.
        const int top = row.textBottom - textHeight;
        painter.setPen(Qt::black);
        const int flags = Qt::AlignBottom | Qt::TextSingleLine;
        if (!left.empty())
            painter.drawText(QRect(row.leftTextX, top, std::max(0, row.area.right - row.leftTextX), textHeight),
                             flags | Qt::AlignLeft, ToQString(left));
        if (!centre.empty())
            painter.drawText(QRect(row.area.left, top, row.area.Width(), textHeight), flags | Qt::AlignHCenter,
                             ToQString(centre));
        if (!right.empty())
            painter.drawText(QRect(rightStart, top, rightWidth, textHeight), flags | Qt::AlignRight, ToQString(right));
    }

    // Lines between rows and after the heading column, then the frame.
    painter.setPen(ToQColor(SettingColour("draw.line.color", MakeColour(0xF0, 0xF0, 0xF0))));
    // Row lines span the full width, heading column included.
    for (int y : layout.rowLines) painter.drawLine(0, y, width() - 1, y);
    painter.drawLine(layout.headLineX, 0, layout.headLineX, height() - 1);
    const int border = settings_.GetInt("draw.border.width", 1);
    if (border > 0) {
        QPen pen(ToQColor(SettingColour("draw.border.color", MakeColour(0x80, 0x80, 0x80))), border);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen of width w is centred on the path, so insetting by w/2 keeps the whole frame
        // inside the widget: width 1 insets by 0.5 and draws on the outermost pixels.
        const qreal inset = border / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void DCCBar::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    Draw(painter);
}

void DCCBar::mouseReleaseEvent(QMouseEvent* event) {
    // The owner gets a copy of all chart settings plus "from", and the event still passes on to
    // QWidget.
    if (event->button() == Qt::LeftButton && owner_) {
        DProps props;
        props.Assign(settings_);
        props.Put("from", Name());
        owner_->OnCommand(cmd::kCommand, &props);
    }
    QWidget::mouseReleaseEvent(event);
}
