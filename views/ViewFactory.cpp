/*
 * Builds the view object for a pane area from its ViewKind. Each kind maps to one concrete view
 * class, and every view is built with the same host and parent widget passed in.
 */
#include "views/ViewFactory.h"

#include "views/WinView.h"
#include "views/diagrams/WinDiagrams.h"
#include "views/filelist/WinFileList.h"
#include "views/folders/WinDirList.h"
#include "views/folders/WinDirTree.h"
#include "views/preview/WinPreview.h"
#include "views/stats/WinFileStat.h"
#include "views/stats/WinMoreStat.h"

std::unique_ptr<IWinView> CreateView(ViewKind kind, IViewHost& host, QWidget* parent) {
    switch (kind) {
        case ViewKind::FolderTree:
            return std::make_unique<WinDirTree>(host, parent);
        case ViewKind::FolderList:
            return std::make_unique<WinDirList>(host, parent);
        case ViewKind::FileList:
            return std::make_unique<WinFileList>(host, parent);
        case ViewKind::Statistics:
            return std::make_unique<WinFileStat>(host, parent);
        case ViewKind::Diagrams:
            return std::make_unique<WinDiagrams>(host, parent);
        case ViewKind::Preview:
            return std::make_unique<WinPreview>(host, parent);
        case ViewKind::Graphs:
            return std::make_unique<WinMoreStat>(host, parent);
    }
    // Reached only for a value outside the listed enumerators; the caller then gets null and must
    // handle a missing view.
    return nullptr;
}
