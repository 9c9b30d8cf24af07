#pragma once
// The dialog "List of Saved Reports for the Folder": the snapshots of the current report's
// folder, newest first, with their saving level, folder size, type and file size. The person
// saves the report as a permanent snapshot at a chosen level, compares a snapshot with the
// report, turns a snapshot temporary or permanent, deletes one (after a question: the file
// is gone for good) and exports the list.
//
// Every action finds its snapshot again by the container file of the chosen row, never by a
// row number, tells the person when it failed, and rebuilds the rows from the history
// afterwards. The rows are copies: painting them never reads the history, and the dialog
// closes, without touching the report again, when the report goes away while it is open.
#include <QDialog>
#include <memory>
#include <vector>

#include "core/Command.h"
#include "ui/lists/DCTree.h"
#include "views/history/HistoryRows.h"
#include "views/history/ReportWatch.h"

class ICButton;
class ICHint;
class IViewHost;
class KVRProject;
class QComboBox;
class QLabel;

class DlgHistory : public QDialog, public DPropsCommand {
    Q_OBJECT
public:
    DlgHistory(IViewHost& host, QWidget* parent, KVRProject& report);
    ~DlgHistory() override;

    // The parts, for the program's tests.
    DCTree& Tree() { return tree_; }
    QComboBox* LevelChoice() const { return level_; }
    QComboBox* TypeChoice() const { return type_; }
    ICButton* SaveButton() const { return save_; }
    ICButton* CompareButton() const { return compare_; }
    ICButton* ChangeButton() const { return change_; }
    ICButton* DeleteButton() const { return delete_; }
    QLabel* Heading() const { return heading_; }
    const std::vector<std::unique_ptr<SnapshotRow>>& Rows() const { return rows_; }
    // The chosen row (null for none).
    const SnapshotRow* Selected() const { return selected_; }
    // Selects the row at index (as a click would).
    bool SelectRow(int index);

    // The buttons' commands.
    void Save();
    void Compare();
    void ChangeType();
    void Delete();

    // The tree's owner commands ("ctrl.save", "select", "item.display", "item.data").
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

private:
    void BuildTexts();
    void BuildControls();
    void ConfigureTree();
    // Reads the rows again and selects the row of container, else the row at index, else
    // the first.
    void BuildRows(const std::string& container = {}, int index = 0);
    void UpdateButtons();
    void Tell(const char* key, const char* builtIn, const std::string& file = {});
    void ExportList(const DProps& props);
    // The report while it is there and has a history to show.
    KVRProject* Report() const;

    IViewHost& host_;
    ReportWatch watch_;
    DProps texts_;  // the language section "dialog.history"
    HistoryTexts names_;
    std::string reportPath_;
    FileTime reportTime_ = 0;
    std::vector<std::unique_ptr<SnapshotRow>> rows_;
    std::int64_t largestSize_ = 0;  // of the rows read last
    const SnapshotRow* selected_ = nullptr;
    bool rebuilding_ = false;  // the tree's selection changes are the dialog's own meanwhile
    bool acting_ = false;      // a command runs (ActingSection)

    DCTree tree_;
    QLabel* heading_ = nullptr;
    QComboBox* level_ = nullptr;
    QComboBox* type_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    ICButton* save_ = nullptr;
    ICButton* compare_ = nullptr;
    ICButton* change_ = nullptr;
    ICButton* delete_ = nullptr;
    ICButton* close_ = nullptr;
    std::unique_ptr<ICHint> hint_;
};
