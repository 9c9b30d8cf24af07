#pragma once
// The tree of statistics categories with their file counts and sizes, as the statistics tab
// (WinFileStat) and the statistics filter dialog (WinFilterStat) show it: the sections, the
// groups and categories under them, one row per category node, the node as the row's data.
//
// The view answers the tree's owner commands for the cells, the section rows and the hints;
// the two views add what differs (size bars, selection, menu, colours).
#include <QWidget>
#include <string>

#include "core/Command.h"
#include "ui/lists/DCTree.h"

class DItem;
struct EntryRecord;
class KVRStats;

class CategoryTree : public QWidget, public DPropsCommand {
    Q_OBJECT
public:
    // withSaveButton: the control bar offers the save button.
    CategoryTree(QWidget* parent, bool withSaveButton);
    ~CategoryTree() override;

    DCTree& Tree() { return tree_; }
    const DProps& Texts() const { return texts_; }
    // The node of the selected row (sections and branches included), or null.
    const DItem* SelectedRowNode() const;
    // The row of a node, or null.
    DCTreeItem FindRow(const DItem* node) const;

    // "item.type", "item.data", "has.files", "hint.info".
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

protected:
    // Takes the titles and texts of the language again; the rows are to be filled again.
    void ReloadLanguage();
    // Removes every row, then, with a statistics tree, shows its sections with everything
    // below them and opens each section one level.
    void FillRows(const KVRStats* stats);
    // The totals a size bar is measured against; none: no size bars.
    virtual const EntryRecord* SizeBarTotals() const { return nullptr; }
    // The node "has.files" answers for when the command names no row.
    virtual const DItem* SelectedNode() const { return SelectedRowNode(); }
    const KVRStats* ShownStats() const { return shown_; }

    void resizeEvent(QResizeEvent* event) override;

private:
    void HostTree();
    void AddRows(DCTreeItem parent, const DItem* node);
    void CellTexts(const DItem& node, DProps& props) const;

    DCTree tree_;
    DProps texts_;  // the language section "panel.right"
    const KVRStats* shown_ = nullptr;
    bool withSaveButton_;
};
