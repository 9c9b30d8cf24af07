#pragma once
// The duplicates dialog: the person chooses folders and criteria, runs the search for
// similar and duplicate files, and works with its results: the groups of equal files, the
// folders that hold them, the files of a group with their checksums, a preview of the
// selected file, and commands to open files and folders, move files to the trash and save
// the lists.
//
// Inputs (given by the program): "path" the folders to search, joined with "|", and
// "folder" one more, named as it is (a name may hold "|"); "project.stats" the current
// report's statistics (a KVRStats pointer) for the file filter and "project.item" its root
// item; "title" an optional caption.
//
// The dialog owns one search engine for its whole life. A search runs on the engine's
// thread while a modal progress display shows its stages and offers to cancel; its results
// are copied into the dialog's own results off the interface thread, so a cancelled search
// leaves the previous results on show, whole.
//
// Kept in the settings store (DupsDialogState.h): "dups.position" on every move and size
// change, "dups.settings" and "dups.history" when the dialog closes. The check boxes write
// the search options to the global settings at once.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Props.h"
#include "dups/KVRDuplicates.h"
#include "views/dups/DupsChecksumJob.h"
#include "views/dups/DupsDialogState.h"
#include "views/dups/DupsTexts.h"

class DCText;
class DItem;
class DlgProgress;
class DupsResultModel;
class HostExportUi;
class DupsSplitter;
class ICButton;
class ICHint;
class IViewHost;
class KVRStats;
class WinDUPCA;
class WinDUPDA;
class WinDUPIA;
class WinDUPListDups;
class WinDUPTreeDirs;
class WinDUPVA;

class DlgDuplicates : public QDialog {
    Q_OBJECT
public:
    DlgDuplicates(IViewHost& host, QWidget* parent, const DProps& inputs);
    ~DlgDuplicates() override;

    // Searches the listed folders with the options of the settings. After a normal end the
    // results are shown with the completion report; answers whether it ended so. A
    // cancelled search shows no report and leaves the views as they were.
    bool Search();
    // Without a file filter: asks for a statistics category with the filter dialog; with
    // one: clears it.
    void ChooseFilter();
    const std::string& FilterKey() const { return filterKey_; }

    // Shows a group in the information window, one of its files highlighted (-1: none).
    void ShowGroup(int group, int highlightFile = -1);
    // Reads every file of the group to its end on a worker, then shows the checksums.
    void ComputeChecksums(int group);
    bool ChecksumsRunning() const { return checksums_.IsRunning(); }

    void SetPreviewVisible(bool visible);
    bool PreviewVisible() const { return previewVisible_; }
    // What is kept in "dups.settings".
    DupsDialogLayout Layout() const;

    // The results on show (null before the first search).
    const DupsResultModel* Results() const { return model_.get(); }
    KVRDuplicates& Engine() { return engine_; }
    const DupsRecentList& Recent() const { return recent_; }
    WinDUPCA* Controls() const { return controls_; }
    WinDUPVA* Views() const { return views_; }
    WinDUPListDups* Groups() const { return groups_; }
    WinDUPTreeDirs* Folders() const { return folders_; }
    WinDUPIA* Files() const { return files_; }
    WinDUPDA* Details() const { return details_; }
    HostExportUi& SaveUi() { return *saveUi_; }

    // Called with the progress display once a search has started (tests cancel through it).
    std::function<void(DlgProgress&)> onSearchStarted;

public slots:
    void done(int result) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildWindow();
    void Connect();
    void RestorePlacement();
    void WritePlacement();
    void SaveState();
    // Takes a new copy of results and shows it.
    void ShowResults(std::unique_ptr<DupsResultModel> model, std::unique_ptr<class DCListData> store);
    void ShowCompletionReport();
    void OnChecksums(const DupsChecksumJob::Result& result);
    void EndChecksumWait();

    IViewHost& host_;
    dupsui::Texts texts_;
    DProps inputs_;
    KVRStats* stats_ = nullptr;
    DItem* root_ = nullptr;
    KVRDuplicates engine_;
    std::unique_ptr<DupsResultModel> model_;
    std::uint64_t generation_ = 0;  // of model_: checksums of older results are dropped
    DupsRecentList recent_;
    std::string filterKey_;
    bool previewVisible_ = true;
    bool searching_ = false;
    bool stateSaved_ = false;
    bool placementReady_ = false;
    bool checksumBusy_ = false;
    DupsChecksumJob checksums_;
    std::unique_ptr<HostExportUi> saveUi_;
    std::unique_ptr<ICHint> hint_;  // the hints of the controls (a window of its own)

    WinDUPCA* controls_ = nullptr;
    WinDUPListDups* groups_ = nullptr;
    WinDUPTreeDirs* folders_ = nullptr;
    WinDUPVA* views_ = nullptr;
    WinDUPDA* details_ = nullptr;
    WinDUPIA* files_ = nullptr;
    DupsSplitter* work_ = nullptr;      // view area | details area
    DupsSplitter* vertical_ = nullptr;  // work area / information window
    DCText* note_ = nullptr;
    ICButton* close_ = nullptr;
};
