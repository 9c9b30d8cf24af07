#pragma once
// What a list or tree control shows, as its HTML and text export reads it.
//
// DCList and DCTree implement these beside their widgets; folvane-cli implements them over
// its own tables (MemoryExportSource.h). The interfaces are free of Qt so the same writers
// (ExportWriters.h) serve the desktop program, the command-line companion and the tests.
//
// Rows come in the order the control shows them. For a tree, the writers walk the items
// from the first root and descend only into expanded branches, as far as the user opened
// them on screen. Cell texts come from the owner's "item.data" answer when it gives one,
// else from the control's own texts (see ExportWriters.h for the exact rules).
#include <cstdint>
#include <string>
#include <vector>

class DPropsCommand;

struct ExportColumn {
    std::string title;
    int width = 0;  // on-screen width in pixels: right edge minus left edge of its header item
};

// What lists and trees have in common.
class IExportControl {
public:
    virtual ~IExportControl() = default;

    // False when the control's window does not exist; the writers then write nothing.
    virtual bool ExportWindowExists() const = 0;
    // The control's "name" property, sent as "from" with every request to the owner.
    virtual std::string ExportName() const = 0;
    // Whether the control shows its header strip.
    virtual bool ExportHasHeader() const = 0;
    virtual std::vector<ExportColumn> ExportColumns() const = 0;
    // The receiver of the control's commands (the view), or null when none is set. The
    // writers send it "item.data" on the calling thread.
    virtual DPropsCommand* ExportOwner() const = 0;
};

class IExportList : public IExportControl {
public:
    // Owner-data mode (style bit 1): only then is the owner asked for a row's cells.
    virtual bool ExportOwnerData() const = 0;
    virtual int ExportRowCount() const = 0;
    // Indexes of the selected rows, ascending.
    virtual std::vector<int> ExportSelectedRows() const = 0;
    // The cell's text as the list shows it, whole (never cut to a buffer).
    virtual std::string ExportCellText(int row, int column) const = 0;
};

// An item of a tree, as an opaque handle the tree hands out; 0 means "no item".
using ExportItem = std::uintptr_t;

struct ExportTreeItem {
    std::string label;
    const void* data = nullptr;  // the owner's record of the row, passed back as "data"
    bool hasChildren = false;    // the item's child flag (may be set before children exist)
    bool expanded = false;       // expanded on screen
};

class IExportTree : public IExportControl {
public:
    // Flat tree (style bit 7): rows are exported without indentation and markers.
    virtual bool ExportFlat() const = 0;
    virtual ExportItem ExportFirstRoot() const = 0;
    virtual ExportItem ExportFirstChild(ExportItem item) const = 0;
    virtual ExportItem ExportNextSibling(ExportItem item) const = 0;
    virtual ExportTreeItem ExportReadItem(ExportItem item) const = 0;
};
