#pragma once
// The compare dialog's mediator. Its panes (the header, the view area with the tree and the
// list, the information strip) never call each other: each holds the mediator, asks it for
// what it needs and tells it what happened, and the mediator turns that into notifications
// that the dialog's inner window hands to every pane.
//
// Commands:
//   "notify"         "code", "param1", "param2": the notification to every pane
//   "data.provider"  answers "data" = the comparison (KVRDataCompare)
//   "project"        answers "project" = the report the comparison belongs to
//   "show.tree"      notification 5001 (kDialogShowTree)
//   "show.list"      notification 5002 (kDialogShowList)
//   "select"         "item", "item.data": stored in the shared list, then 5003 (kDialogSelect)
//   "descriptor"     "item": answers "descriptor" = the item's changes text
// GetValue and SetValue read and write the shared list: the dialog's own property list, which
// also holds its inputs, "panel.tab" (0 tree, 1 list), "preview.visible", and the selected
// "item" and its record "item.data".
#include "core/Command.h"
#include "core/Props.h"
#include "views/compare/CompareRows.h"

class DItem;
class KVRDataCompare;

class DlgCompareProcessor : public DPropsCommand {
public:
    // shared: the dialog's property list; window: the inner window that hands notifications
    // to the panes (may be set later).
    DlgCompareProcessor(DProps& shared, CompareTexts texts);

    void SetWindow(INotifyReceiver* window) { window_ = window; }
    void Notify(int code, std::int64_t param1 = 0, std::int64_t param2 = 0);

    // The comparison ("data.provider" of the inputs) and its result root; null without one.
    KVRDataCompare* Comparison() const;
    const DItem* ResultRoot() const;
    // The item selected in the visible view, or null.
    const DItem* SelectedItem() const;
    const CompareTexts& Texts() const { return texts_; }
    DProps& Shared() { return shared_; }

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    std::string GetValue(std::string_view name, std::string def) override;
    DPropsCommand& SetValue(std::string_view name, std::string value) override;

private:
    DProps& shared_;
    CompareTexts texts_;
    INotifyReceiver* window_ = nullptr;
};
