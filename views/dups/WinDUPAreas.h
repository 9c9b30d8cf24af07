#pragma once
// The duplicates dialog's work area: the view area (tabs with the group list and the folder
// tree) beside the details area (the preview of the selected file), and the splitter rules
// of the dialog's two splitters.
#include <QSplitter>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "views/dups/DupsTexts.h"

class ICTab;
class IPreviewPane;
class QStackedWidget;
class WinDUPListDups;
class WinDUPTreeDirs;

// A share of a splitter's length kept within [low, high); a drag outside goes back to the
// nearest allowed share.
double ClampShare(double share, double low, double high);

// A splitter of two panes whose first pane's share stays within [low, high).
class DupsSplitter : public QSplitter {
    Q_OBJECT
public:
    DupsSplitter(Qt::Orientation orientation, double share, double low, double high, QWidget* parent);
    // The first pane's share of the length (while both panes are shown).
    double Share() const { return share_; }
    void SetShare(double share);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Apply();

    double share_;
    double low_;
    double high_;
};

// The tabs "Groups of Files" and "Folders" over the group list and the folder tree; the
// tab strip's comment shows the title of the list shown.
class WinDUPVA : public QWidget {
    Q_OBJECT
public:
    WinDUPVA(const dupsui::Texts& texts, WinDUPListDups* groups, WinDUPTreeDirs* folders, QWidget* parent);

    // 0 groups, 1 folders.
    void ShowTab(int tab);
    int Tab() const { return tab_; }
    void SetTitles(const std::string& groups, const std::string& folders);
    ICTab* Tabs() const { return tabs_; }

    std::function<void(int tab)> onTabChanged;

private:
    void ApplyTexts();

    const dupsui::Texts& texts_;
    ICTab* tabs_;
    QStackedWidget* stack_;
    int tab_ = 0;
    std::string groupsTitle_;
    std::string foldersTitle_;
};

// The preview of the selected file; empty when this build has no preview.
class WinDUPDA : public QWidget {
    Q_OBJECT
public:
    explicit WinDUPDA(QWidget* parent);
    ~WinDUPDA() override;

    void ShowFile(const std::string& path);
    const std::string& ShownFile() const { return shown_; }
    bool HasPreview() const { return preview_ != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<IPreviewPane> preview_;
    std::string shown_;
};
