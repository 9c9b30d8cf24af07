#include "views/ViewFactory.h"

#include "views/WinView.h"
#include "views/filelist/WinFileList.h"
#include "views/folders/WinDirList.h"
#include "views/folders/WinDirTree.h"

std::unique_ptr<IWinView> CreateView(ViewKind kind, IViewHost& host, QWidget* parent) {
    (void)host;
    (void)parent;
    switch (kind) {
        case ViewKind::FolderTree:
            return std::make_unique<WinDirTree>(host, parent);
        case ViewKind::FolderList:
            return std::make_unique<WinDirList>(host, parent);
        case ViewKind::FileList:
            return std::make_unique<WinFileList>(host, parent);
        case ViewKind::Statistics:
            return nullptr;
        case ViewKind::Diagrams:
            return nullptr;
        case ViewKind::Preview:
            return nullptr;
        case ViewKind::Graphs:
            return nullptr;
    }
    return nullptr;
}
