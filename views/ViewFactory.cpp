#include "views/ViewFactory.h"

#include "views/WinView.h"
#include "views/diagrams/WinDiagrams.h"
#include "views/stats/WinFileStat.h"
#include "views/stats/WinMoreStat.h"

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
            return std::make_unique<WinFileStat>(host, parent);
        case ViewKind::Diagrams:
            return std::make_unique<WinDiagrams>(host, parent);
        case ViewKind::Preview:
            return nullptr;
        case ViewKind::Graphs:
            return std::make_unique<WinMoreStat>(host, parent);
    }
    return nullptr;
}
