/*
 * Keeps a one-column Qt model over a tree of owned DCTreeNode objects below an invisible root.
 * Each index carries its node's address, and each node's row must equal its position in its
 * parent's children; Append, AppendMany and ReorderChildren keep that. Nodes added under a pending
 * parent are stored without telling the view, and AppendMany later announces a whole batch at once
 * and clears pending in every subtree it inserts. live_ holds the tracked nodes: RemoveChildren
 * and Clear drop theirs. Reordering must run BeginReorder, then ReorderChildren, then EndReorder,
 * so that persistent indexes follow their nodes.
 */
#include "DCTreeModel.h"

#include <QSize>

#include "ui/UiResources.h"

// Counts ancestors below the root: a child of the root gives 0, a grandchild gives 1.
int DCTreeNode::Depth() const {
    int depth = 0;
    for (const DCTreeNode* node = parent; node && node->parent; node = node->parent) ++depth;
    return depth;
}

DCTreeModel::DCTreeModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<DCTreeNode>()) {
    root_->loaded = true;
    root_->resolved = true;
}

DCTreeModel::~DCTreeModel() = default;

DCTreeNode* DCTreeModel::NodeOf(const QModelIndex& index) const {
    if (!index.isValid()) return root_.get();
    return static_cast<DCTreeNode*>(index.internalPointer());
}

QModelIndex DCTreeModel::IndexOf(const DCTreeNode* node) const {
    // The root and pending nodes have no index; the view has never been told about a pending node.
    if (!node || node == root_.get() || node->pending) return {};
    return createIndex(node->row, 0, const_cast<DCTreeNode*>(node));
}

// Untracks the whole subtree, so IsLive refuses any handle into it once the nodes are destroyed.
void DCTreeModel::Untrack(const DCTreeNode* node) {
    live_.erase(node);
    for (const auto& child : node->children) Untrack(child.get());
}

DCTreeNode* DCTreeModel::Append(DCTreeNode* parent, std::unique_ptr<DCTreeNode> child) {
    if (!parent) parent = root_.get();
    child->parent = parent;
    // Set before the push, so the row equals the child's new position in the vector.
    child->row = static_cast<int>(parent->children.size());
    DCTreeNode* node = child.get();
    // A child of a pending parent becomes pending itself and is added with no notice, since the
    // view has not seen the parent.
    if (parent->pending) {
        child->pending = true;
        parent->children.push_back(std::move(child));
        return node;
    }
    beginInsertRows(IndexOf(parent), child->row, child->row);
    parent->children.push_back(std::move(child));
    endInsertRows();
    return node;
}

namespace {
// Clears the flag in a whole subtree, so nodes built under a pending parent become visible with
// one insert notice.
void ClearPending(DCTreeNode* node) {
    node->pending = false;
    for (auto& child : node->children) ClearPending(child.get());
}
}  // namespace

void DCTreeModel::AppendMany(DCTreeNode* parent, std::vector<std::unique_ptr<DCTreeNode>> children) {
    if (!parent) parent = root_.get();
    // An empty batch returns before beginInsertRows, which would otherwise get an empty range.
    if (children.empty()) return;
    const int first = static_cast<int>(parent->children.size());
    // With 3 existing children and 2 new ones, rows 3 to 4 are announced.
    beginInsertRows(IndexOf(parent), first, first + static_cast<int>(children.size()) - 1);
    parent->children.reserve(parent->children.size() + children.size());
    for (auto& child : children) {
        child->parent = parent;
        child->row = static_cast<int>(parent->children.size());
        ClearPending(child.get());
        parent->children.push_back(std::move(child));
    }
    endInsertRows();
}

void DCTreeModel::RemoveChildren(DCTreeNode* parent) {
    if (!parent || parent->children.empty()) return;
    // All children go in one removal notice, rows 0 to n-1; they are untracked before clear()
    // destroys them.
    beginRemoveRows(IndexOf(parent), 0, static_cast<int>(parent->children.size()) - 1);
    for (const auto& child : parent->children) Untrack(child.get());
    parent->children.clear();
    endRemoveRows();
}

void DCTreeModel::BeginReorder() {
    reordering_ = true;
    emit layoutAboutToBeChanged();
}

void DCTreeModel::ReorderChildren(DCTreeNode* parent, const std::vector<int>& order) {
    // An order whose length differs from the child count is ignored. Example: children A, B, C
    // with order {2, 0, 1} become C, A, B, and their rows are renumbered 0, 1, 2.
    if (!parent || order.size() != parent->children.size()) return;
    std::vector<std::unique_ptr<DCTreeNode>> reordered;
    reordered.reserve(order.size());
    for (int old : order) reordered.push_back(std::move(parent->children[static_cast<size_t>(old)]));
    parent->children = std::move(reordered);
    for (size_t i = 0; i < parent->children.size(); ++i) parent->children[i]->row = static_cast<int>(i);
}

void DCTreeModel::EndReorder() {
    // Every persistent index keeps its node and takes the node's new row.
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& index : persistent) {
        DCTreeNode* node = NodeOf(index);
        // Only indexes whose row changed are replaced; the new index keeps the same node pointer.
        if (node && node->row != index.row()) changePersistentIndex(index, createIndex(node->row, 0, node));
    }
    reordering_ = false;
    emit layoutChanged();
}

void DCTreeModel::Clear() {
    beginResetModel();
    live_.clear();
    // The root itself stays; only its subtrees are freed.
    root_->children.clear();
    endResetModel();
}

void DCTreeModel::Resolve(const DCTreeNode* node) const {
    if (node->resolved || !resolve) return;
    auto* mutableNode = const_cast<DCTreeNode*>(node);
    // The flag is set before the call, so a resolver that leads back into Resolve for this node
    // returns at once.
    mutableNode->resolved = true;
    const bool hadChildren = node->hasChildren;
    resolve(mutableNode);
    // The view is told only when the flag changed and the node has no real children; real children
    // show the expand button whatever the flag says.
    if (node->hasChildren != hadChildren && node->children.empty() && childFlagChanged) childFlagChanged();
}

bool DCTreeModel::NodeHasChildren(const DCTreeNode* node) const {
    if (!node) return false;
    return !node->children.empty() || node->hasChildren;
}

QModelIndex DCTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    const DCTreeNode* node = NodeOf(parent);
    // Rows outside the parent's children give an invalid index.
    if (!node || row >= static_cast<int>(node->children.size())) return {};
    return createIndex(row, 0, node->children[static_cast<size_t>(row)].get());
}

QModelIndex DCTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const DCTreeNode* node = NodeOf(index);
    // For a top-level node the parent is the root, which IndexOf maps to the invalid index.
    return IndexOf(node->parent);
}

int DCTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0) return 0;
    const DCTreeNode* node = NodeOf(parent);
    return node ? static_cast<int>(node->children.size()) : 0;
}

int DCTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant DCTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const DCTreeNode* node = NodeOf(index);
    // Resolving here means only the rows the view asks about get resolved.
    Resolve(node);
    if (role == Qt::DisplayRole) return ToQString(node->label);
    // Only the height matters here; every row reports rowHeight.
    if (role == Qt::SizeHintRole) return QSize(1, rowHeight);
    return {};
}

bool DCTreeModel::hasChildren(const QModelIndex& parent) const {
    // For the root only real children count; its child flag is not consulted.
    if (!parent.isValid()) return !root_->children.empty();
    return NodeHasChildren(NodeOf(parent));
}

Qt::ItemFlags DCTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
