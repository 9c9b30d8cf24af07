#include "views/ViewFactory.h"

#include "views/WinView.h"
#include "views/preview/WinPreview.h"

std::unique_ptr<IWinView> CreateView(ViewKind kind, IViewHost& host, QWidget* parent) {
    (void)host;
    (void)parent;
    switch (kind) {
        case ViewKind::FolderTree:
            return nullptr;
        case ViewKind::FolderList:
            return nullptr;
        case ViewKind::FileList:
            return nullptr;
        case ViewKind::Statistics:
            return nullptr;
        case ViewKind::Diagrams:
            return nullptr;
        case ViewKind::Preview:
            return std::make_unique<WinPreview>(host, parent);
        case ViewKind::Graphs:
            return nullptr;
    }
    return nullptr;
}
