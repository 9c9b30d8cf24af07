/*
 * Builds the left pane's folder tree and answers every request the tree control makes about it.
 * Rebuild empties everything and inserts only the report's root row; deeper rows appear when the
 * control asks for "item.expand", each through InsertRow. Under a folder filter, InsertRow asks
 * the report's statistics whether a folder holds the category and records the category's values in
 * filtered_, which cells, colours and sort keys read back. The control calls OnCommand for labels,
 * cells, colours, ordering, selection, the context menu and saving, and calls SortKeys for whole
 * groups of sibling rows. quiet_ makes "select" do nothing while the view moves the selection
 * itself; current_ and filtered_ hold raw item pointers that Clear drops on every rebuild and when
 * the report closes.
 */
#include "views/folders/WinDirTree.h"

#include <cstdlib>
#include <limits>

#include "core/Format.h"
#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "model/DItem.h"
#include "report/KVRProject.h"
#include "ui/UiResources.h"
#include "ui/export/ViewSave.h"
#include "ui/lists/DCMenu.h"
#include "ui/lists/DCTreeView.h"
#include "views/ViewHost.h"
#include "views/common/FileCommands.h"
#include "views/folders/ColumnWidth.h"
#include "views/folders/DirList.h"
#include "views/common/HostExportUi.h"
#include "views/folders/SaveTitles.h"
#include "views/folders/ViewFrame.h"

namespace {

// Header strip, children on demand, header sorting, size bars (never filled: the view
// answers no "rbar.fill"), control bar with breadcrumb and save button.
constexpr int kTreeStyle = treestyle::kHeader | treestyle::kChildrenOnDemand | treestyle::kHeaderSorts |
                           treestyle::kSizeBars | treestyle::kControlBar;
// Pins the combined flags to one fixed value, so a change to any treestyle flag stops the build
// here.
static_assert(kTreeStyle == 79);

// A folder without a record sorts before every real value, in every column and direction
// the same way, so the order stays consistent.
constexpr std::int64_t kMissingValue = std::numeric_limits<std::int64_t>::min();

// Text colours handed back for "item.colors": unreadable folders, pseudo items, large folders,
// filtered folders whose own files hold none of the category, and the explicit default used under
// a filter.
constexpr const char* kErrorColour = "#C00000";
constexpr const char* kFilesColour = "#404080";
constexpr const char* kLargeColour = "#0000C0";
constexpr const char* kNoOwnFilesColour = "#C0C0C0";
constexpr const char* kPlainColour = "#000000";

// The control hands back the pointer InsertRow stored; the cast relies on every stored pointer
// being a report item.
DItem* ItemOf(const DProps& props, const char* key = "data") { return static_cast<DItem*>(props.GetPointer(key)); }

}  // namespace

// Dropped paths go straight to the host. The view registers itself as key source so sibling rows
// are ordered through SortKeys.
WinDirTree::WinDirTree(IViewHost& host, QWidget* parent) : host_(host) {
    frame_ = new ViewFrame(parent);
    frame_->onDrop = [this](const std::vector<std::string>& paths) { host_.DropPaths(paths); };
    tree_.SetKeySource(this);
    Configure();
    HostControl();
}

// The control is reset before the frame is deleted. frame_ is a QPointer, so if the parent already
// destroyed the frame, data() is null and the delete does nothing.
WinDirTree::~WinDirTree() {
    tree_.Reset();
    delete frame_.data();
}

QWidget* WinDirTree::Widget() { return frame_; }

// Widths of the size and time columns are measured from a sample size, the current time in date
// format and the column titles; the name column's width is given without a pixel unit.
void WinDirTree::Configure() {
    LoadSection("panel.left", texts_);
    const std::string fields = LangText("panel.left", "tree.fields", "Folders,Size,Time");
    const std::string hints =
        LangText("panel.left", "tree.hints", "Structure of folders,Summary file size,Time of the last modified file");
    const std::vector<std::string> titles = SplitTitles(fields);
    // A language text with fewer than three titles yields empty titles instead of reading past the
    // vector.
    auto title = [&](std::size_t i) { return i < titles.size() ? titles[i] : std::string(); };
    const int sizeWidth = FixedColumnWidth({"88.8 MB", 0, title(1), 14});
    const int timeWidth = FixedColumnWidth({FormatValue(valuekind::kDate, CurrentLocalFileTime()), 50, title(2), 4});

    DProps& settings = tree_.Settings();
    settings.Put("name", "folders.tree");
    settings.PutLong("style", kTreeStyle);
    settings.Put("columns", fields);
    settings.Put("columns.hints", hints);
    settings.Put("columns.width", "100," + std::to_string(sizeWidth) + "px," + std::to_string(timeWidth) + "px");
    settings.Put("font.head", "buttNorm");
    settings.Put("font.tree", "list.1");
    settings.Put("font.ctrl.text", "list.1");
    settings.Put("color.border", ColourToHtml(LookupColour("panel.border")));
    tree_.SetSortImages("BAUP12", "BADN12");
    tree_.SetTexts(texts_);
}

// Does nothing once the frame is gone. It runs again after every Configure, so new settings reach
// a newly hosted window.
void WinDirTree::HostControl() {
    if (!frame_) return;
    tree_.HostWindow(frame_, "folders.tree", frame_->ContentArea(), this);
    frame_->SetContent(tree_.Host());
}

// Titles, widths and labels may all change, so the tree is rebuilt; the rebuild makes the root
// current again.
void WinDirTree::UpdateLanguage() {
    Configure();
    HostControl();
    Rebuild();
}

// Tab 0 is the tree; the tree also counts as active when the setting was never written.
bool WinDirTree::TabActive() const { return GlobalSettings().GetInt("panel.left.tab", 0) == 0; }

void WinDirTree::PostFollow() {
    if (TabActive()) host_.PostNotify(notify::kFollowFolder, 0);
}

// current_ is kept even while the list tab is showing, so that the tab-active notification can
// hand it to the report later. The report is told only while this tab is active.
void WinDirTree::MakeCurrent(DItem* item) {
    current_ = item;
    if (!TabActive() || !item) return;
    if (KVRProject* report = host_.CurrentReport()) report->SelectItem(item, true);
}

// --- Notifications ---

void WinDirTree::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param2;
    // kFilesFilter changes only the files part of the filter and rebuilds nothing. The folder
    // filter and the report notifications reread the whole filter and rebuild.
    switch (code) {
        case notify::kRefresh:
            if (tree_.View()) tree_.View()->viewport()->update();
            break;
        case notify::kReportListChanged:
        case notify::kReportRebuilt:
        case notify::kRefreshViews:
        case notify::kFolderFilter:
            // The filter is read before Rebuild, because InsertRow decides row by row from it
            // which folders get a row.
            filter_ = CurrentCategoryFilter(host_);
            Rebuild();
            break;
        case notify::kFilesFilter:
            // The rows stay as built; the new value takes effect at the next rebuild.
            filter_.files = host_.FilesFilter();
            break;
        case notify::kReportClosing:
            Clear();
            // Reset after Clear, so the next report starts unfiltered until a rebuilding
            // notification rereads the host's filter.
            filter_ = CategoryFilter{};
            break;
        case notify::kTreeTabActive:
            if (current_) MakeCurrent(current_);
            PostFollow();
            break;
        case notify::kSelectInTree:
            // param1 carries an item pointer. SelectInTree may run while the list tab is showing,
            // and then MakeCurrent does not tell the report; switching the setting and posting
            // kTreeTabActive makes the report and the right pane follow.
            if (SelectInTree(reinterpret_cast<DItem*>(static_cast<std::intptr_t>(param1)))) {
                GlobalSettings().PutLong("panel.left.tab", 0);
                host_.PostNotify(notify::kTreeTabActive, 0);
            }
            break;
        default:
            break;
    }
}

// --- Building ---

void WinDirTree::Clear() {
    // current_ and filtered_ point into the report, so they are dropped together with the rows.
    current_ = nullptr;
    tree_.DeleteAll();
    filtered_.clear();
    stats_ = nullptr;
}

// Clear comes first, so a missing report or root leaves an empty tree with no current item.
void WinDirTree::Rebuild() {
    Clear();
    KVRProject* report = host_.CurrentReport();
    if (!report || !report->Root()) return;
    BusySection busy(host_);
    // Selecting and expanding the root sends "select"; quiet_ ignores it, and MakeCurrent below
    // sets the current item once instead.
    quiet_ = true;
    DItem* root = report->Root();
    // Statistics are needed only under a filter; InsertRow gives no row at all when the filter is
    // set but statistics are absent.
    stats_ = filter_.IsSet() ? &report->Statistics() : nullptr;
    const EntryRecord* record = root->Record();
    // A tenth of the root's size, truncated: a root of 1,000,005 bytes gives 100,000. A root
    // without a record gives 0, which turns size colouring off.
    threshold_ = record ? static_cast<std::int64_t>(static_cast<double>(record->size) * 0.1) : 0;

    // Only the root is inserted now. A root the filter rejects gives no row, and the report then
    // gets no current folder.
    DCTreeItem row = InsertRow(nullptr, root);
    if (row) {
        tree_.SortTree(nullptr, true);
        tree_.SelectItem(row, true, true);
        tree_.ExpandItem(row, DCExpand::Expand);
    }
    quiet_ = false;
    MakeCurrent(row ? root : nullptr);
    PostFollow();
}

// Null for items that never got a row under the filter, and always null without a filter, since
// filtered_ is filled only then.
const WinDirTree::FilteredValues* WinDirTree::ValuesOf(const DItem* item) const {
    auto found = filtered_.find(item);
    return found == filtered_.end() ? nullptr : &found->second;
}

// Without a filter, the expander follows the report's own children. Under a filter, it follows the
// statistics' child count. A rejected folder gets no row, so its whole subtree stays out of the
// tree.
DCTreeItem WinDirTree::InsertRow(DCTreeItem parent, DItem* item) {
    bool hasChildren = item->FirstChild() != nullptr;
    if (filter_.IsSet()) {
        if (!stats_) return nullptr;
        DProps scratch;
        if (!stats_->FolderHasCategory(item, filter_.key, scratch, false)) return nullptr;
        // Keyed by item, so inserting the same folder again overwrites its earlier values.
        FilteredValues& values = filtered_[item];
        values.values.files = scratch.GetInt64("nobj");
        values.values.size = scratch.GetInt64("size");
        values.values.time = scratch.GetInt64("time");
        values.values.ownFiles = scratch.GetInt64("nobj.files");
        values.values.ownSize = scratch.GetInt64("size.files");
        values.values.ownTime = scratch.GetInt64("time.files");
        values.children = scratch.GetInt64("children");
        hasChildren = values.children > 0;
    }
    // The label is asked for ("item.display") when the row is first shown: a branch of
    // many folders costs no label before then.
    return tree_.InsertItem(parent, {}, item, -1, hasChildren);
}

// The busy section sits in its own block, so it ends before the status text is cleared. Children
// are inserted in report order; InsertRow may skip some of them.
void WinDirTree::ExpandRow(DCTreeItem row, DItem* item) {
    host_.SetJobStatus(LangText("messages", "job.left.tree", "Reading report..."));
    {
        BusySection busy(host_);
        for (DItem* child = item->FirstChild(); child; child = child->Next()) InsertRow(row, child);
    }
    host_.SetJobStatus("");
}

// A non-empty "name.tree" property wins over the item's name.
std::string WinDirTree::Label(const DItem* item) const {
    const char* treeName = item->props.Get("name.tree");
    return treeName && *treeName ? std::string(treeName) : item->name;
}

// --- Finding a folder ---

DCTreeItem WinDirTree::FindRow(DCTreeItem under, const DItem* item) const {
    for (DCTreeItem row : tree_.ChildItems(under)) {
        if (tree_.ItemData(row) == item) return row;
        if (DCTreeItem found = FindRow(row, item)) return found;
    }
    return nullptr;
}

bool WinDirTree::SelectInTree(DItem* item) {
    if (!item) return false;
    // A pseudo files item has no row of its own and stands for its parent folder.
    if (IsFilesItem(*item) && item->Parent()) item = item->Parent();
    // Rows close, open and get selected on the way: none of that is the person's choice.
    quiet_ = true;
    DCTreeItem row = FindRow(nullptr, item);
    if (!row) row = OpenPathTo(item);
    if (row) tree_.SelectItem(row, true, false);
    // quiet_ is reset before the early return, so a failed search leaves "select" working.
    quiet_ = false;
    if (!row) return false;
    MakeCurrent(item);
    PostFollow();
    return true;
}

// For root R > A > B the chain is [R, A, B]. R is found at the top level; A is searched under R,
// and R is opened only if A has no row yet. B is handled the same way under A. The root itself has
// no ancestors and returns null here, but FindRow always finds the root's row first.
DCTreeItem WinDirTree::OpenPathTo(DItem* item) {
    std::vector<DItem*> chain;  // the ancestors, root first
    for (DItem* parent = item->Parent(); parent; parent = parent->Parent()) chain.insert(chain.begin(), parent);
    if (chain.empty()) return nullptr;
    tree_.ExpandItem(nullptr, DCExpand::CollapseAll);
    chain.push_back(item);
    DCTreeItem previous = nullptr;
    for (DItem* step : chain) {
        DCTreeItem next = tree_.FindChild(previous, step);
        if (!next && previous) {
            tree_.ExpandItem(previous, DCExpand::Expand);
            next = tree_.FindChild(previous, step);
        }
        if (!next) return nullptr;  // filtered out, or not of this report
        previous = next;
    }
    return previous;
}

// --- Cells, colours and order ---

void WinDirTree::AnswerColours(const DItem* item, DProps& props) const {
    const bool error = item->props.Has("error");
    if (filter_.IsSet()) {
        const FilteredValues* values = ValuesOf(item);
        if (error) props.Put("color.text", kErrorColour);
        else if (values && values->values.ownFiles == 0) props.Put("color.text", kNoOwnFilesColour);
        else props.Put("color.text", kPlainColour);
        return;
    }
    // Colours only mean something against a report of some size.
    if (threshold_ <= 0) return;
    const EntryRecord* record = item->Record();
    if (error) props.Put("color.text", kErrorColour);
    else if (!record) return;
    else if (IsFilesItem(*item)) props.Put("color.text", kFilesColour);
    else if (props.GetInt("selected", 0) == 0 && item->Parent() &&
             static_cast<std::int64_t>(record->size) >= threshold_)
        props.Put("color.text", kLargeColour);
}

void WinDirTree::AnswerCells(const DItem* item, DProps& props) const {
    // "1+" makes the error text span the size and time columns.
    if (item->props.Has("error")) {
        props.Put("1", item->props.GetString("error.text"));
        props.PutLong("1+", 2);  // across the size and modified columns
        return;
    }
    if (filter_.IsSet()) {
        const FilteredValues* values = ValuesOf(item);
        const std::int64_t size = values ? values->values.size : 0;
        // A size of 0 shows "-", but the time is formatted even when it is 0.
        props.Put("1", size == 0 ? std::string("-") : FormatValue(valuekind::kSize, size));
        props.Put("2", FormatValue(valuekind::kDate, values ? values->values.time : 0));
        return;
    }
    const EntryRecord* record = item->Record();
    if (!record) {
        props.Put("1", "-");
        props.Put("2", "-");
        return;
    }
    props.Put("1", FormatValue(valuekind::kSize, static_cast<std::int64_t>(record->size)));
    props.Put("2", FormatValue(valuekind::kDate, record->modified));
}

// Column 1 orders by name alone and leaves number at its default. Column 2 uses size, and any
// other column uses time.
DCSortKey WinDirTree::KeyOf(const DItem* item, bool withName) const {
    DCSortKey key;
    if (withName) key.text = NameSortKey(Label(item), collate_);
    const int column = std::abs(sortState_);
    if (column == 1) return key;
    if (filter_.IsSet()) {
        const FilteredValues* values = ValuesOf(item);
        if (!values) key.number = kMissingValue;
        else key.number = column == 2 ? values->values.size : values->values.time;
        return key;
    }
    const EntryRecord* record = item->Record();
    if (!record) key.number = kMissingValue;
    else key.number = column == 2 ? static_cast<std::int64_t>(record->size) : record->modified;
    return key;
}

// Numbers come from KeyOf without names. The names are then collated in one batch, and the batch
// result is matched to the rows by index.
bool WinDirTree::SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                          std::vector<DCSortKey>& keys) {
    (void)request;
    // Names first on the name column; values, then names, on the others. A descending
    // state turns the whole comparison round.
    order.textFirst = std::abs(sortState_) == 1;
    order.numberDescending = order.textDescending = sortState_ < 0;
    keys.clear();
    keys.reserve(rows.size());
    std::vector<std::string> labels;
    labels.reserve(rows.size());
    for (void* row : rows) {
        keys.push_back(KeyOf(static_cast<const DItem*>(row), false));
        labels.push_back(Label(static_cast<const DItem*>(row)));
    }
    // The names' keys, made together: a branch of many folders shares the work out.
    std::vector<std::string> names;
    MakeSortKeys({labels.begin(), labels.end()}, collate_, nullptr, names);
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i].text = std::move(names[i]);
    return true;
}

// Used for the "sort" command on single pairs. For state -2 with sizes 10 and 20, the comparison
// gives -1, which the sign flip turns into 1, so the larger folder comes first. Names break ties
// on every column.
int WinDirTree::Compare(const DItem* a, const DItem* b) const {
    const DCSortKey keyA = KeyOf(a, true);
    const DCSortKey keyB = KeyOf(b, true);
    int result = 0;
    if (std::abs(sortState_) != 1) result = keyA.number < keyB.number ? -1 : (keyA.number > keyB.number ? 1 : 0);
    if (result == 0) result = keyA.text < keyB.text ? -1 : (keyA.text > keyB.text ? 1 : 0);
    return sortState_ < 0 ? -result : result;
}

// --- Saving ---

void WinDirTree::Save() {
    KVRProject* report = host_.CurrentReport();
    if (!report || !tree_.HasWindow()) return;
    // Static, so the chosen format is shared by all tree views and kept between saves.
    static ExportFormat lastFormat = ExportFormat::Html;  // this save command's choice
    ViewSaveRequest save;
    save.control = &tree_;
    save.lastFormat = &lastFormat;
    save.basePath = report->Props().GetString("path");
    save.suffix = "_tree";
    save.viewTexts = &texts_;
    save.dialogTitleKey = "tree.save";
    save.title = save.basePath;
    save.subtitle = ReportSubtitle(*report, filter_);
    save.htmlColumns = ",,";
    save.rowClasses = false;
    save.completion = SaveCompletion::Message;
    save.savedKey = "tree.saved";
    save.savedDefault = "Data saved to file %s";
    HostExportUi ui(host_, frame_);
    RunViewSave(save, ui.Ui());
}

// --- The owner protocol ---

std::intptr_t WinDirTree::OnCommand(std::string_view command, DProps* props) {
    // Commands return 1 when handled and 0 otherwise; "sort.by" returns the sort state, and "sort"
    // returns the comparison.
    if (!props) return 0;
    DItem* item = ItemOf(*props);

    if (command == "item.display") {
        if (!item) return 0;
        props->Put("text", Label(item));
        if (filter_.IsSet()) {
            const FilteredValues* values = ValuesOf(item);
            // Under a filter, the child count comes from the statistics, matching the expander
            // InsertRow chose.
            props->PutInt64("children", values ? values->children : 0);
        } else {
            props->PutInt64("children", item->CountChildren());
        }
        return 1;
    }
    if (command == "item.expand") {
        if (item) ExpandRow(static_cast<DCTreeItem>(props->GetPointer("item")), item);
        return 1;
    }
    if (command == "item.colors") {
        if (!item) return 0;
        AnswerColours(item, *props);
        return 1;
    }
    if (command == "item.data") {
        if (!item) return 0;
        AnswerCells(item, *props);
        return 1;
    }
    if (command == "hint.info") {
        if (!item) return 0;
        props->Put("text", item->props.GetString("path"));
        return 1;
    }
    if (command == "sort.by") {
        if (props->Has("column")) {
            const int column = props->GetInt("column", 0);
            // A new column sorts descending first: the biggest, the newest, the last name.
            sortState_ = column == std::abs(sortState_) ? -sortState_ : -column;
        }
        return sortState_;
    }
    if (command == "sort") {
        const DItem* a = ItemOf(*props, "data1");
        const DItem* b = ItemOf(*props, "data2");
        return a && b ? Compare(a, b) : 0;
    }
    if (command == "select") {
        // While quiet_ is set, the selection is still accepted but changes nothing.
        if (!item || quiet_) return 1;
        MakeCurrent(item);
        PostFollow();
        return 1;
    }
    if (command == "context.menu.get") {
        // Reset on every menu, so an id from an earlier menu never matches. A separator is added
        // only after entries already in the menu.
        browseCommand_ = 0;
        if (!current_) return 0;
        if (props->GetInt("lastID", 0) > 0) AddMenuSeparator(*props);
        browseCommand_ = AddMenuCommand(
            *props, ToQString(MenuEntryText(LangText("panel.left", "icon.browse", "Open current folder in Explorer"))));
        return 1;
    }
    if (command == "context.menu.process") {
        // current_ is checked again because Clear may have dropped it between building the menu
        // and choosing from it.
        if (browseCommand_ == 0 || props->GetInt("menuID", 0) != browseCommand_ || !current_) return 0;
        OpenFolder(host_, frame_, current_->props.GetString("path"));
        return 1;
    }
    if (command == "ctrl.save") {
        Save();
        return 1;
    }
    return 0;
}
