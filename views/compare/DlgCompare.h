#pragma once
// The dialog "Changes in Folder Structure": the result of a comparison as a tree of the
// changed folders and as a list of them, with a header naming the two states compared, an
// information strip for the selected folder, export, and opening the folders compared.
//
// Inputs (copied into the dialog's own property list when it is made):
//   "data.provider"  the comparison (KVRDataCompare*), owned by the caller, outliving the dialog
//   "project"        the report the comparison belongs to (never read by the dialog)
//   "text1", "hint1" the base state's line ("label path \t@ time") and its hint
//   "text2", "hint2" the compared state's line and its hint
//   "title"          the window title (default: the language's)
//   "progress"       optionally, the progress display shown while the comparison ran, stored
//                    as a DPropsCommand*: it is told the list is being built, its Break is
//                    disabled, and it is hidden once the rows are built
//   "basepath"       optionally, the folder the default export file names are made from
//
// Settings: "compare.position" (the window's placement, kept on every move and resize) and
// "compare.settings" ("preview.visible" and "panel.tab" as "1,0", kept when it closes).
#include <QDialog>
#include <memory>

#include "core/Props.h"
#include "views/compare/CompareViewContext.h"

class DlgCompareProcessor;
class ICButton;
class ICHint;
class IViewHost;
class WinFCWin;

class DlgCompare : public QDialog {
    Q_OBJECT
public:
    // The rows are built here, before the dialog is shown.
    DlgCompare(IViewHost& host, QWidget* parent, const DProps& inputs);
    ~DlgCompare() override;

    WinFCWin& Inner() { return *inner_; }
    DlgCompareProcessor& Processor() { return *processor_; }
    ICButton* CloseButton() const { return close_; }

    // The smallest size the dialog takes.
    static constexpr int kMinimumSide = 300;

    void done(int result) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RestoreSettings();
    void TellProgressDisplay();
    void HideProgressDisplay();
    void PlaceWindow();
    void StorePosition();

    DProps props_;  // the inputs and the panes' shared values
    DProps texts_;  // the language section "dialog.compare"
    std::unique_ptr<DlgCompareProcessor> processor_;
    WinFCWin* inner_ = nullptr;
    ICButton* close_ = nullptr;
    std::unique_ptr<ICHint> hint_;
    bool placed_ = false;
};
