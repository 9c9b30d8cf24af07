/*
 * Routes the compare dialog's pane commands. OnCommand answers queries from the shared property
 * list: the comparison under "data.provider", the project, and an item's changes text. It stores a
 * selection in that list. It turns "notify", "show.tree", "show.list" and "select" into Notify
 * calls, which reach the panes only through the window given to SetWindow.
 */
#include "views/compare/DlgCompareProcessor.h"

#include "compare/KVRDataCompare.h"
#include "core/NotifyCodes.h"

DlgCompareProcessor::DlgCompareProcessor(DProps& shared, CompareTexts texts)
    : shared_(shared), texts_(std::move(texts)) {}

void DlgCompareProcessor::Notify(int code, std::int64_t param1, std::int64_t param2) {
    // With no window set, the notification goes nowhere and is not kept for later.
    if (window_) window_->OnNotify(code, param1, param2);
}

KVRDataCompare* DlgCompareProcessor::Comparison() const {
    // The comparison is kept in the shared list as an untyped pointer. The cast relies on a
    // KVRDataCompare having been stored under "data.provider".
    return static_cast<KVRDataCompare*>(shared_.GetPointer("data.provider"));
}

const DItem* DlgCompareProcessor::ResultRoot() const {
    const KVRDataCompare* comparison = Comparison();
    return comparison ? comparison->ResultRoot() : nullptr;
}

const DItem* DlgCompareProcessor::SelectedItem() const { return static_cast<const DItem*>(shared_.GetPointer("item")); }

std::intptr_t DlgCompareProcessor::OnCommand(std::string_view command, DProps* props) {
    // This command checks props itself, because it needs the code from it. With no props it
    // answers 0 and notifies nothing.
    if (command == "notify") {
        if (!props) return 0;
        Notify(props->GetInt("code"), props->GetInt64("param1", 0), props->GetInt64("param2", 0));
        return 1;
    }
    // The two view switches read no props, so WinFCCA::OnTab sends them with a null list. The tab
    // index itself is written by that caller through SetValue.
    if (command == "show.tree" || command == "show.list") {
        Notify(command == "show.tree" ? notify::kDialogShowTree : notify::kDialogShowList);
        return 1;
    }
    // Every command below reads or writes props, so a null list answers 0 here.
    if (!props) return 0;
    if (command == "data.provider") {
        props->PutPointer("data", Comparison());
        return 1;
    }
    if (command == "project") {
        props->PutPointer("project", shared_.GetPointer("project"));
        return 1;
    }
    if (command == "select") {
        // Both entries are overwritten even with null, so a cleared selection replaces the old one
        // before the panes are notified.
        shared_.PutPointer("item", props->GetPointer("item"));
        shared_.PutPointer("item.data", props->GetPointer("item.data"));
        Notify(notify::kDialogSelect);
        return 1;
    }
    if (command == "descriptor") {
        props->Put("descriptor", CompareChangesText(static_cast<const DItem*>(props->GetPointer("item")), texts_));
        return 1;
    }
    return 0;
}

std::string DlgCompareProcessor::GetValue(std::string_view name, std::string def) {
    // def is returned only when the name is absent. A stored empty value comes back empty.
    return shared_.Has(name) ? shared_.GetString(name) : def;
}

DPropsCommand& DlgCompareProcessor::SetValue(std::string_view name, std::string value) {
    shared_.PutString(name, std::move(value));
    return *this;
}
