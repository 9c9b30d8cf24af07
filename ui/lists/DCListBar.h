#pragma once
// The control bar along the bottom of a list: the save button, the row count after its
// label ("Items:"), and the current row's text. The label and the count take the width of
// their texts (a translated label, a count of millions), the current row's text the rest.
#include <QWidget>
#include <string>

#include "ui/DCDrawText.h"

class DCControl;
class DCIcon;

class DCListBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 21;
    static constexpr int kSaveCommand = 10000;

    // Reads its colours, fonts, flags and texts from the control's settings and texts.
    DCListBar(const DCControl& control, QWidget* parent);

    // The row count; "-" and a disabled save button for an empty list.
    void SetCount(int count);
    void SetCurrentText(const std::string& text);
    std::string CountText() const { return values_[0].Props().GetString("text"); }
    std::string CurrentText() const { return values_[1].Props().GetString("text"); }
    DCIcon* SaveButton() const { return save_; }
    // Where a pair's name (value false) or value (true) is drawn; pair 0 is the count, 1 the
    // current row.
    QRect SlotRect(int pair, bool value) const;

signals:
    void saveClicked(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    DCIcon* save_;
    DCDrawText names_[2];
    DCDrawText values_[2];
    QColor back_;
    QColor border_;
    int gap_;
};
