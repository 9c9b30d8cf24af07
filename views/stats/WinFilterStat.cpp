/*
 * Category tree for the filter dialog. It keeps the chosen category and hands each "select" on to
 * its owner. Refilling it drops the choice.
 */
#include "WinFilterStat.h"

#include "model/DItem.h"
#include "stats/CategoryTable.h"

WinFilterStat::WinFilterStat(QWidget* parent, DPropsCommand* owner) : CategoryTree(parent, false), owner_(owner) {
    setWindowTitle(QStringLiteral("Folder Statistics Filters"));
}

void WinFilterStat::ShowStats(const KVRStats* stats) {
    chosen_ = nullptr;
    FillRows(stats);
}

std::intptr_t WinFilterStat::OnCommand(std::string_view command, DProps* props) {
    if (command == "select" && props) {
        const auto* node = static_cast<const DItem*>(props->GetPointer("data"));
        // A section or branch clears the choice, so Chosen() is null until a category row is
        // picked.
        chosen_ = node && node->kind != kCategorySection && node->kind != kCategoryBranch ? node : nullptr;
        if (owner_) owner_->OnCommand(command, props);
        return 1;
    }
    return CategoryTree::OnCommand(command, props);
}
