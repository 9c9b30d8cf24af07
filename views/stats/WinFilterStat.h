#pragma once
// The category tree inside the statistics filter dialog: the categories of the dialog's
// statistics object with their values for one folder, no save button, no size bars. Every
// selection goes on to the dialog.
#include "views/stats/CategoryTree.h"

class WinFilterStat : public CategoryTree {
    Q_OBJECT
public:
    // owner: the dialog, which gets every "select" as the tree sent it.
    WinFilterStat(QWidget* parent, DPropsCommand* owner);

    // Shows the statistics (not owned; null shows nothing), with the values they hold.
    void ShowStats(const KVRStats* stats);
    void SetActive(bool active) { active_ = active; }
    bool Active() const { return active_; }
    // The selected category; sections and branches are not categories to choose.
    const DItem* Chosen() const { return chosen_; }

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

protected:
    const DItem* SelectedNode() const override { return chosen_; }

private:
    DPropsCommand* owner_;
    const DItem* chosen_ = nullptr;
    bool active_ = false;
};
