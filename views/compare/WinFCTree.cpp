/*
 * Shows the comparison result as a folder tree whose children are loaded on demand. BuildRows
 * inserts only the root, then selects and expands it. Each "item.expand" command inserts that
 * folder's children. Every tree item carries its DItem as item data, so the display, colour, data,
 * selection and menu commands get the folder back from "data". Selections reach the mediator as
 * "select" with the item and its record, and "ctrl.save" runs the view save with the tree's
 * settings.
 */
#include "views/compare/WinFCTree.h"

#include <QWidget>

#include "core/NotifyCodes.h"
#include "core/Settings.h"
#include "model/DItem.h"
#include "ui/UiResources.h"
#include "ui/export/ViewSave.h"
#include "ui/lists/DCMenu.h"
#include "views/ViewHost.h"
#include "views/compare/CompareRows.h"
#include "views/compare/DlgCompareProcessor.h"
#include "views/common/HostExportUi.h"

namespace {

// Used when the texts lack "tree.fields" or "tree.hints", and passed to CompareColumnTexts as the
// fallback. Titles and hints are matched by position.
constexpr const char* kTreeFields = "Folders,Status,Summary size,Folder size,Number of files";
constexpr const char* kTreeHints =
    "Structure of folders,Changes description,Changes in size including all subfolders,Changes in size of this folder "
    "only,Changes in number of files";

// The tree stores non-const item data; no code in this file writes through the pointer this
// returns.
DItem* Mutable(const DItem* item) { return const_cast<DItem*>(item); }

}  // namespace

WinFCTree::WinFCTree(QWidget* parent, const CompareViewContext& context) : context_(context) {
    const std::vector<std::string> titles =
        CompareColumnTexts(context.texts.GetString("tree.fields", kTreeFields), kTreeFields);
    const std::vector<std::string> hints = CompareColumnTexts(context.texts.GetString("tree.hints", kTreeHints), kTreeHints);
    DProps& settings = tree_.Settings();
    // With children on demand, a folder's children are inserted only when "item.expand" arrives
    // for it.
    settings.PutLong("style", treestyle::kHeader | treestyle::kChildrenOnDemand | treestyle::kSizeBars |
                                  treestyle::kGridLines | treestyle::kControlBar);
    settings.Put("columns", JoinList(titles, ","));
    settings.Put("columns.hints", JoinList(hints, ","));
    settings.Put("font.tree", "list.1");
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("font.head", "buttNorm");
    settings.Put("color.border", ColourToHtml(LookupColour("panel.border")));
    settings.Put("columns.width", CompareTreeWidths(titles, context.processor.Texts(), FontTextMeasure(NamedFont("list.1")),
                                                    FontTextMeasure(NamedFont("buttNorm"))));
    tree_.SetTexts(context.texts);
    tree_.SetSortImages("BAUP12", "BADN12");
    tree_.HostWindow(parent, "folders.tree", QRect(0, 0, 400, 300), this);
}

// Clears the owner before tree_ is destroyed, so the tree no longer calls back into this object
// while it is torn down.
WinFCTree::~WinFCTree() { tree_.SetOwner(nullptr); }

void WinFCTree::BuildRows() {
    tree_.DeleteAll();
    const DItem* root = context_.processor.ResultRoot();
    // Without a result root the tree stays empty, but the view-built notification is still sent.
    if (root) {
        // The last argument is true only when the folder has a first child.
        DCTreeItem top = tree_.InsertItem(nullptr, root->name, Mutable(root), -1, root->FirstChild() != nullptr);
        tree_.SelectItem(top, true, true);
        tree_.ExpandItem(top, DCExpand::Expand);
    }
    context_.processor.Notify(notify::kDialogViewBuilt);
}

void WinFCTree::SendSelection() {
    // The folder is read back from the selected tree item's data.
    Select(static_cast<const DItem*>(tree_.ItemData(tree_.SelectedItem())));
}

void WinFCTree::Select(const DItem* item) {
    DProps select;
    select.PutPointer("item", item);
    select.PutPointer("item.data", item && item->HasRecord() ? item->Record() : nullptr);
    context_.processor.OnCommand("select", &select);
}

void WinFCTree::InsertChildren(DCTreeItem parent, const DItem* item) {
    // The tree shows the children it is given only once they are all in.
    BusySection busy(context_.host);
    // Children follow the sibling chain in model order, and each gets the same has-children flag
    // as in BuildRows.
    for (const DItem* child = item->FirstChild(); child; child = child->Next())
        tree_.InsertItem(parent, child->name, Mutable(child), -1, child->FirstChild() != nullptr);
}

std::intptr_t WinFCTree::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    // Every command below reads the folder from "data", the item data the tree was given at
    // insert.
    const auto* item = static_cast<const DItem*>(props->GetPointer("data"));
    if (command == "item.display") {
        if (!item) return 0;
        // A "name.tree" property, when present, replaces the item's name in the tree column.
        props->Put("text", item->props.Has("name.tree") ? item->props.GetString("name.tree") : item->name);
        props->PutLong("children", item->CountChildren());
        return 1;
    }
    if (command == "item.expand") {
        if (!item) return 0;
        // The tree item handle arrives as a pointer in "item"; its children are taken from the
        // folder in "data".
        InsertChildren(static_cast<DCTreeItem>(props->GetPointer("item")), item);
        return 1;
    }
    if (command == "item.colors") {
        if (!item) return 0;
        props->Put("color.text", ColourToHtml(CompareStatusColour(item)));
        return 1;
    }
    if (command == "item.data") {
        if (!item) return 0;
        CompareTreeCells(item, context_.processor.Texts(), props->GetString("format") == "html", *props);
        return 1;
    }
    if (command == "select") {
        // A null folder is passed on too, which clears the shared selection.
        Select(item);
        return 1;
    }
    if (command == "context.menu.get") {
        // The menu keeps this folder; "context.menu.process" then opens its folders.
        browseMenu_.Add(*props, static_cast<const DItem*>(props->GetPointer("data")), context_);
        return 1;
    }
    if (command == "context.menu.process") {
        browseMenu_.Process(*props, context_);
        return 1;
    }
    if (command == "ctrl.save") {
        Save(*props);
        return 1;
    }
    return 0;
}

void WinFCTree::Save(const DProps& props) {
    // This static is separate from the list's, so the tree and the list each remember their own
    // last format.
    static ExportFormat lastFormat = ExportFormat::Html;
    const DProps& shared = context_.processor.Shared();
    ViewSaveRequest save;
    save.control = &tree_;
    save.lastFormat = &lastFormat;
    save.basePath = shared.GetString("basepath");
    save.suffix = "_compare";
    save.nameWithoutBase = "compare";
    save.viewTexts = &context_.texts;
    save.dialogTitleKey = "tree.save";
    save.cursor = SaveCursor(props);
    save.title = shared.GetString("text2");
    save.subtitle = shared.GetString("text1");
    save.htmlColumns = ",,";
    save.completion = SaveCompletion::Question;
    save.savedKey = "tree.saved";
    save.savedDefault = "Tree has been saved to file %s";
    HostExportUi ui(context_.host, context_.dialog,
                    context_.texts.GetString("open.buttons", "{ \"No\", \"Yes\" }"));
    // ui lives only for this call, so RunViewSave must not keep ui.Ui() after it returns.
    RunViewSave(save, ui.Ui());
}
