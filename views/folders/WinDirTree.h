#pragma once
// The folder tree: the left pane's first tab. The report tree with the summed size and the
// latest modification time of each folder, in a DCTree named "folders.tree" whose rows are
// inserted on demand: only the levels a person opened exist as rows.
//
// Folders holding at least a tenth of the report are drawn blue, folders that could not be
// read red with their error across both value columns, pseudo items ("** files **") in
// their own colour. Under a folder filter only folders holding files of the category are
// shown, with the category's values; a folder whose own files hold none is grey. Those
// values are kept in the view's own table, never written into the report's items.
//
// The selected row is the report's current folder while the tree tab is active
// ("panel.left.tab" = 0); the view then posts 3002 so the right pane follows.
//
// Notifications: 10, 13, 15 and 1002 rebuild; 11 empties the tree; 2010 (the tree tab
// became active) makes the current item the report's folder again; 2020 finds the folder
// param1 in the tree (SelectInTree) and on success makes the tree tab active (posting
// 2010); 7 redraws.
#include <QPointer>
#include <cstdint>
#include <unordered_map>

#include "core/Command.h"
#include "stats/KVRStats.h"
#include "ui/lists/DCSortKeys.h"
#include "ui/lists/DCTree.h"
#include "views/WinView.h"
#include "views/folders/CategoryFilter.h"
#include "views/folders/NameOrder.h"

class DItem;
class IViewHost;
class KVRProject;
class ViewFrame;

class WinDirTree : public IWinView, public DPropsCommand, public IDCSortKeys {
public:
    WinDirTree(IViewHost& host, QWidget* parent);
    ~WinDirTree() override;

    QWidget* Widget() override;
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage() override;

    // The owner protocol of the tree.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    // Sort keys of sibling rows for the current sort state.
    bool SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                  std::vector<DCSortKey>& keys) override;

    // Makes the row of a report item the selected one, in view and without focus, opening
    // exactly the levels on its path (after closing every other) when it has no row yet. A
    // pseudo item stands for its folder. False when the item has no place in the tree.
    bool SelectInTree(DItem* item);

    // Rebuilds the tree for the current report (on the interface thread).
    void Rebuild();

    // For tests and the window.
    DCTree& Tree() { return tree_; }
    DItem* CurrentItem() const { return current_; }
    int SortState() const { return sortState_; }
    std::int64_t SizeThreshold() const { return threshold_; }
    const CategoryFilter& Filter() const { return filter_; }
    // The collation of names (the locale's unless a test gives another).
    void SetCollation(CollationKeyFn collate) { collate_ = std::move(collate); }

private:
    struct FilteredValues {
        CategoryFolderValues values;
        std::int64_t children = 0;
    };

    void Configure();
    void HostControl();
    void Clear();
    DCTreeItem InsertRow(DCTreeItem parent, DItem* item);
    void ExpandRow(DCTreeItem row, DItem* item);
    DCTreeItem FindRow(DCTreeItem under, const DItem* item) const;
    // Closes every row, then opens the rows down to item's; its row, or null.
    DCTreeItem OpenPathTo(DItem* item);
    std::string Label(const DItem* item) const;
    const FilteredValues* ValuesOf(const DItem* item) const;
    // The item's sort key: its value in the sorted column, and its name's key unless the
    // caller makes those itself.
    DCSortKey KeyOf(const DItem* item, bool withName) const;
    int Compare(const DItem* a, const DItem* b) const;
    bool TabActive() const;
    void PostFollow();
    void MakeCurrent(DItem* item);
    void AnswerColours(const DItem* item, DProps& props) const;
    void AnswerCells(const DItem* item, DProps& props) const;
    void Save();

    IViewHost& host_;
    QPointer<ViewFrame> frame_;
    DCTree tree_;
    DProps texts_;
    DItem* current_ = nullptr;
    int sortState_ = 1;
    std::int64_t threshold_ = 0;
    CategoryFilter filter_;
    // The report's statistics while a filter is set (interface thread only).
    KVRStats* stats_ = nullptr;
    std::unordered_map<const DItem*, FilteredValues> filtered_;
    CollationKeyFn collate_ = ProcessCollation();
    bool quiet_ = false;  // selecting rows itself: "select" changes nothing then
    int browseCommand_ = 0;
};
