#pragma once
// The items of a DCTree as a Qt item model with one column. Each item is a DCTreeNode; the
// node's address is the handle the tree hands to views (DCTreeItem) and the index's
// internal pointer.
//
// A node's child flag makes the tree show an expand button before any child exists (the
// tree inserts the children once the node expands). Labels, child flags and icons can come
// late: the first time a node is shown, the resolver may ask the owner ("item.display").
// Only rows on screen are shown, so a node with 100,000 children costs no 100,000 requests;
// a child flag that changes then makes the view lay its rows out again.
#include <QAbstractItemModel>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct DCTreeNode {
    std::string label;
    void* data = nullptr;
    int icon = -1;
    int selectedIcon = -1;
    bool hasChildren = false;  // the child flag
    bool loaded = false;       // children on demand: the owner has inserted them
    bool resolved = false;     // the owner was asked for its label and flags
    bool pending = false;      // inserted during a load, not yet shown to the view
    DCTreeNode* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<DCTreeNode>> children;

    int Depth() const;
};
using DCTreeItem = DCTreeNode*;

class DCTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit DCTreeModel(QObject* parent = nullptr);
    ~DCTreeModel() override;

    DCTreeNode* Root() const { return root_.get(); }
    // The node of an index; the invisible root for an invalid index.
    DCTreeNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const DCTreeNode* node) const;
    // Whether node is a node of this model that still exists (the root included), so a
    // handle an owner kept after its item was discarded is recognised and refused.
    bool IsLive(const DCTreeNode* node) const { return node == root_.get() || live_.count(node) != 0; }
    // Registers a new node as live (done when it is created).
    void Track(const DCTreeNode* node) { live_.insert(node); }

    // Appends child as parent's last child, telling the view unless parent is pending.
    DCTreeNode* Append(DCTreeNode* parent, std::unique_ptr<DCTreeNode> child);
    // Appends many children with one notice to the view.
    void AppendMany(DCTreeNode* parent, std::vector<std::unique_ptr<DCTreeNode>> children);
    // Removes every child of parent (and their subtrees).
    void RemoveChildren(DCTreeNode* parent);
    // Puts parent's children in a new order: order[i] is the old row of the new row i.
    // Call inside BeginReorder / EndReorder.
    void ReorderChildren(DCTreeNode* parent, const std::vector<int>& order);
    void BeginReorder();
    void EndReorder();
    void Clear();

    // Whether the child flag or actual children give node an expand button.
    bool NodeHasChildren(const DCTreeNode* node) const;
    // Asks the owner once for the node's label and flags (see resolve).
    void Resolve(const DCTreeNode* node) const;

    std::function<void(DCTreeNode*)> resolve;  // ask the owner for label and flags
    std::function<void()> childFlagChanged;    // a resolved node changed its child flag
    int rowHeight = 18;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Untrack(const DCTreeNode* node);

    std::unique_ptr<DCTreeNode> root_;
    std::unordered_set<const DCTreeNode*> live_;
    bool reordering_ = false;
};
