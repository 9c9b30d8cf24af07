/*
 * Builds the category tree view: HostTree sets the DCTree's style, columns, fonts and measured
 * column widths from the language, FillRows mirrors the statistics tree into rows that keep their
 * DItem as data, and OnCommand answers the tree's callbacks from that data. Rows hold pointers
 * into the shown statistics, so they stay meaningful only while those statistics live and until
 * FillRows runs again. shown_ also feeds the size bars, whose totals come from SizeBarTotals in a
 * subclass.
 */
#include "CategoryTree.h"

#include <cmath>

#include "core/Format.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "model/EntryRecord.h"
#include "stats/CategoryTable.h"
#include "stats/KVRStats.h"
#include "ui/UiResources.h"

namespace {

// A column wide enough for its widest value and its title, with a tenth more to breathe.
int ColumnWidth(std::string_view widestValue, std::string_view title) {
    const int value = FontTextMeasure(NamedFont("list.1")).TextWidth(widestValue);
    const int head = FontTextMeasure(NamedFont("buttNorm")).TextWidth(title) + 4;
    const int width = std::max(value, head);
    // Worked number: a 150 px width gets max(12, 15) = 15 more, 165 px; up to 124 px the 12 px
    // minimum applies.
    return width + std::max(12, static_cast<int>(RoundHalfAway(width / 10.0)));
}

// Tree commands carry the row's node as a pointer, by default under "data"; the cast assumes it is
// a DItem stored there by AddRows.
const DItem* NodeOf(const DProps& props, std::string_view key = "data") {
    return static_cast<const DItem*>(props.GetPointer(key));
}

}  // namespace

CategoryTree::CategoryTree(QWidget* parent, bool withSaveButton) : QWidget(parent), withSaveButton_(withSaveButton) {
    HostTree();
}

void CategoryTree::HostTree() {
    LoadSection("panel.right", texts_);
    DProps& settings = tree_.Settings();
    settings.PutLong("style", treestyle::kHeader | treestyle::kSizeBars | treestyle::kGridLines | treestyle::kRowTypes |
                                  treestyle::kControlBar);
    settings.Put("columns.hints", LangText("panel.right", "stat.hints", "Statistics type,Number of files,Summary size of files"));
    const std::string columns = LangText("panel.right", "stat.fields", "Statistics,Files,Size");
    settings.Put("columns", columns);
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("font.tree", "list.1");
    settings.Put("font.head", "buttNorm");
    if (!withSaveButton_) settings.PutLong("ctrl.flags", 1);
    // Sized for sample values of six digits and a short size string, each against its own column
    // title from the comma list.
    const int files = ColumnWidth("999999", GetField(columns, 1, ','));
    const int size = ColumnWidth("88.8 MB", GetField(columns, 2, ','));
    settings.Put("columns.width", "100," + std::to_string(files) + "px," + std::to_string(size) + "px");
    tree_.SetTexts(texts_);
    tree_.HostWindow(this, "folders.tree", rect(), this);
    tree_.SetSortImages("BAUP12", "BADN12");
}

void CategoryTree::ReloadLanguage() {
    // The column titles and widths are taken when the tree's windows are made.
    tree_.Reset();
    HostTree();
}

CategoryTree::~CategoryTree() { tree_.Reset(); }

void CategoryTree::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (QWidget* host = tree_.Host()) host->setGeometry(rect());
}

void CategoryTree::FillRows(const KVRStats* stats) {
    tree_.DeleteAll();
    shown_ = stats;
    const DItem* root = stats ? stats->Root() : nullptr;
    if (!root) return;
    // The root ("Embedded Stats") is not a row of its own.
    for (const DItem* section = root->FirstChild(); section; section = section->Next()) AddRows(nullptr, section);
    for (DCTreeItem row : tree_.ChildItems(nullptr)) tree_.ExpandItem(row, DCExpand::Expand);
}

void CategoryTree::AddRows(DCTreeItem parent, const DItem* node) {
    // A row is marked as having children only when its node has any; the node pointer is stored as
    // the row's data for the commands.
    DCTreeItem row = tree_.InsertItem(parent, node->name, const_cast<DItem*>(node), -1, node->FirstChild() != nullptr);
    for (const DItem* child = node->FirstChild(); child; child = child->Next()) AddRows(row, child);
}

const DItem* CategoryTree::SelectedRowNode() const {
    DCTreeItem row = tree_.SelectedItem();
    return row ? static_cast<const DItem*>(tree_.ItemData(row)) : nullptr;
}

DCTreeItem CategoryTree::FindRow(const DItem* node) const {
    if (!node) return nullptr;
    // Depth-first search with an explicit stack, so deep trees need no recursion; the first row
    // whose data is the node is returned.
    std::vector<DCTreeItem> pending = tree_.ChildItems(nullptr);
    while (!pending.empty()) {
        DCTreeItem row = pending.back();
        pending.pop_back();
        if (tree_.ItemData(row) == node) return row;
        for (DCTreeItem child : tree_.ChildItems(row)) pending.push_back(child);
    }
    return nullptr;
}

void CategoryTree::CellTexts(const DItem& node, DProps& props) const {
    // Sections and the branches of categories made while scanning show their title only.
    if (node.kind == kCategorySection || node.kind == kCategoryBranch) return;
    const std::int64_t files = node.props.GetInt64("numb", 0);
    const std::int64_t size = node.props.GetInt64("size", 0);
    props.Put("1", files <= 0 ? std::string("-") : std::to_string(files));
    // The size shows only when it is non-negative and the count is non-zero; for example numb 0
    // with size 500 shows "-".
    props.Put("2", size >= 0 && files != 0 ? FormatValue(valuekind::kSize, size, true) : std::string("-"));
    const EntryRecord* totals = SizeBarTotals();
    // A bar needs totals from the subclass, a positive size and shown statistics; otherwise the
    // cell has no bar.
    if (totals && size > 0 && shown_) shown_->RelativeBar(&node, *totals, props);
}

std::intptr_t CategoryTree::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    if (command == "item.type") {
        const DItem* node = NodeOf(*props);
        // 2 gives section rows their own row type, which the kRowTypes style draws; every other
        // row answers 0.
        return node && node->kind == kCategorySection ? 2 : 0;
    }
    if (command == "item.data") {
        const DItem* node = NodeOf(*props);
        if (!node) return 0;
        CellTexts(*node, *props);
        return 1;
    }
    if (command == "has.files") {
        const DItem* node = NodeOf(*props);
        // Without a row in the command the subclass's choice of node is used; the answer is that
        // node's file count, 0 without a node.
        if (!node) node = SelectedNode();
        return node ? static_cast<std::intptr_t>(node->props.GetInt64("numb", 0)) : 0;
    }
    if (command == "hint.info") {
        const DItem* node = NodeOf(*props);
        const std::string description = node ? node->props.GetString("desc") : std::string();
        props->Put("text", description);
        // Answers 1 only when there is a description; otherwise "text" is set empty and the answer
        // is 0.
        return description.empty() ? 0 : 1;
    }
    return 0;
}
