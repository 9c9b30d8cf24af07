#pragma once
// The program options: automatic saving of the folders' history, the history data of every
// folder with its removal, the preview of PDF and HTML files, and the processor load mode.
// Settings change as the controls change; Updated() tells the caller that history files
// were removed, so every open report re-reads its history.
//
// The folder a removal acts on is the one chosen in the list, remembered by its signature
// (a list rebuilt meanwhile cannot make it another folder). Removing permanent savings asks
// first.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "core/Command.h"

class DCList;
class DItem;
class ICButton;
class QCheckBox;
class QComboBox;
class QELApp;
class QLabel;

class DlgOptions : public QDialog, public DPropsCommand {
    Q_OBJECT
public:
    DlgOptions(QWidget* owner, QELApp& app);
    ~DlgOptions() override;

    bool Updated() const { return updated_; }

    // One row of the history list.
    struct Row {
        std::string key;        // the folder's signature (its history folder when unknown)
        std::string folder;     // the scanned folder
        std::string hint;
        std::int64_t size = 0;  // bytes of its savings
        int savings = 0;
        int temporary = 0;
    };
    const std::vector<Row>& Rows() const { return rows_; }
    // The chosen row's folder key; empty when none is chosen.
    const std::string& Chosen() const { return chosen_; }
    void Choose(int row);
    // The removal buttons' work: every saving, or the temporary ones, of the folder with the
    // key. False when nothing was removed (declined, nothing there, or a failure).
    bool RemoveHistory(const std::string& key, bool all);

    QCheckBox* AutoSaving() const { return autoSaving_; }
    QCheckBox* PreviewPdf() const { return previewPdf_; }
    QCheckBox* PreviewHtml() const { return previewHtml_; }
    QComboBox* LoadMode() const { return loadMode_; }
    ICButton* RemoveAllButton() const { return removeAll_; }
    ICButton* RemoveTemporaryButton() const { return removeTemporary_; }
    ICButton* CloseButton() const { return close_; }
    DCList& HistoryList() const { return *list_; }

    // The list's "select" and "hint.info".
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

private:
    void BuildHistoryList(QWidget* host);
    // Re-reads every folder's history and selects the chosen folder's row again.
    void FillHistory();
    void UpdateButtons();
    void UpdateLoadModeComment();
    int RowOf(const std::string& key) const;

    QELApp& app_;
    std::unique_ptr<DCList> list_;
    QWidget* listHost_ = nullptr;
    std::vector<Row> rows_;
    std::string chosen_;
    bool updated_ = false;

    QCheckBox* autoSaving_;
    QCheckBox* previewPdf_;
    QCheckBox* previewHtml_;
    QComboBox* loadMode_;
    QLabel* loadModeComment_;
    ICButton* removeAll_;
    ICButton* removeTemporary_;
    ICButton* close_;
};
