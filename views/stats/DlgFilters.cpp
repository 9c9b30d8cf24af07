/*
 * Builds the filter dialog around a WinFilterStat tree that reports picks back through
 * OnCommand("select"); each pick updates selected_ and the Select button. Statistics come from
 * "stats" or from a clone of "project.stats" held in ownStats_; stats_ stays null when neither is
 * given or the clone fails, and the tree is then shown with null.
 */
#include "DlgFilters.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Language.h"
#include "stats/KVRStats.h"
#include "ui/ICButton.h"
#include "ui/ICHint.h"
#include "ui/UiResources.h"
#include "views/stats/WinFilterStat.h"

namespace {

// Language texts fall back to the built-in ones when the key is missing or empty.
std::string Text(const DProps& texts, std::string_view key, std::string_view builtIn) {
    const std::string text = texts.GetString(key);
    return text.empty() ? std::string(builtIn) : text;
}

}  // namespace

DlgFilters::DlgFilters(QWidget* parent, const DProps& inputs)
    : QDialog(parent), inputs_(inputs), hint_(std::make_unique<ICHint>(this)) {
    LoadSection("dialog.filters", texts_);
    const std::string title = inputs_.GetString("title");
    setWindowTitle(ToQString(title.empty() ? Text(texts_, "title", "Filters") : title));
    resize(440, 520);

    KVRStats* stats = static_cast<KVRStats*>(inputs_.GetPointer("stats"));
    if (!stats) {
        if (auto* project = static_cast<const KVRStats*>(inputs_.GetPointer("project.stats"))) {
            ownStats_ = std::make_unique<KVRStats>();
            // A failed clone leaves stats null; ownStats_ is kept but never shown.
            if (ownStats_->CloneStatistics(project)) stats = ownStats_.get();
        }
    }
    stats_ = stats;

    tree_ = new WinFilterStat(this, this);
    tree_->SetActive(true);
    // The values are filled into the shown statistics object itself, so a given "stats" object is
    // changed for the caller as well.
    if (auto* folder = static_cast<const DItem*>(inputs_.GetPointer("project.item")); folder && stats)
        stats->FillValues(folder);
    tree_->ShowStats(stats_);

    cancel_ = new ICButton(this);
    cancel_->SetText(ToQString(Text(texts_, "cancel", "Close")));
    select_ = new ICButton(this);
    select_->SetText(ToQString(Text(texts_, "select", "Select")));
    const char* selectHint = texts_.GetComment("select");
    select_->SetHint(ToQString(selectHint && *selectHint ? selectHint : "Set filter for folders"));
    for (ICButton* button : {cancel_, select_}) {
        button->setFont(NamedFont("buttNorm"));
        button->setMinimumWidth(96);
    }
    connect(cancel_, &ICButton::clicked, this, &QDialog::reject);
    // Accepts only with a selection, in addition to the enabled state that UpdateSelectButton
    // keeps.
    connect(select_, &ICButton::clicked, this, [this] {
        if (selected_) accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    UpdateSelectButton();
    hint_->Enable(true);
}

DlgFilters::~DlgFilters() = default;

void DlgFilters::UpdateSelectButton() {
    // A node without a key cannot be found again in the caller's statistics.
    const bool any = inputs_.GetInt("mode.select.any", 0) != 0;
    // Worked case: a node without a key is never usable; a keyed category with numb 0 is usable
    // only when mode.select.any is non-zero.
    const bool usable = selected_ && !selected_->key.empty() &&
                        (any || selected_->props.GetInt64("numb", 0) != 0);
    select_->setEnabled(usable);
}

std::intptr_t DlgFilters::OnCommand(std::string_view command, DProps* props) {
    if (command != "select") return 0;
    // A select without props clears the pick, which disables the Select button.
    selected_ = props ? static_cast<const DItem*>(props->GetPointer("data")) : nullptr;
    UpdateSelectButton();
    return 1;
}
