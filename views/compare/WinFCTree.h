#pragma once
// The compare dialog's tree of changed folders: the result root as the only top-level row,
// children inserted when a row is expanded, each row with its status and differences in the
// colour of its status.
#include "core/Command.h"
#include "ui/lists/DCTree.h"
#include "views/compare/CompareViewContext.h"

class DItem;
class QWidget;

class WinFCTree : public DPropsCommand {
public:
    WinFCTree(QWidget* parent, const CompareViewContext& context);
    ~WinFCTree() override;

    DCTree& Tree() { return tree_; }
    QWidget* Widget() const { return tree_.Host(); }

    // Removes every row and inserts the result root; selects and opens it, then tells the
    // mediator the rows are built (5000).
    void BuildRows();
    // Sends the mediator "select" for the selected row (the strip follows the visible view).
    void SendSelection();

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

private:
    void InsertChildren(DCTreeItem parent, const DItem* item);
    void Select(const DItem* item);
    void Save(const DProps& props);

    CompareViewContext context_;
    DCTree tree_;
    CompareBrowseMenu browseMenu_;
};
