/*
 * Answers the export interface from rows and tree nodes kept in vectors. List rows are addressed
 * by index. Tree items are addressed by handles, where handle h names nodes_[h - 1] and 0 means
 * none. AddItem links each new node at the end of its sibling chain through the first and last
 * pointers of its parent or of the roots, so walking ExportFirstChild and ExportNextSibling visits
 * children in the order they were added. Rows, columns and handles out of range give empty results
 * rather than failing.
 */
#include "MemoryExportSource.h"

int MemoryExportList::AddRow(std::vector<std::string> cells) {
    rows_.push_back({std::move(cells), false});
    // The index is taken after the push, so the first row gets 0.
    return static_cast<int>(rows_.size()) - 1;
}

void MemoryExportList::SetSelected(int row, bool selected) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[static_cast<size_t>(row)].selected = selected;
}

std::vector<int> MemoryExportList::ExportSelectedRows() const {
    std::vector<int> selected;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].selected) selected.push_back(static_cast<int>(i));
    return selected;
}

std::string MemoryExportList::ExportCellText(int row, int column) const {
    // A negative row or column, a row past the end, or a column past a short row's cells all give
    // an empty cell.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0) return {};
    const std::vector<std::string>& cells = rows_[static_cast<size_t>(row)].cells;
    return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : std::string();
}

MemoryExportTree::Node* MemoryExportTree::NodeOf(ExportItem item) {
    // Handle 0 and any handle above the node count give null, which every caller treats as "none".
    return item >= 1 && item <= nodes_.size() ? &nodes_[item - 1] : nullptr;
}

const MemoryExportTree::Node* MemoryExportTree::NodeOf(ExportItem item) const {
    return item >= 1 && item <= nodes_.size() ? &nodes_[item - 1] : nullptr;
}

ExportItem MemoryExportTree::AddItem(ExportItem parent, std::string label, const void* data) {
    Node node;
    node.item.label = std::move(label);
    node.item.data = data;
    nodes_.push_back(std::move(node));
    // The handle is the new size, that is the index plus one, so the first item gets 1.
    const ExportItem handle = nodes_.size();

    ExportItem* first = &firstRoot_;
    ExportItem* last = &lastRoot_;
    // A parent handle that names no node, 0 included, makes the item a root.
    if (Node* parentNode = NodeOf(parent)) {
        parentNode->item.hasChildren = true;
        first = &parentNode->firstChild;
        last = &parentNode->lastChild;
    }
    // When the chain already has a last item, the new one becomes its next sibling; otherwise it
    // is also the chain's first. For example, with roots A then B, A becomes first and last, and
    // then B becomes A's nextSibling and the new last.
    if (Node* previous = NodeOf(*last))
        previous->nextSibling = handle;
    else
        *first = handle;
    *last = handle;
    return handle;
}

void MemoryExportTree::SetExpanded(ExportItem item, bool expanded) {
    if (Node* node = NodeOf(item)) node->item.expanded = expanded;
}

void MemoryExportTree::SetAllExpanded(bool expanded) {
    for (Node& node : nodes_) node.item.expanded = expanded;
}

void MemoryExportTree::SetHasChildren(ExportItem item, bool hasChildren) {
    if (Node* node = NodeOf(item)) node->item.hasChildren = hasChildren;
}

ExportItem MemoryExportTree::ExportFirstChild(ExportItem item) const {
    const Node* node = NodeOf(item);
    return node ? node->firstChild : 0;
}

ExportItem MemoryExportTree::ExportNextSibling(ExportItem item) const {
    const Node* node = NodeOf(item);
    return node ? node->nextSibling : 0;
}

ExportTreeItem MemoryExportTree::ExportReadItem(ExportItem item) const {
    const Node* node = NodeOf(item);
    // A handle that names no node reads as a default item.
    return node ? node->item : ExportTreeItem{};
}
