#pragma once
// The Preview view of the main window's details area: the file selected in the file list,
// shown by the preview pane (preview/PreviewPane.h). It follows notification 25 (a file was
// selected) while the details area is visible, and forgets the file whenever the report, its
// folder or the list of reports changes.
#include <memory>

#include "views/WinView.h"

class IPreviewPane;
class IViewHost;
class QWidget;

class WinPreview : public IWinView {
public:
    WinPreview(IViewHost& host, QWidget* parent);
    ~WinPreview() override;

    QWidget* Widget() override;
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    // The pane reads its labels when it is made: a new language makes a new pane.
    void UpdateLanguage() override;

    // The pane (null when this build has no previews).
    IPreviewPane* Pane() const { return pane_.get(); }

private:
    void MakePane();
    void ShowSelected();
    void Forget();

    IViewHost& host_;
    QWidget* widget_;
    std::unique_ptr<IPreviewPane> pane_;
    bool visible_ = true;
};
