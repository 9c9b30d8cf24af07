/*
 * Lays out a pane's control area and passes its clicks on. The tab strip sits two pixels below the
 * top, and the row beneath holds the comment on the left and icon buttons packed against the right
 * margin. Tab and icon clicks leave as tabChosen and iconClicked(position).
 */
#include "PaneControlArea.h"

#include "PlainLine.h"
#include "ui/ColourTable.h"
#include "ui/DCIcon.h"
#include "ui/ICTab.h"
#include "ui/UiResources.h"

namespace {
constexpr int kIconGap = 2;
constexpr int kSideMargin = 4;
}  // namespace

PaneControlArea::PaneControlArea(QWidget* parent, int panelId)
    : ICPanel(parent, panelId), tabs_(new ICTab(this)), comment_(new PlainLine(this)) {
    // The two-pixel top gap plus the tab and comment rows: 28 + 28 + 2 = 58 pixels.
    setFixedHeight(kTabHeight + kRowHeight + 2);
    tabs_->Attach(panelId, 0, QString());
    // The strip stands on the panel: its background is the panel's.
    tabs_->Props().Put("color.brush.back", ColourToHtml(FromQColor(BackColour())));
    tabs_->Props().PutLong("offset", kSideMargin);
    connect(tabs_, &ICTab::tabSelected, this, &PaneControlArea::tabChosen);
    comment_->SetTextColour(NamedColour("window.comment"));
}

void PaneControlArea::SetTabs(const std::vector<std::pair<std::string, std::string>>& tabs, const std::string& fontName) {
    // The old index is restored after the rebuild whenever it was not negative, even if the new
    // list is shorter.
    const int selected = tabs_->Selected();
    tabs_->ClearTabs();
    tabs_->Props().Put("font", fontName);
    for (const auto& [caption, hint] : tabs) {
        DProps tab;
        tab.Put("text", caption);
        tab.Put("hint", hint);
        tabs_->AddTab(tab);
    }
    tabs_->Layout();
    if (selected >= 0) tabs_->Select(selected, false);
    tabs_->update();
}

void PaneControlArea::SelectTab(int index) { tabs_->Select(index, false); }

int PaneControlArea::SelectedTab() const { return tabs_->Selected(); }

DCIcon* PaneControlArea::AddIcon(const char* image, int states) {
    DProps props;
    // The id and the position captured below both use the count before the push, so the first icon
    // is id 10000 at position 0.
    props.PutLong("id", kFirstIconId + IconCount());
    props.Put("rsrc", image);
    props.PutLong("states", states);
    props.Put("color.back", ColourToHtml(FromQColor(BackColour())));
    auto* icon = new DCIcon(this, props);
    icon->setObjectName(QString::fromLatin1(image));
    icon->resize(kIconSize, kIconSize);
    const int position = IconCount();
    connect(icon, &DCIcon::clicked, this, [this, position] { emit iconClicked(position); });
    icons_.push_back(icon);
    LayoutControls();
    return icon;
}

DCIcon* PaneControlArea::Icon(int position) const {
    return position >= 0 && position < IconCount() ? icons_[static_cast<size_t>(position)] : nullptr;
}

void PaneControlArea::SetComment(const std::string& text, const std::string& hint) {
    comment_->SetText(ToQString(text));
    comment_->SetHint(ToQString(hint));
}

// Example: three icons need 8 + 3 × 28 + 60 = 152 pixels.
int PaneControlArea::MinimumWidth() const { return 2 * kSideMargin + IconCount() * (kIconSize + kIconGap) + 60; }

void PaneControlArea::LayoutControls() {
    tabs_->setGeometry(0, 2, width(), kTabHeight);
    tabs_->Layout();
    const int rowTop = kTabHeight + 2 + (kRowHeight - kIconSize) / 2;
    // The row starts so that its last icon ends at the right margin, the final gap being added
    // back. Width 300 with two icons gives x = 300 − 4 − 56 + 2 = 242, icons at 242 and 270, the
    // last ending at 296.
    int x = width() - kSideMargin - IconCount() * (kIconSize + kIconGap) + kIconGap;
    // The comment stops 6 pixels before the first icon, and its width is clamped at zero.
    const int commentRight = x - 6;
    for (DCIcon* icon : icons_) {
        icon->move(x, rowTop);
        x += kIconSize + kIconGap;
    }
    comment_->setGeometry(kSideMargin, kTabHeight + 2, std::max(0, commentRight - kSideMargin), kRowHeight);
}
