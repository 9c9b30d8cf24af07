#pragma once
// The duplicates dialog's controls area: the folders to search with their buttons (add,
// remove, open, add from the recent folders), the search button, the options section with
// the criteria and exclusions (each check box writes its setting at once), the file filter
// button and the preview button.
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Command.h"
#include "ui/ICPanel.h"
#include "ui/lists/DCList.h"
#include "views/dups/DupsTexts.h"

class DupsRecentList;
class ICButton;
class IViewHost;
class QCheckBox;
class QLabel;

class WinDUPCA : public ICPanel, public DPropsCommand {
    Q_OBJECT
public:
    // The option settings, in the order of the check boxes.
    static constexpr std::array<const char*, 7> kOptionKeys = {
        "dups.opt.size", "dups.opt.ext", "dups.opt.time", "dups.opt.name", "dups.opt.content",
        "dups.exc.empty", "dups.exc.system"};

    WinDUPCA(IViewHost& host, const dupsui::Texts& texts, DupsRecentList& recent, QWidget* parent);

    // The folder list as the dialog opens: the folders given, in order.
    void SetFolders(const std::vector<std::string>& folders);
    std::vector<std::string> Folders() const;

    // Adds a folder to the list (asking with the folder browser when folder is empty), puts
    // it first in the recent list, marked as listed, and selects it. A folder already listed
    // is only selected; one that is not an existing folder is refused with a message.
    void AddFolder(const std::string& folder);
    // Removes the selected folder (offered by the recent pop-up again) and selects the row at
    // its place, or the last row.
    void RemoveSelectedFolder();
    void OpenSelectedFolder();
    // The pop-up of the recent folders that are not listed; a choice is added.
    void ShowRecentPopup();

    void SetOptionsExpanded(bool expanded);
    bool OptionsExpanded() const { return expanded_; }
    // The preview button's text follows the preview.
    void SetPreviewVisible(bool visible);
    // The file filter: none, or the chosen category's title. Without statistics (no report)
    // the filter button is off.
    void SetFilter(const std::string& title);
    void SetFilterAvailable(bool available);
    // Reads the check boxes from the settings.
    void ReadOptions();
    void UpdateStates();

    DCList& FolderList() { return folders_; }
    QCheckBox* OptionBox(std::size_t index) const { return boxes_[index]; }
    ICButton* SearchButton() const { return search_; }
    ICButton* RemoveButton() const { return remove_; }

    std::function<void()> onSearch;
    std::function<void()> onFilter;
    std::function<void()> onPreviewToggled;
    std::function<void()> onOptionsToggled;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

private:
    ICButton* MakeButton(int id, const char* image);
    void ApplyTexts();
    // The folder browser; empty when cancelled.
    std::string BrowseForFolder();
    int FolderRow(const std::string& folder) const;

    IViewHost& host_;
    const dupsui::Texts& texts_;
    DupsRecentList& recent_;
    DCList folders_;
    QWidget* folderArea_;
    QLabel* heading_;
    ICButton* add_;
    ICButton* remove_;
    ICButton* browse_;
    ICButton* recentButton_;
    ICButton* search_;
    ICButton* more_;
    ICButton* filter_;
    QLabel* filterText_;
    ICButton* preview_;
    QWidget* options_;
    QLabel* criteriaHeading_;
    QLabel* exclusionsHeading_;
    std::array<QCheckBox*, 7> boxes_{};
    bool expanded_ = true;
    bool previewVisible_ = true;
    bool filterAvailable_ = false;
    std::string filterTitle_;
    std::string lastBrowsed_;
};
