/*
 * Hosts one preview pane in a margin-free vertical layout and routes notifications to it: a file
 * selection shows the host's selected file, a visibility change shows or clears, and report,
 * folder and closing changes clear it. ShowSelected and Forget both accept a null pane, and
 * ShowSelected does nothing while the view is hidden.
 */
#include "views/preview/WinPreview.h"

#include <QVBoxLayout>
#include <QWidget>

#include "core/Language.h"
#include "core/NotifyCodes.h"
#include "preview/PreviewPane.h"
#include "views/ViewHost.h"

WinPreview::WinPreview(IViewHost& host, QWidget* parent) : host_(host), widget_(new QWidget(parent)) {
    widget_->setObjectName("WinPreview");
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    MakePane();
    // The constructor shows no file itself; the first one arrives with kFileSelected or with
    // kPreviewVisible turning the view on.
    visible_ = GlobalSettings().GetInt("preview.visible", 1) != 0;
}

void WinPreview::MakePane() {
    // The old pane is destroyed before the new one is made, so a language change never keeps two
    // panes at once.
    pane_.reset();
    pane_ = CreatePreviewPane(widget_);
    if (pane_ && pane_->Widget() && widget_->layout()) widget_->layout()->addWidget(pane_->Widget());
}

void WinPreview::UpdateLanguage() {
    MakePane();
    ShowSelected();
}

WinPreview::~WinPreview() { pane_.reset(); }

QWidget* WinPreview::Widget() { return widget_; }

void WinPreview::OnNotify(int code, std::int64_t param1, std::int64_t param2) {
    (void)param2;
    switch (code) {
        case notify::kFileSelected:
            ShowSelected();
            break;
        case notify::kPreviewVisible:
            visible_ = param1 != 0;
            // A hidden pane reads nothing; shown again, it catches up with the selection.
            if (visible_) ShowSelected();
            else Forget();
            break;
        case notify::kReportListChanged:
        case notify::kReportClosing:
        case notify::kReportRebuilt:
        case notify::kReportRemoved:
        case notify::kFolderSelected:
        case notify::kClosing:
            Forget();
            break;
        default:
            break;
    }
}

void WinPreview::ShowSelected() {
    if (!pane_ || !visible_) return;
    const std::string path = host_.SelectedFile();
    if (path.empty()) pane_->Clear();
    else pane_->ShowFile(path);
}

void WinPreview::Forget() {
    if (pane_) pane_->Clear();
}
