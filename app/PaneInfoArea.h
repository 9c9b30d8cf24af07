#pragma once
// The info lines under a pane's views: up to four label and value lines about what is
// selected. Labels are measured so the values line up after the widest one.
#include <vector>

#include "InfoLines.h"
#include "ui/ICPanel.h"

class PlainLine;

class PaneInfoArea : public ICPanel {
    Q_OBJECT
public:
    static constexpr int kLines = 4;
    static constexpr int kLineHeight = 18;

    PaneInfoArea(QWidget* parent, int panelId);

    // Shows the lines; lines beyond them are blank.
    void SetLines(const std::vector<InfoLine>& lines);
    PlainLine* Label(int line) const;
    PlainLine* Value(int line) const;

protected:
    void LayoutControls() override;

private:
    std::vector<PlainLine*> labels_;
    std::vector<PlainLine*> values_;
    int labelWidth_ = 0;
};
