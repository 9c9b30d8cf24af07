#pragma once
// The compare dialog's list of changed folders: every folder whose own files or subfolder
// count changed, or that was created or deleted, with its short path, status and
// differences, sortable by each column.
#include <vector>

#include "core/Command.h"
#include "ui/lists/DCList.h"
#include "views/compare/CompareRows.h"
#include "views/compare/CompareViewContext.h"

class DItem;
class QWidget;

class WinFCList : public DPropsCommand {
public:
    WinFCList(QWidget* parent, const CompareViewContext& context);
    ~WinFCList() override;

    DCList& List() { return list_; }
    QWidget* Widget() const { return list_.Host(); }
    // The rows in the order shown.
    const std::vector<const DItem*>& Rows() const { return rows_; }
    int SortKey() const { return sortKey_; }

    // Collects the changed folders, sorts them, shows them and selects the first; then tells
    // the mediator the rows are built (5000).
    void BuildRows();
    // Sends the mediator "select" for the focused row.
    void SendSelection();

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

private:
    const DItem* RowItem(int index) const;
    void SortBy(int column);
    void Save(const DProps& props);

    CompareViewContext context_;
    DCList list_;
    std::vector<const DItem*> rows_;
    int sortKey_ = kInitialCompareSort;
    CompareBrowseMenu browseMenu_;
};
