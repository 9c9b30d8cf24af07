#pragma once
// DCTree: a tree whose rows have the columns of its header; the first column holds the tree
// and the owner's other cells are drawn beside it. Like DCList it knows nothing of what it
// shows and asks its owner (a view) through named commands.
//
// Style bits ("style"): 1 header strip, 2 children on demand, 4 header items sort, 8 size
// bars, 16 grid lines, 32 row types, 64 control bar with breadcrumb and save button, 128
// flat tree (no buttons, no lines). Without bit 128 the tree never scrolls sideways.
//
// Commands to the owner (each with "from" = "name"):
//   "item.display"   an item's label is first needed: "item", "data" -> "text", "children",
//                    "image", "image.selected" (answer true; only the keys given change)
//   "item.data"      a row is painted: "data" -> "0", "1", ... cell texts, "rbar.fill",
//                    "rbar.dark", "N+" column spans
//   "item.colors"    before a row is painted: "selected", "data" -> "color.text", "color.back"
//   "item.type"      style bit 32: "selected", "data"; the answer 2 makes a section row
//   "item.expand"    style bit 2, an item is about to expand: "item", "data"; the owner
//                    calls InsertItem for each child
//   "select"         the selected item changed: "item", "data"
//   "sort.by"        a header item was clicked: "column" (1-based), "button"; without keys
//                    while the header paints: answer the signed sorted column
//   "sort"           siblings are sorted: "data1", "data2" -> negative, 0, positive
//   "hint.info"      the pointer rests on a row: "item", "data" -> "text"
//   "context.menu.get" / "context.menu.process"  see DCMenu.h; the tree's own entries use
//                    numbers below 100 and owners number theirs from "lastID" + 1 = 101
//   "ctrl.save"      the bar's save button, no keys
// The owner may also hand out typed sort keys (IDCSortKeys) for siblings.
//
// Item handles (DCTreeItem) stay valid until their item is deleted: DeleteAll, or the
// collapse of an ancestor in a tree with children on demand. A handle of a deleted item is
// recognised and ignored by every operation.
#include <string>
#include <vector>

#include "DCControl.h"
#include "DCTreeModel.h"
#include "ui/export/ExportSource.h"

class DCTreeView;
class DCTreeBar;
class DCImageList;
class IDCSortKeys;

namespace treestyle {
inline constexpr int kHeader = 1;
inline constexpr int kChildrenOnDemand = 2;
inline constexpr int kHeaderSorts = 4;
inline constexpr int kSizeBars = 8;
inline constexpr int kGridLines = 16;
inline constexpr int kRowTypes = 32;
inline constexpr int kControlBar = 64;
inline constexpr int kFlat = 128;
}  // namespace treestyle

// What ExpandItem does; the numbers of the context menu's entries where there are some.
enum class DCExpand {
    Expand = 1,            // the item, one level
    ExpandChildren = 2,    // the item and each of its children
    ExpandAll = 3,         // the item and every descendant
    Collapse = 4,          // the item
    CollapseChildren = 5,  // the item open, all of its children closed
    CollapseAll = 6,       // the item and every descendant
    Toggle = 7,            // collapsed -> expanded, expanded -> collapsed
};

class DCTree : public DCControl, public IExportTree {
    Q_OBJECT
public:
    DCTree();
    ~DCTree() override;

    bool HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner);
    // Gives the windows up and forgets the column titles and rectangles.
    void Reset();

    // Inserts an item as parent's last child (null parent: a root item) and answers its
    // handle; null when parent is not an item of this tree.
    DCTreeItem InsertItem(DCTreeItem parent, std::string_view label, void* data, int icon = -1,
                          bool hasChildren = false, int selectedIcon = -1);
    // Selects the item; with ensureVisible its ancestors open and it scrolls into view; with
    // focus the tree takes the keyboard focus.
    bool SelectItem(DCTreeItem item, bool ensureVisible, bool focus);
    // Null item: every root item. Multi-level actions show the wait cursor.
    void ExpandItem(DCTreeItem item, DCExpand action);
    // Sorts item's children (null: the root items), and with recursive every descendant's.
    void SortTree(DCTreeItem item, bool recursive);
    void DeleteAll();

    DCTreeItem FirstRootItem() const;
    DCTreeItem SelectedItem() const;
    DCTreeItem ParentItem(DCTreeItem item) const;
    std::vector<DCTreeItem> ChildItems(DCTreeItem item) const;
    // The child of parent (null: the root items) whose data is data, or null.
    DCTreeItem FindChild(DCTreeItem parent, const void* data) const;
    std::string ItemLabel(DCTreeItem item) const;
    void* ItemData(DCTreeItem item) const;
    bool IsExpanded(DCTreeItem item) const;
    bool IsItem(DCTreeItem item) const;

    void SetImageList(DCImageList* images) { images_ = images; }
    DCImageList* Images() const { return images_; }
    void SetKeySource(IDCSortKeys* keys) { keys_ = keys; }
    bool IsFlat() const { return (Style() & treestyle::kFlat) != 0; }
    bool OnDemand() const { return (Style() & treestyle::kChildrenOnDemand) != 0; }

    DCTreeView* View() const;
    DCTreeBar* Bar() const;
    DCTreeModel* Model() const { return model_; }

    // Export (DCPrintHandler).
    std::string GetHtml(const DProps* settings, bool append) override;
    std::string GetText(const DProps* settings) override;

    // IExportTree
    bool ExportWindowExists() const override { return HasWindow(); }
    std::string ExportName() const override { return Name(); }
    bool ExportHasHeader() const override { return HasWindow() && HeaderShown(); }
    std::vector<ExportColumn> ExportColumns() const override;
    DPropsCommand* ExportOwner() const override { return Owner(); }
    bool ExportFlat() const override { return IsFlat(); }
    ExportItem ExportFirstRoot() const override;
    ExportItem ExportFirstChild(ExportItem item) const override;
    ExportItem ExportNextSibling(ExportItem item) const override;
    ExportTreeItem ExportReadItem(ExportItem item) const override;

    // --- used by the tree part (DCTreeView)
    void ShowContextMenu(DCTreeItem item, const QPoint& globalPosition);

protected:
    bool HeaderShown() const override { return (Style() & treestyle::kHeader) != 0; }
    bool HeaderSorts() const override { return (Style() & treestyle::kHeaderSorts) != 0; }
    void Resort() override;
    void RepaintRows() override;
    void LayoutHost() override;
    void ForgetWindows() override;

private:
    DCTreeNode* NodeOrRoot(DCTreeItem item) const;
    // Children on demand: asks the owner for node's children and shows them sorted.
    void LoadChildren(DCTreeNode* node);
    bool CanLoad(const DCTreeNode* node) const;
    void ResolveNode(DCTreeNode* node);
    void Expand(DCTreeNode* node);
    void Collapse(DCTreeNode* node);
    void ExpandAll(DCTreeNode* node);
    void CollapseAll(DCTreeNode* node);
    // The order of node's children by the owner's keys or "sort" answers.
    std::vector<int> SortedOrder(DCTreeNode* node);
    void SortChildren(DCTreeNode* node, bool recursive);
    void OnCurrentChanged();
    void OnCollapsed(DCTreeNode* node);
    void UpdateBreadcrumb();

    DCTreeModel* model_;
    QPointer<DCTreeView> view_;
    QPointer<DCTreeBar> bar_;
    DCImageList* images_ = nullptr;
    IDCSortKeys* keys_ = nullptr;
    DCTreeNode* loading_ = nullptr;  // the node whose children the owner is inserting
    std::vector<std::unique_ptr<DCTreeNode>> pending_;
    std::vector<DCTreeNode*> breadcrumb_;  // the path shown in the bar, root first
    DCTreeNode* lastSelected_ = nullptr;
};
