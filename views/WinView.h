#pragma once
// A view of the current report in one of the window's view areas (the folder tree and list
// on the left; the file list, statistics and diagrams on the right; the preview in the
// details area). The pane creates it once, shows its widget on its tab and hands it every
// notification; the view reads the current report from its host (ViewHost.h) when a code
// tells it that the report, the current folder or the filters changed:
//   10 ReportListChanged, 11 ReportClosing, 13 FolderFilter, 15 ReportRebuilt,
//   20 FolderSelected, 24 FilesFilter, 1002 RefreshViews, and the tab codes of its pane.
// A view saves or exports itself from its own control bar.
#include "core/Command.h"

class QWidget;

class IWinView : public INotifyReceiver {
public:
    // The widget the pane shows on the view's tab (owned by the view's parent widget).
    virtual QWidget* Widget() = 0;
    // Re-reads every text from the language (a language change).
    virtual void UpdateLanguage() {}
    // Refreshes enabled states and check marks.
    virtual void UpdateState() {}
};
