/*
 * Keeps four label and value line pairs. SetLines fills them and blanks the rest, measures each
 * label in the label font, and re-lays the rows only when the label column's width changes. Values
 * start right after that column and are shortened in the middle.
 */
#include "PaneInfoArea.h"

#include <QFontMetrics>

#include "PlainLine.h"
#include "ui/UiResources.h"

namespace {
constexpr int kMargin = 6;
}

PaneInfoArea::PaneInfoArea(QWidget* parent, int panelId) : ICPanel(parent, panelId) {
    // Four 18-pixel lines plus margins: 4 × 18 + 12 − 4 = 80 pixels.
    setFixedHeight(kLines * kLineHeight + 2 * kMargin - 4);
    for (int i = 0; i < kLines; ++i) {
        auto* label = new PlainLine(this);
        label->setFont(NamedFont("font.1b"));
        auto* value = new PlainLine(this);
        value->setFont(NamedFont("font.1"));
        value->SetElideMiddle(true);
        labels_.push_back(label);
        values_.push_back(value);
    }
}

PlainLine* PaneInfoArea::Label(int line) const { return line >= 0 && line < kLines ? labels_[static_cast<size_t>(line)] : nullptr; }
PlainLine* PaneInfoArea::Value(int line) const { return line >= 0 && line < kLines ? values_[static_cast<size_t>(line)] : nullptr; }

void PaneInfoArea::SetLines(const std::vector<InfoLine>& lines) {
    // Only the first label's font is measured; the constructor gives every label the same font.
    const QFontMetrics metrics(labels_.front()->font());
    int widest = 0;
    for (int i = 0; i < kLines; ++i) {
        const bool has = i < static_cast<int>(lines.size());
        const QString label = has ? ToQString(lines[static_cast<size_t>(i)].label) : QString();
        labels_[static_cast<size_t>(i)]->SetText(label);
        values_[static_cast<size_t>(i)]->SetText(has ? ToQString(lines[static_cast<size_t>(i)].value) : QString());
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    // The column is the widest label plus 8 pixels: a 52-pixel label gives 60, and layout runs
    // only when that number changes.
    if (widest + 8 != labelWidth_) {
        labelWidth_ = widest + 8;
        LayoutControls();
    }
}

void PaneInfoArea::LayoutControls() {
    for (int i = 0; i < kLines; ++i) {
        const int top = kMargin - 2 + i * kLineHeight;
        labels_[static_cast<size_t>(i)]->setGeometry(kMargin, top, labelWidth_, kLineHeight);
        values_[static_cast<size_t>(i)]->setGeometry(kMargin + labelWidth_, top,
                                                     std::max(0, width() - 2 * kMargin - labelWidth_), kLineHeight);
    }
}
