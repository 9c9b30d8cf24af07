#pragma once
// The control area at the top of a pane: the tab strip, and under it the comment line with
// the pane's icon buttons at its right end. The left and right panes fill it with their own
// tabs, icons and comment.
#include <string>
#include <utility>
#include <vector>

#include "ui/ICPanel.h"

class DCIcon;
class ICTab;
class PlainLine;

class PaneControlArea : public ICPanel {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 28;
    static constexpr int kRowHeight = 28;
    static constexpr int kIconSize = 26;
    // Icon buttons are numbered from here by their position.
    static constexpr int kFirstIconId = 10000;

    PaneControlArea(QWidget* parent, int panelId);

    // Replaces the tabs: (caption, hint) pairs in the font of that name.
    void SetTabs(const std::vector<std::pair<std::string, std::string>>& tabs, const std::string& fontName);
    void SelectTab(int index);
    int SelectedTab() const;
    // The next icon button (id kFirstIconId + its position) with that image strip.
    DCIcon* AddIcon(const char* image, int states);
    DCIcon* Icon(int position) const;
    int IconCount() const { return static_cast<int>(icons_.size()); }
    void SetComment(const std::string& text, const std::string& hint);

    ICTab* Tabs() const { return tabs_; }
    PlainLine* Comment() const { return comment_; }
    // Room for the icons and a little comment.
    int MinimumWidth() const;

signals:
    void tabChosen(int index);
    // position: the icon's place in the row (0 = first).
    void iconClicked(int position);

protected:
    void LayoutControls() override;

private:
    ICTab* tabs_;
    PlainLine* comment_;
    std::vector<DCIcon*> icons_;
};
