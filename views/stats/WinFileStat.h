#pragma once
// The right pane's "Statistics" tab: the report's statistics categories with the number and
// size of their files in the current folder. Selecting a category makes it the report's
// selected category; its menu builds the list of its files; the bar saves the tree.
#include <memory>
#include <string>

#include "views/WinView.h"
#include "views/stats/CategoryTree.h"

class IViewHost;
class KVRProject;
class CategoryFilesJob;
class HostExportUi;

class WinFileStat : public CategoryTree, public IWinView {
    Q_OBJECT
public:
    WinFileStat(IViewHost& host, QWidget* parent);
    ~WinFileStat() override;

    QWidget* Widget() override { return this; }
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage() override;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    bool Active() const { return active_; }
    const DItem* Selected() const { return selected_; }
    // The current report's folder filter, or null.
    const DItem* FolderFilter() const;
    // Builds the file list of the selected category (the menu entry, "list.files", 40).
    void ListFilesOfSelected();
    // What the save button asks of the program (tests answer its dialogs).
    HostExportUi& ExportUi() { return *exportUi_; }

protected:
    const EntryRecord* SizeBarTotals() const override;
    const DItem* SelectedNode() const override { return selected_; }

private:
    // Rows for the current report (notification 10).
    void Rebuild();
    // Opens the sections and selects the filter's row, or the first row.
    void SelectStartRow();
    void Refill();
    void Repaint();
    void OnSelect(const DItem* node);
    void AddMenuEntry(DProps& props);
    void Save(const DProps& props);
    KVRProject* Report() const;

    IViewHost& host_;
    const DItem* selected_ = nullptr;
    bool active_ = false;
    int listCommand_ = 0;                         // the menu entry's number while the menu is open
    std::unique_ptr<CategoryFilesJob> job_;
    std::unique_ptr<HostExportUi> exportUi_;
};
