/*
 * Implements the tree control: nodes live in the DCTreeModel, the DCTreeView shows them, and
 * everything about their content is asked of the owner through Send. In a tree with children on
 * demand, the view's expanded signal reaches LoadChildren. LoadChildren sets loading_ so that
 * InsertItem parks the owner's new children in pending_, sorts them, and hands them to the model
 * in one AppendMany. A collapse removes them again and clears loaded. Sibling order comes from
 * OrderByKeys over the owner's typed keys when keys_ gives them, otherwise from "sort" answers.
 * Changes of the current index drive the breadcrumb, the bar and the "select" command, and the
 * export walk reads nodes through casted handles.
 */
#include "DCTree.h"

#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <new>
#include <optional>

#include "DCMenu.h"
#include "DCSortKeys.h"
#include "DCTreeBar.h"
#include "DCTreeView.h"
#include "core/Language.h"
#include "ui/UiResources.h"
#include "ui/export/ExportWriters.h"

namespace {

// Sent to the owner as "lastID"; a chosen number below it is read as a DCExpand value, and any
// other number goes back to the owner.
constexpr int kFirstOwnerCommand = 100;  // owners number their menu commands above this

// Suspends painting of a widget for as long as it lives.
class PaintPause {
public:
    // A null widget makes the pause do nothing, so callers may pass view_ before a view exists or
    // after it is gone.
    explicit PaintPause(QWidget* widget) : widget_(widget) {
        if (widget_) widget_->setUpdatesEnabled(false);
    }
    ~PaintPause() {
        if (widget_) widget_->setUpdatesEnabled(true);
    }
    PaintPause(const PaintPause&) = delete;
    PaintPause& operator=(const PaintPause&) = delete;

private:
    QWidget* widget_;
};

}  // namespace

DCTree::DCTree() : DCControl("DCTree"), model_(new DCTreeModel(this)) {
    // The model calls this the first time it needs a node's label or child flag, so "item.display"
    // is asked lazily.
    model_->resolve = [this](DCTreeNode* node) { ResolveNode(node); };
    // Called while a row paints: the new layout waits for the event loop.
    model_->childFlagChanged = [this]() {
        // The lambda captures a copy of the QPointer, so a view destroyed before the queued call
        // runs is skipped instead of used.
        if (view_) QMetaObject::invokeMethod(view_, [view = view_]() { if (view) view->doItemsLayout(); }, Qt::QueuedConnection);
    };
}

DCTree::~DCTree() { DestroyHost(); }

bool DCTree::HostWindow(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner) {
    DCHost* host = CreateHost(parent, name, area, owner);
    view_ = new DCTreeView(*this, host);
    WatchVerticalBar(view_->verticalScrollBar());
    // The model takes the row height before the view gets the model.
    model_->rowHeight = view_->RowHeight();
    view_->setModel(model_);
    view_->setRootIsDecorated(!IsFlat());
    view_->setItemsExpandable(true);
    if (IsFlat()) {
        view_->header()->setStretchLastSection(false);
    } else {
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this]() { OnCurrentChanged(); });
    // However an item opens (button, keyboard, double-click, ExpandItem), an item of a tree
    // with children on demand gets them once it is open.
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) { LoadChildren(model_->NodeOf(index)); });
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) { OnCollapsed(model_->NodeOf(index)); });
    if (Style() & treestyle::kControlBar) {
        // The bar's third argument is true when the lowest bit of the "ctrl.flags" setting is
        // clear.
        bar_ = new DCTreeBar(*this, host, (Settings().GetInt("ctrl.flags", 0) & 1) == 0);
        // Save starts enabled only if root items already exist; InsertItem at the root turns it on
        // and DeleteAll turns it off.
        bar_->SetSaveEnabled(!model_->Root()->children.empty());
        connect(bar_, &DCTreeBar::segmentClicked, this, [this](int index) {
            // The segment index is checked against breadcrumb_, and the chosen item is selected,
            // opened into view and focused.
            if (index >= 0 && index < static_cast<int>(breadcrumb_.size())) SelectItem(breadcrumb_[static_cast<size_t>(index)], true, true);
        });
        connect(bar_, &DCTreeBar::saveClicked, this, [this]() {
            DProps props;
            Send("ctrl.save", props);
        });
    }
    LayoutHost();
    host->show();
    return true;
}

void DCTree::ForgetWindows() {
    // The expanded state lived in the view: items loaded on demand go with it.
    if (view_) {
        // Disconnecting first keeps the view's teardown signals from reaching OnCurrentChanged or
        // LoadChildren.
        disconnect(view_, nullptr, this, nullptr);
        if (view_->selectionModel()) disconnect(view_->selectionModel(), nullptr, this, nullptr);
        view_->setModel(nullptr);
    }
    // A new view starts with everything closed, so children loaded on demand are dropped and
    // marked unloaded. Clearing the root items' children also drops everything deeper.
    if (OnDemand()) {
        for (auto& child : model_->Root()->children) {
            model_->RemoveChildren(child.get());
            child->loaded = false;
        }
    }
    view_ = nullptr;
    bar_ = nullptr;
    breadcrumb_.clear();
    // Clearing lastSelected_ lets the first current item of a new view send "select" again.
    lastSelected_ = nullptr;
    DCControl::ForgetWindows();
}

void DCTree::Reset() { DestroyHost(); }

void DCTree::LayoutHost() {
    QWidget* host = Host();
    if (!host || !view_) return;
    PaintPause pause(view_);
    const int width = host->width();
    const int height = host->height();
    int headerHeight = 0;
    if (Header() && Header()->isVisibleTo(host)) {
        // The "head.height" setting overrides the header's own height.
        headerHeight = Settings().GetInt("head.height", Header()->height());
        Header()->setGeometry(0, 0, width, headerHeight);
    }
    LayoutColumns(width);
    const int barHeight = bar_ ? DCTreeBar::kHeight : 0;
    // The view fills what the header and bar leave; max keeps a host smaller than both from giving
    // a negative height.
    view_->setGeometry(0, headerHeight, width, std::max(0, height - headerHeight - barHeight));
    // A flat tree's single section is at least the viewport wide; for example, HorzSize 300 and a
    // viewport of 500 give 500.
    if (IsFlat()) view_->header()->resizeSection(0, std::max(HorzSize(), view_->viewport()->width()));
    if (bar_) bar_->setGeometry(0, height - barHeight, width, barHeight);
}

void DCTree::RepaintRows() {
    if (!view_) return;
    if (IsFlat()) view_->header()->resizeSection(0, std::max(HorzSize(), view_->viewport()->width()));
    view_->viewport()->update();
}

// The hidden root and null are not items, and IsLive rejects handles of deleted nodes.
bool DCTree::IsItem(DCTreeItem item) const { return item && item != model_->Root() && model_->IsLive(item); }

// A null handle means the root, while a stale handle gives null so callers refuse it.
DCTreeNode* DCTree::NodeOrRoot(DCTreeItem item) const {
    if (!item) return model_->Root();
    return IsItem(item) ? item : nullptr;
}

DCTreeItem DCTree::InsertItem(DCTreeItem parent, std::string_view label, void* data, int icon, bool hasChildren,
                              int selectedIcon) {
    DCTreeNode* parentNode = NodeOrRoot(parent);
    if (!parentNode) return nullptr;
    try {
        auto node = std::make_unique<DCTreeNode>();
        node->label = std::string(label);
        node->data = data;
        node->icon = icon;
        node->selectedIcon = selectedIcon;
        node->hasChildren = hasChildren;
        DCTreeNode* raw = node.get();
        // During "item.expand", children of the loading node go to pending_ instead of the model.
        // row is their index in pending_, and Track makes IsItem accept the handle at once, so the
        // owner can insert grandchildren under it.
        if (loading_ && parentNode == loading_) {
            // Children of an item being expanded wait until the owner is done, so the view
            // learns of all of them at once, already sorted.
            node->pending = true;
            node->parent = loading_;
            node->row = static_cast<int>(pending_.size());
            pending_.push_back(std::move(node));
            model_->Track(raw);
            return raw;
        }
        model_->Append(parentNode, std::move(node));
        model_->Track(raw);
        if (parentNode == model_->Root() && bar_) bar_->SetSaveEnabled(true);
        return raw;
    } catch (const std::bad_alloc&) {
        // On allocation failure the error is reported and null is answered, as for a bad parent.
        ReportError("outofmemory");
        return nullptr;
    }
}

void DCTree::DeleteAll() {
    // Clearing the selection first leaves the view with no current index into nodes the model is
    // about to free. The resulting OnCurrentChanged sees null and sends no "select".
    if (view_) view_->selectionModel()->clear();
    model_->Clear();
    breadcrumb_.clear();
    lastSelected_ = nullptr;
    if (bar_) {
        bar_->SetPath({});
        bar_->SetSaveEnabled(false);
    }
}

void DCTree::ResolveNode(DCTreeNode* node) {
    if (!Owner()) return;
    DProps props;
    props.PutPointer("item", node);
    props.PutPointer("data", node->data);
    // An answer of 0 leaves the node unchanged, and otherwise only the keys the owner gave
    // overwrite fields.
    if (Send("item.display", props) == 0) return;
    if (props.Has("text")) node->label = props.GetString("text");
    if (props.Has("children")) node->hasChildren = props.GetInt("children") != 0;
    if (props.Has("image")) node->icon = props.GetInt("image");
    if (props.Has("image.selected")) node->selectedIcon = props.GetInt("image.selected");
}

bool DCTree::CanLoad(const DCTreeNode* node) const {
    // Resolving first lets a child flag given by "item.display" count. A node loads only once
    // until a collapse clears loaded, and never while another load is running.
    if (node) model_->Resolve(node);
    return OnDemand() && !loading_ && node && !node->loaded && node->children.empty() && model_->NodeHasChildren(node);
}

// order[i] is the index of the child that goes to position i. Without an owner, or with fewer than
// two children, the order stays as it is.
std::vector<int> DCTree::SortedOrder(DCTreeNode* node) {
    const auto& children = node->children;
    std::vector<int> order(children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (!Owner() || children.size() < 2) return order;
    if (keys_) {
        std::vector<void*> data;
        data.reserve(children.size());
        for (const auto& child : children) data.push_back(child->data);
        DCSortOrder sortOrder;
        std::vector<DCSortKey> keys;
        std::vector<std::uint32_t> positions;
        // Keys are used only if the owner answers true with exactly one key per child; otherwise
        // the "sort" commands decide. For example, numbers 5, 2, 9 ascending give positions 1, 0,
        // 2.
        if (keys_->SortKeys({Name(), -1}, data, sortOrder, keys) && keys.size() == data.size() &&
            OrderByKeys(sortOrder, keys, positions)) {
            for (size_t i = 0; i < positions.size(); ++i) order[i] = static_cast<int>(positions[i]);
            return order;
        }
    }
    // One props object serves every comparison; data1 and data2 are overwritten on each call.
    DProps props;
    // A stable merge sort: equal siblings keep their order, and answers that are no
    // consistent order give some order instead of a broken sort.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        props.PutPointer("data1", children[static_cast<size_t>(a)]->data);
        props.PutPointer("data2", children[static_cast<size_t>(b)]->data);
        return Send("sort", props) < 0;
    });
    return order;
}

void DCTree::SortChildren(DCTreeNode* node, bool recursive) {
    if (node->children.size() > 1) model_->ReorderChildren(node, SortedOrder(node));
    if (!recursive) return;
    // Recursion goes only into children that have children, so leaves cost nothing.
    for (auto& child : node->children)
        if (!child->children.empty()) SortChildren(child.get(), true);
}

void DCTree::SortTree(DCTreeItem item, bool recursive) {
    DCTreeNode* node = NodeOrRoot(item);
    if (!node || !Owner()) return;
    DCWaitCursor wait;
    PaintPause pause(view_);
    // All reorders, the whole recursive sort included, sit inside one Begin/EndReorder pair.
    model_->BeginReorder();
    SortChildren(node, recursive);
    model_->EndReorder();
}

void DCTree::Resort() { SortTree(nullptr, true); }

void DCTree::LoadChildren(DCTreeNode* node) {
    if (!CanLoad(node)) return;
    DCWaitCursor wait;
    // While loading_ is set, InsertItem routes the owner's children to pending_, and CanLoad
    // refuses nested loads.
    loading_ = node;
    pending_.clear();
    DProps props;
    props.PutPointer("item", node);
    props.PutPointer("data", node->data);
    Send("item.expand", props);
    loading_ = nullptr;
    // loaded is set even when the owner inserted nothing, so the owner is not asked again until a
    // collapse.
    node->loaded = true;

    // Sort the new children (and anything the owner put under them) before the view sees
    // them, then hand them over in one piece.
    DCTreeNode holder;
    holder.children = std::move(pending_);
    // The move leaves pending_ in an unspecified state, and clear makes it empty for the next
    // load.
    pending_.clear();
    if (Owner()) SortChildren(&holder, true);
    model_->AppendMany(node, std::move(holder.children));
}

void DCTree::Expand(DCTreeNode* node) {
    // Loading first means the expanded signal that follows finds the node loaded and does not load
    // again.
    if (CanLoad(node)) LoadChildren(node);
    if (view_ && model_->IsLive(node)) view_->expand(model_->IndexOf(node));
}

void DCTree::Collapse(DCTreeNode* node) {
    if (!view_ || !model_->IsLive(node)) return;
    const QModelIndex index = model_->IndexOf(node);
    // A node the view has closed but that still has on-demand children emits no collapsed signal,
    // so OnCollapsed is called directly to drop them.
    if (view_->isExpanded(index)) view_->collapse(index);
    else if (OnDemand() && !node->children.empty()) OnCollapsed(node);
}

void DCTree::ExpandAll(DCTreeNode* node) {
    Expand(node);
    std::vector<DCTreeNode*> children;
    // The child pointers are copied first, so the walk holds no iterators into child lists that
    // loading may change.
    for (auto& child : node->children) children.push_back(child.get());
    for (DCTreeNode* child : children) ExpandAll(child);
}

void DCTree::CollapseAll(DCTreeNode* node) {
    std::vector<DCTreeNode*> children;
    for (auto& child : node->children) children.push_back(child.get());
    // Children close before their parent; each child is checked for life before it is used.
    for (DCTreeNode* child : children)
        if (model_->IsLive(child)) CollapseAll(child);
    Collapse(node);
}

void DCTree::ExpandItem(DCTreeItem item, DCExpand action) {
    std::vector<DCTreeNode*> nodes;
    if (!item) {
        for (auto& child : model_->Root()->children) nodes.push_back(child.get());
    } else if (IsItem(item)) {
        nodes.push_back(item);
    }
    const bool multiLevel = action == DCExpand::ExpandChildren || action == DCExpand::ExpandAll ||
                            action == DCExpand::CollapseChildren || action == DCExpand::CollapseAll || !item;
    std::optional<DCWaitCursor> wait;
    std::optional<PaintPause> pause;
    if (multiLevel) {
        wait.emplace();
        pause.emplace(view_);
    }
    for (DCTreeNode* node : nodes) {
        // An earlier step may have removed this node, so it is checked before use.
        if (!model_->IsLive(node)) continue;
        switch (action) {
            case DCExpand::Expand: Expand(node); break;
            case DCExpand::Collapse: Collapse(node); break;
            case DCExpand::Toggle:
                if (IsExpanded(node)) Collapse(node);
                else Expand(node);
                break;
            case DCExpand::ExpandChildren: {
                Expand(node);
                std::vector<DCTreeNode*> children;
                for (auto& child : node->children) children.push_back(child.get());
                for (DCTreeNode* child : children) Expand(child);
                break;
            }
            case DCExpand::ExpandAll: ExpandAll(node); break;
            case DCExpand::CollapseAll: CollapseAll(node); break;
            case DCExpand::CollapseChildren: {
                std::vector<DCTreeNode*> children;
                for (auto& child : node->children) children.push_back(child.get());
                for (DCTreeNode* child : children)
                    if (model_->IsLive(child)) CollapseAll(child);
                Expand(node);
                break;
            }
        }
    }
}

void DCTree::OnCollapsed(DCTreeNode* node) {
    if (!node || node == model_->Root() || !model_->IsLive(node)) return;
    // A selection inside the closed branch moves up to the item, so it stays in sight.
    if (view_) {
        // The walk climbs from the selection. If some ancestor's parent is node, the selection
        // lies inside the closed branch: for selection C under B under A, closing A finds B and
        // moves the selection to A. A selection on node itself stays.
        for (DCTreeNode* selected = SelectedItem(); selected; selected = selected->parent) {
            if (selected->parent == node) {
                view_->selectionModel()->setCurrentIndex(model_->IndexOf(node), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                break;
            }
        }
    }
    // Under children on demand, collapsing forgets the children.
    if (!OnDemand()) return;
    // This runs after the selection moved, so the current index never points into removed
    // children.
    model_->RemoveChildren(node);
    node->loaded = false;
}

bool DCTree::SelectItem(DCTreeItem item, bool ensureVisible, bool focus) {
    if (!IsItem(item) || !view_) return false;
    if (ensureVisible) {
        std::vector<DCTreeNode*> ancestors;
        for (DCTreeNode* node = item->parent; node && node != model_->Root(); node = node->parent) ancestors.push_back(node);
        // Ancestors are collected leaf-up and opened root-first, so each opened item already has
        // an index in the view.
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) view_->expand(model_->IndexOf(*it));
    }
    const QModelIndex index = model_->IndexOf(item);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (ensureVisible) view_->scrollTo(index);
    if (focus) view_->setFocus(Qt::OtherFocusReason);
    return true;
}

DCTreeItem DCTree::SelectedItem() const {
    if (!view_ || !view_->selectionModel()) return nullptr;
    const QModelIndex current = view_->selectionModel()->currentIndex();
    return current.isValid() ? model_->NodeOf(current) : nullptr;
}

void DCTree::OnCurrentChanged() {
    DCTreeNode* node = SelectedItem();
    // Repeats of the same current item are ignored, so "select" goes out once per change.
    if (node == lastSelected_) return;
    lastSelected_ = node;
    UpdateBreadcrumb();
    if (!node) return;
    DProps props;
    props.PutPointer("item", node);
    props.PutPointer("data", node->data);
    Send("select", props);
}

void DCTree::UpdateBreadcrumb() {
    breadcrumb_.clear();
    // The path is built leaf-up and then reversed, so bar segment i selects breadcrumb_[i]; for C
    // under B under A the path is A, B, C.
    for (DCTreeNode* node = SelectedItem(); node && node != model_->Root(); node = node->parent) breadcrumb_.push_back(node);
    std::reverse(breadcrumb_.begin(), breadcrumb_.end());
    if (!bar_) return;
    std::vector<std::string> labels;
    for (DCTreeNode* node : breadcrumb_) labels.push_back(ItemLabel(node));
    bar_->SetPath(labels);
}

DCTreeItem DCTree::FirstRootItem() const {
    const auto& roots = model_->Root()->children;
    return roots.empty() ? nullptr : roots.front().get();
}

DCTreeItem DCTree::ParentItem(DCTreeItem item) const {
    // Root items answer null instead of the hidden root.
    if (!IsItem(item) || item->parent == model_->Root()) return nullptr;
    return item->parent;
}

std::vector<DCTreeItem> DCTree::ChildItems(DCTreeItem item) const {
    std::vector<DCTreeItem> children;
    DCTreeNode* node = NodeOrRoot(item);
    if (!node) return children;
    for (auto& child : node->children) children.push_back(child.get());
    return children;
}

DCTreeItem DCTree::FindChild(DCTreeItem parent, const void* data) const {
    DCTreeNode* node = NodeOrRoot(parent);
    if (!node) return nullptr;
    // This is the first child whose data pointer equals data, found by a linear scan.
    for (auto& child : node->children)
        if (child->data == data) return child.get();
    return nullptr;
}

std::string DCTree::ItemLabel(DCTreeItem item) const {
    if (!IsItem(item)) return {};
    // Resolving first makes sure the label from "item.display" is the one returned.
    model_->Resolve(item);
    return item->label;
}

void* DCTree::ItemData(DCTreeItem item) const { return IsItem(item) ? item->data : nullptr; }

bool DCTree::IsExpanded(DCTreeItem item) const {
    // Pending nodes are not in the view yet and have no index, so they count as closed.
    return view_ && IsItem(item) && !item->pending && view_->isExpanded(model_->IndexOf(item));
}

void DCTree::ShowContextMenu(DCTreeItem item, const QPoint& globalPosition) {
    if (!IsItem(item)) return;
    QMenu menu;
    // The expand submenus appear only for items with children outside on-demand trees, and their
    // entries carry DCExpand numbers 2, 3, 5 and 6.
    if (!OnDemand() && model_->NodeHasChildren(item)) {
        auto add = [](QMenu* submenu, DCExpand action, const char* key, const char* text) {
            submenu->addAction(ToQString(LangText("control.tree", key, text)))->setData(static_cast<int>(action));
        };
        QMenu* expand = menu.addMenu(ToQString(LangText("control.tree", "expand", "Expand")));
        add(expand, DCExpand::ExpandChildren, "expand.children", "Expand Children");
        add(expand, DCExpand::ExpandAll, "expand.all", "Expand All");
        QMenu* collapse = menu.addMenu(ToQString(LangText("control.tree", "collapse", "Collapse")));
        add(collapse, DCExpand::CollapseChildren, "collapse.children", "Collapse Children");
        add(collapse, DCExpand::CollapseAll, "collapse.all", "Collapse All");
    }
    // Owners always number from 101, so their commands never meet the tree's own numbers.
    DProps props;
    props.PutPointer("hmenu", &menu);
    props.PutLong("lastID", kFirstOwnerCommand);
    props.PutPointer("item", item);
    props.PutPointer("data", item->data);
    Send("context.menu.get", props);
    // An owner that sets "lastID" to zero or below, or an empty menu, shows nothing.
    if (props.GetInt("lastID", 0) <= 0 || menu.isEmpty()) return;
    const int chosen = MenuCommandOf(RunMenu(menu, globalPosition));
    // The item is checked again because the owner or the menu run may have deleted it.
    if (chosen <= 0 || !IsItem(item)) return;
    if (chosen < kFirstOwnerCommand) {
        ExpandItem(item, static_cast<DCExpand>(chosen));
        SelectItem(item, true, false);
        return;
    }
    // The menu pointer is dropped, while "item", "data" and "lastID" stay for
    // "context.menu.process".
    props.RemoveAt(props.Find("hmenu"));
    props.PutLong("menuID", chosen);
    Send("context.menu.process", props);
}

std::vector<ExportColumn> DCTree::ExportColumns() const {
    std::vector<ExportColumn> columns;
    for (int i = 0; i < ColumnCount(); ++i) {
        // Columns without a stored width export width 0.
        const int width = i < static_cast<int>(ColumnWidths().size()) ? ColumnWidths()[static_cast<size_t>(i)] : 0;
        columns.push_back({ColumnTitle(i), width});
    }
    return columns;
}

// Export handles are node pointers cast to ExportItem, and 0 means none.
ExportItem DCTree::ExportFirstRoot() const { return reinterpret_cast<ExportItem>(FirstRootItem()); }

ExportItem DCTree::ExportFirstChild(ExportItem item) const {
    auto* node = reinterpret_cast<DCTreeNode*>(item);
    if (!IsItem(node) || node->children.empty()) return 0;
    return reinterpret_cast<ExportItem>(node->children.front().get());
}

ExportItem DCTree::ExportNextSibling(ExportItem item) const {
    auto* node = reinterpret_cast<DCTreeNode*>(item);
    if (!IsItem(node) || !node->parent) return 0;
    // The next sibling is found through node->row as the index in the parent's child list.
    const size_t next = static_cast<size_t>(node->row) + 1;
    return next < node->parent->children.size() ? reinterpret_cast<ExportItem>(node->parent->children[next].get()) : 0;
}

ExportTreeItem DCTree::ExportReadItem(ExportItem item) const {
    auto* node = reinterpret_cast<DCTreeNode*>(item);
    ExportTreeItem read;
    if (!IsItem(node)) return read;
    // The label is read before the child flag so the resolve it triggers has run.
    read.label = ItemLabel(node);  // resolves the child flag too
    read.data = node->data;
    read.hasChildren = model_->NodeHasChildren(node);
    read.expanded = IsExpanded(node);
    return read;
}

std::string DCTree::GetHtml(const DProps* settings, bool append) {
    // Both exports pass this tree's print settings with the caller's settings to the shared
    // writers.
    return TreeHtml(*this, PrintSettings(), settings, append);
}

std::string DCTree::GetText(const DProps* settings) { return TreeText(*this, PrintSettings(), settings); }

DCTreeView* DCTree::View() const { return view_; }
DCTreeBar* DCTree::Bar() const { return bar_; }
