#pragma once
// The duplicates dialog's list of groups: one row per group of equal files (its number,
// name, number of files, size and type), sortable by every column and saved as a list.
//
// The rows live in a row store (DCListData) and are ordered on the store's own thread with
// typed keys, so a search with a hundred thousand groups never holds up the window.
// Selecting a row tells the dialog which group to show.
#include <QWidget>
#include <functional>
#include <memory>

#include "core/Command.h"
#include "ui/lists/DCList.h"
#include "views/dups/DupsTexts.h"

class DCListData;
class DupsResultModel;
class HostExportUi;

class WinDUPListDups : public QWidget, public DPropsCommand {
    Q_OBJECT
public:
    WinDUPListDups(const dupsui::Texts& texts, QWidget* parent);
    ~WinDUPListDups() override;

    // The rows of a store filled for the model (MakeStore), or none. The model must outlive
    // the rows; a store still sorting for an earlier model is stopped first.
    void SetRows(const DupsResultModel* model, std::unique_ptr<DCListData> store);
    // A store with one row per group of model, in the engine's order, ordered by keys read
    // from model. Plain work without windows, for any thread; the rows are shown once SetRows
    // takes the store.
    std::unique_ptr<DCListData> MakeStore(const DupsResultModel& model);

    // The page title of a saved list.
    void SetTitle(const std::string& title) { title_ = title; }
    void SetSaveUi(HostExportUi* ui) { saveUi_ = ui; }
    // Paints the rows again (files were trashed).
    void Refresh();

    // The group shown in row as sorted now, or -1.
    int GroupAt(int row);
    // Selects and shows the row of the group, without telling the dialog.
    void ShowGroup(int group);
    int SortState() const { return sortState_; }
    DCList& List() { return list_; }
    // Whether the rows are being ordered on the store's thread.
    bool IsSorting() const;

    // A row was selected: its group.
    std::function<void(int group)> onGroupSelected;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Configure();
    void CellTexts(int group, DProps& props) const;
    void Save(const DProps& request);

    const dupsui::Texts& texts_;
    DCList list_;
    std::unique_ptr<DCListData> store_;
    const DupsResultModel* model_ = nullptr;
    int sortState_ = 1;  // signed, 1-based column
    std::string title_;
    HostExportUi* saveUi_ = nullptr;
};
