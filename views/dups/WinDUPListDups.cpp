/*
 * Shows one row per duplicate group, kept in a GroupRowStore that orders the rows on its own
 * thread from keys read only from the model. MakeStore fills a store without touching the window,
 * and SetRows swaps it in and starts the ordering. OnCommand answers the list's cell, state,
 * selection, hint, sort and save commands by turning each sorted row into a group index through
 * GroupAt. The sort state is a signed, 1-based column kept here and handed to every new store.
 */
#include "views/dups/WinDUPListDups.h"

#include <QResizeEvent>

#include "ui/ColourTable.h"
#include "ui/lists/DCListData.h"
#include "views/dups/DupsResultModel.h"
#include "ui/export/ViewSave.h"
#include "views/common/HostExportUi.h"

namespace {

// Number, name, file count, size and type, as cells "0" to "4".
constexpr int kColumns = 5;

// A row carries only the group's index; every text and key is read from the model when needed.
struct GroupRow : DCItemData {
    explicit GroupRow(int index) : group(index) {}
    int group;
};

// The rows of the groups of one model, with the keys that order them; the keys are read
// on the store's own thread, from the model only.
class GroupRowStore : public DCListData, public IDCSortKeys {
public:
    // Registers itself as the key source, so the model reference must stay valid while the store
    // sorts.
    GroupRowStore(DPropsCommand* owner, const DupsResultModel& model)
        : DCListData(owner, kColumns, "dups.groups.store"), model_(model) {
        SetKeySource(this);
    }
    // The store's thread asks this object for keys: it stops before this part goes.
    ~GroupRowStore() override { StopAndWait(); }

    // Builds one key per row for the 0-based column. Number, file count and size give numeric
    // keys. Name and type give a collation key with the group id as the number part, and textFirst
    // is set for those two. A column outside 0 to 4 refuses the sort.
    bool SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                  std::vector<DCSortKey>& keys) override {
        if (request.column < 0 || request.column >= kColumns) return false;
        order.textFirst = request.column == 1 || request.column == 4;
        keys.reserve(rows.size());
        for (void* row : rows) {
            // Rows arrive as void* to DCItemData and are cast down to GroupRow.
            const DupsGroup& group = model_.Group(static_cast<GroupRow*>(static_cast<DCItemData*>(row))->group);
            switch (request.column) {
                case 0: keys.push_back({group.id, {}}); break;
                case 1: keys.push_back({group.id, dupsui::CollationKey(group.name)}); break;
                case 2: keys.push_back({static_cast<std::int64_t>(group.files.size()), {}}); break;
                case 3: keys.push_back({group.size, {}}); break;
                default: keys.push_back({group.id, dupsui::CollationKey(group.extension)}); break;
            }
        }
        return true;
    }

private:
    const DupsResultModel& model_;
};

// This save command's last format, for the life of the process.
ExportFormat g_groupsFormat = ExportFormat::Html;

}  // namespace

WinDUPListDups::WinDUPListDups(const dupsui::Texts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    Configure();
    list_.HostWindow(this, "dups.groups", rect(), this);
}

WinDUPListDups::~WinDUPListDups() {
    // The store's thread asks this object for keys: it stops before anything goes.
    store_.reset();
}

// The number columns are sized from runs of nines and the size column from "888.8 MB"; the name
// gets 100 and the type 30, with no unit.
void WinDUPListDups::Configure() {
    DProps& settings = list_.Settings();
    dupsui::StyleControl(list_);
    settings.PutLong("style", liststyle::kHeader | liststyle::kOwnerData | liststyle::kHeaderSorts |
                                  liststyle::kGridLines | liststyle::kFullWidthRows | liststyle::kControlBar);
    settings.Put("columns", texts_.Text("list.fields", "Index,Group Name,Dups,Size,Type"));
    settings.Put("columns.hints", texts_.Text("list.hints", ""));
    // Numbers to the right, names and types to the left.
    settings.Put("columns.alignment", "2,0,2,2,0");
    settings.Put("columns.width", std::to_string(dupsui::SampleWidth("999999")) + "px,100," +
                                      std::to_string(dupsui::SampleWidth("99999")) + "px," +
                                      std::to_string(dupsui::SampleWidth("888.8 MB")) + "px,30");
    list_.SetTexts(texts_.Section());
}

void WinDUPListDups::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The hosted list fills the whole widget.
    if (list_.Host()) list_.Host()->setGeometry(rect());
}

std::unique_ptr<DCListData> WinDUPListDups::MakeStore(const DupsResultModel& model) {
    auto store = std::make_unique<GroupRowStore>(this, model);
    for (int group = 0; group < model.GroupCount(); ++group) store->AddRow(std::make_unique<GroupRow>(group));
    return store;
}

// Empties the list first and resets the old store before the model changes, and a null model
// discards the new store. The new store gets the interface poster and the current sort state
// before sorting starts, and the row count is set from it right away.
void WinDUPListDups::SetRows(const DupsResultModel* model, std::unique_ptr<DCListData> store) {
    list_.SetRowCount(0);
    store_.reset();  // stops an ordering still running for the earlier rows
    model_ = model;
    store_ = model ? std::move(store) : nullptr;
    if (!store_) return;
    store_->SetInterfacePoster(InterfaceThreadPoster(this));
    store_->SetSortState(sortState_);
    store_->SortInBackground();
    list_.SetRowCount(store_->RowCount());
}

bool WinDUPListDups::IsSorting() const { return store_ && store_->IsRunning(); }

void WinDUPListDups::Refresh() {
    if (list_.View()) list_.Redraw();
}

// RowAt maps the displayed row through the current sort state; a row with no record gives -1.
int WinDUPListDups::GroupAt(int row) {
    if (!store_) return -1;
    auto* record = static_cast<GroupRow*>(store_->RowAt(row, sortState_));
    return record ? record->group : -1;
}

// Walks the rows in sorted order, linear in the group count, and selects the first match; a group
// not found selects nothing.
void WinDUPListDups::ShowGroup(int group) {
    if (!store_) return;
    for (int row = 0; row < store_->RowCount(); ++row) {
        if (GroupAt(row) != group) continue;
        list_.SelectRow(row, true, false);
        return;
    }
}

void WinDUPListDups::CellTexts(int group, DProps& props) const {
    const DupsGroup& record = model_->Group(group);
    props.Put("0", std::to_string(record.id));
    props.Put("1", record.name);
    props.Put("2", std::to_string(record.files.size()));
    props.Put("3", dupsui::SizeText(record.size));
    props.Put("4", record.extension);
}

std::intptr_t WinDUPListDups::OnCommand(std::string_view command, DProps* props) {
    if (!props) return 0;
    if (command == "item.display" || command == "item.data") {
        const int group = GroupAt(props->GetInt("index", -1));
        if (group < 0 || !model_) return 0;
        DProps cells;
        CellTexts(group, cells);
        if (command == "item.data") {
            props->CopyFrom(&cells);
        } else {
            props->Put("text", cells.GetString(std::to_string(props->GetInt("column", 0))));
        }
        return 1;
    }
    if (command == "item.state") {
        // Alternate rows on a faint grey.
        const bool odd = props->GetInt("index", 0) % 2 != 0;
        // Selected rows keep the list's own background; odd rows are one level below white, 254
        // against 255.
        if (props->GetInt("selected", 0) == 0)
            props->Put("color.back", ColourToHtml(odd ? MakeColour(254, 254, 254) : MakeColour(255, 255, 255)));
        return 1;
    }
    if (command == "select") {
        // A select without an index returns 0 and tells the dialog nothing.
        if (!props->Has("index")) return 0;
        const int group = GroupAt(props->GetInt("index", -1));
        if (group >= 0 && onGroupSelected) onGroupSelected(group);
        return 1;
    }
    if (command == "hint.info") {
        const int group = GroupAt(props->GetInt("index", -1));
        if (group < 0 || !model_) return 0;
        props->Put("text", model_->Group(group).name);
        return 1;
    }
    // With no column it returns the current state. Otherwise the current column flips the sign and
    // another column starts positive: state 3 with column 3 gives -3, then 3 again, while column 2
    // gives 2.
    if (command == "sort.by") {
        if (!props->Has("column")) return sortState_;
        const int column = props->GetInt("column", 1);
        sortState_ = std::abs(sortState_) == column ? -sortState_ : column;
        if (store_) {
            store_->SetSortState(sortState_);
            store_->SortInBackground();
        }
        return 1;
    }
    // Mode 1 shows the list's wait display and any other mode hides it; hiding it also redraws the
    // rows.
    if (command == "wait") {
        const bool on = props->GetInt("mode", 0) == 1;
        list_.ShowWait(on);
        if (!on) list_.Redraw();
        return 1;
    }
    if (command == "ctrl.save") {
        Save(*props);
        return 1;
    }
    return 0;
}

// Saves with this list's stored title and the groups' file name base, offering selected or all
// rows; nothing happens without a save UI or a model.
void WinDUPListDups::Save(const DProps& request) {
    if (!saveUi_ || !model_) return;
    ViewSaveRequest save;
    save.control = &list_;
    save.lastFormat = &g_groupsFormat;
    save.nameWithoutBase = "dup_groups";
    save.viewTexts = &texts_.Section();
    save.dialogTitleKey = "list.save";
    save.offerSelectionMenu = true;
    save.menuDefault = "List of selected files,List of all files";
    save.selectedCount = static_cast<int>(list_.SelectedCount());
    save.cursor = SaveCursor(request);
    save.title = title_;
    save.rowClasses = true;
    save.completion = SaveCompletion::Question;
    save.savedKey = "list.saved";
    save.savedDefault = "List saved to file %s";
    RunViewSave(save, saveUi_->Ui());
}
