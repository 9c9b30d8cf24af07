#pragma once
// The file list dialog: the files a category file list collected (report/KVRDataFiles.h),
// in a list by full path and a list by name and folder, with a preview of the selected file,
// its sizes and times, and the file commands of the file list view.
//
// Inputs: "data.provider" (the KVRDataFiles, as a pointer), "progress" (the DlgProgress of
// the collection, as a pointer, or none), "time" (when the list was made), "title", "text1",
// "hint1", "text2", "hint2" (the description lines), "basepath" and "suffix" (where lists are
// saved). Texts come from the language section "dialog.files".
//
// Settings kept while it runs: "preview.visible", "panel.tab" (0 by path, 1 by name), and the
// selected file's "file.item" (its record number), "file.name", "file.altn", "file.path".
// Kept in the settings store: "files.position" (the window's rectangle and state, written on
// every size change) and "files.settings" ("preview.visible,panel.tab", written on closing).
//
// Notifications inside the dialog: 5001 / 5002 the list by name / by path is shown, 5003 the
// selected file changed, 5010 the lists are made again (param1 the list, 0 or 1, that selects
// the row at index param2 afterwards; -1 none), 5012 the preview was switched (param1).
#include <QDialog>
#include <memory>

#include "core/Command.h"
#include "views/files/DlgFilesProcessor.h"
#include "views/files/FileRows.h"
#include "views/files/WinFDList.h"

class DCText;
class ICButton;
class ICHint;
class IViewHost;
class WinFDCA;
class WinFDDA;
class WinFDIA;
class WinFDVA;
class WinFDWA;

class DlgFiles : public QDialog, public INotifyReceiver {
    Q_OBJECT
public:
    DlgFiles(IViewHost& host, QWidget* parent, const DProps& inputs);
    ~DlgFiles() override;

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;

    DProps& Settings() { return settings_; }
    const DProps& Texts() const { return texts_; }
    DlgFilesProcessor& Processor() { return processor_; }
    WinFDList& FilesList() { return files_; }
    WinFDList& NamesList() { return names_; }
    // The list of the tab shown.
    WinFDList& ShownList();
    WinFDCA* Controls() const { return controls_; }
    WinFDWA* Work() const { return work_; }
    WinFDDA* Details() const { return details_; }
    WinFDIA* Info() const { return info_; }
    ICButton* CloseButton() const { return close_; }

    // "files.settings" as it is written: "preview.visible,panel.tab".
    std::string SettingsText() const;
    // The icon buttons' actions.
    void OnIcon(int id);

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    std::string Text(std::string_view key, std::string_view def) const;
    void ReadStoredSettings();
    void PlaceWindow(QWidget* parent);
    void StorePosition();
    void ShowTab(int tab);
    void ShowSelected();
    void BuildLists(const DProps& inputs);

    IViewHost& host_;
    DProps texts_;
    DProps inputs_;
    DProps settings_;
    FolderPaths folders_;
    DlgFilesProcessor processor_;
    WinFDListFiles files_;
    WinFDListNames names_;
    WinFDCA* controls_ = nullptr;
    WinFDVA* view_ = nullptr;
    WinFDDA* details_ = nullptr;
    WinFDWA* work_ = nullptr;
    WinFDIA* info_ = nullptr;
    DCText* note_ = nullptr;
    ICButton* close_ = nullptr;
    std::unique_ptr<ICHint> hint_;
    bool placed_ = false;
};
