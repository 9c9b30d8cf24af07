#pragma once
// Lists and trees held in memory, for writing exports without a window: folvane-cli builds
// its reports with them, and they are the fixtures of the export tests. A memory control
// always "exists" and has no owner unless one is set.
#include <string>
#include <vector>

#include "ExportSource.h"

// Columns, header and owner shared by both memory controls.
class MemoryExportControl {
public:
    void SetName(std::string name) { name_ = std::move(name); }
    void SetColumns(std::vector<ExportColumn> columns) { columns_ = std::move(columns); }
    void SetHeader(bool hasHeader) { hasHeader_ = hasHeader; }
    // Makes the control's window vanish, as when a view closed it.
    void SetWindowExists(bool exists) { exists_ = exists; }
    void SetOwner(DPropsCommand* owner) { owner_ = owner; }

protected:
    std::string name_ = "DCList";
    std::vector<ExportColumn> columns_;
    bool hasHeader_ = true;
    bool exists_ = true;
    DPropsCommand* owner_ = nullptr;
};

class MemoryExportList : public IExportList, public MemoryExportControl {
public:
    // Appends a row and answers its index. Missing cells are empty.
    int AddRow(std::vector<std::string> cells);
    void SetSelected(int row, bool selected);
    // Owner-data mode: the owner is asked for the cells of every row.
    void SetOwnerData(bool ownerData) { ownerData_ = ownerData; }

    bool ExportWindowExists() const override { return exists_; }
    std::string ExportName() const override { return name_; }
    bool ExportHasHeader() const override { return hasHeader_; }
    std::vector<ExportColumn> ExportColumns() const override { return columns_; }
    DPropsCommand* ExportOwner() const override { return owner_; }
    bool ExportOwnerData() const override { return ownerData_; }
    int ExportRowCount() const override { return static_cast<int>(rows_.size()); }
    std::vector<int> ExportSelectedRows() const override;
    std::string ExportCellText(int row, int column) const override;

private:
    struct Row {
        std::vector<std::string> cells;
        bool selected = false;
    };
    std::vector<Row> rows_;
    bool ownerData_ = false;
};

class MemoryExportTree : public IExportTree, public MemoryExportControl {
public:
    MemoryExportTree() { name_ = "DCTree"; }

    // Appends an item as the last child of parent (0: a root item) and answers its handle.
    // The parent's child flag is set.
    ExportItem AddItem(ExportItem parent, std::string label, const void* data = nullptr);
    void SetExpanded(ExportItem item, bool expanded);
    // Expands or collapses every item.
    void SetAllExpanded(bool expanded);
    // The child flag alone, as a tree that inserts children on demand has it.
    void SetHasChildren(ExportItem item, bool hasChildren);
    void SetFlat(bool flat) { flat_ = flat; }

    bool ExportWindowExists() const override { return exists_; }
    std::string ExportName() const override { return name_; }
    bool ExportHasHeader() const override { return hasHeader_; }
    std::vector<ExportColumn> ExportColumns() const override { return columns_; }
    DPropsCommand* ExportOwner() const override { return owner_; }
    bool ExportFlat() const override { return flat_; }
    ExportItem ExportFirstRoot() const override { return firstRoot_; }
    ExportItem ExportFirstChild(ExportItem item) const override;
    ExportItem ExportNextSibling(ExportItem item) const override;
    ExportTreeItem ExportReadItem(ExportItem item) const override;

private:
    struct Node {
        ExportTreeItem item;
        ExportItem firstChild = 0;
        ExportItem lastChild = 0;
        ExportItem nextSibling = 0;
    };
    // Handles are indexes + 1, so 0 stays "none".
    Node* NodeOf(ExportItem item);
    const Node* NodeOf(ExportItem item) const;

    std::vector<Node> nodes_;
    ExportItem firstRoot_ = 0;
    ExportItem lastRoot_ = 0;
    bool flat_ = false;
};
