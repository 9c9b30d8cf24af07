#pragma once
// The duplicates dialog's information window: the files of the group shown, with their
// size, time and content checksum, a button that opens the selected file's folder and one
// that computes the checksums of the group. Its context menu opens files and folders and
// moves files to the trash (with Ctrl for several files).
//
// What a command acts on is taken from the rows when the command starts: the files, never
// row numbers. Deleting goes through the program's file commands with the checks of
// DupsDeletion.h, and asks once more when no copy of a group would be left.
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "core/Command.h"
#include "ui/lists/DCList.h"
#include "views/dups/DupsContentHash.h"
#include "views/dups/DupsTexts.h"

class DupsResultModel;
class HostExportUi;
class ICButton;
class ICStatic;
class IViewHost;

class WinDUPIA : public QWidget, public DPropsCommand {
    Q_OBJECT
public:
    WinDUPIA(IViewHost& host, const dupsui::Texts& texts, QWidget* parent);

    // The results whose groups are shown (null: none); files moved to the trash are marked
    // in it. The model must outlive the rows.
    void SetModel(DupsResultModel* model);
    // Shows the files of a group (-1: none); highlight marks one of its files (-1: none).
    void ShowGroup(int group, int highlight = -1);
    int Group() const { return group_; }
    int Highlighted() const { return highlight_; }
    // The file of a row, or -1.
    int FileAt(int row) const;
    // The files of the selected rows, in row order.
    std::vector<int> SelectedFiles() const;

    void SetTitle(const std::string& title);
    void SetSaveUi(HostExportUi* ui) { saveUi_ = ui; }
    // How a file's content is read for the check before it goes (by default on a thread of
    // its own while the window stays alive).
    void SetHasher(DupsFileHasher hasher) { hasher_ = std::move(hasher); }
    // The checksum button is off while checksums are computed.
    void SetChecksumsRunning(bool running);
    void Refresh();

    // The commands of the context menu, on files taken from the rows when it opened.
    void OpenFiles(const std::vector<int>& files);
    void OpenFolders(const std::vector<int>& files);
    void DeleteFiles(const std::vector<int>& files);

    DCList& List() { return list_; }
    ICButton* ChecksumButton() const { return checksums_; }
    ICButton* BrowseButton() const { return browse_; }

    // The preview follows the focused file.
    std::function<void(int file)> onFileSelected;
    std::function<void(int group)> onChecksumsRequested;
    // Files were moved to the trash (the other views repaint).
    std::function<void()> onFilesTrashed;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Action { Open, OpenMany, Folder, Folders, Delete, DeleteMany };

    void Configure();
    void Layout();
    void CellTexts(int file, DProps& props) const;
    void BuildMenu(DProps& props);
    void RunMenuCommand(int id);
    void UpdateButtons();
    void Save(const DProps& request);
    std::vector<int> Present(const std::vector<int>& files) const;

    IViewHost& host_;
    const dupsui::Texts& texts_;
    DupsResultModel* model_ = nullptr;
    int group_ = -1;
    int highlight_ = -1;
    std::vector<int> rowFiles_;
    DCList list_;
    QWidget* listArea_;
    ICStatic* title_;
    ICButton* browse_;
    ICButton* checksums_;
    bool checksumsRunning_ = false;
    HostExportUi* saveUi_ = nullptr;
    DupsFileHasher hasher_;
    // The open menu's commands: what each does, on which files.
    std::map<int, std::pair<Action, std::vector<int>>> menu_;
};
