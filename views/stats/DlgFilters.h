#pragma once
// The modal "Statistics Filter" dialog: the category tree of a statistics object with the
// values of one folder, and a button that picks the selected category. The folder filter
// command and the duplicate search open it; each maps the picked node to its own statistics
// by the node's key.
//
// Inputs: "title" (else the language text), "stats" (a statistics object shown as it is, not
// owned), "project.stats" (without "stats": one to copy; the copy lives as long as the
// dialog), "project.item" (the folder whose values are shown; without it the values stay as
// they are), "mode.select.any" (1: sections, branches and empty categories may be picked).
#include <QDialog>
#include <memory>

#include "core/Command.h"

class DItem;
class ICButton;
class ICHint;
class KVRStats;
class WinFilterStat;

class DlgFilters : public QDialog, public DPropsCommand {
    Q_OBJECT
public:
    DlgFilters(QWidget* parent, const DProps& inputs);
    ~DlgFilters() override;

    // The picked category node (of the dialog's statistics), or null.
    const DItem* Selected() const { return selected_; }
    // The statistics shown (the given object or the dialog's copy), or null.
    const KVRStats* Stats() const { return stats_; }
    WinFilterStat* TreeView() const { return tree_; }
    ICButton* SelectButton() const { return select_; }
    ICButton* CancelButton() const { return cancel_; }

    // "select" from the tree.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

private:
    void UpdateSelectButton();

    DProps inputs_;
    DProps texts_;
    std::unique_ptr<KVRStats> ownStats_;
    const KVRStats* stats_ = nullptr;
    const DItem* selected_ = nullptr;
    WinFilterStat* tree_ = nullptr;
    ICButton* select_ = nullptr;
    ICButton* cancel_ = nullptr;
    std::unique_ptr<ICHint> hint_;
};
