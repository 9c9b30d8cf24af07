#pragma once
// The areas of the file list dialog, stacked like the main window's panes: the control area
// (WinFDCA: tabs, the two description lines, icon buttons), the work area (WinFDWA: the view
// area WinFDVA with the two lists beside the details area WinFDDA with the preview, split by
// a splitter) and the information area (WinFDIA: the selected file's sizes and times).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Command.h"
#include "ui/HintSource.h"
#include "ui/ICPanel.h"
#include "views/files/FileRows.h"

class DCIcon;
class ICTab;
class IPreviewPane;
class QLabel;
class WinFDList;

// One line of text in a font, cut to its width with an ellipsis, with a hint of its own.
class FDTextLine : public QWidget, public IHintSource {
    Q_OBJECT
public:
    explicit FDTextLine(QWidget* parent);
    void SetLine(const std::string& text, const std::string& hint);
    QString Text() const { return text_; }
    bool QueryHint(const QPoint& local, HintText& out) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::string hint_;
};

// Icon buttons of the control area, by their control ids.
namespace fdicon {
inline constexpr int kHelp = 10000;
inline constexpr int kPreview = 10001;
inline constexpr int kBrowse = 10002;
inline constexpr int kSync = 10003;
}  // namespace fdicon

// The control area. Choosing a tab stores "panel.tab" and asks the processor for
// "show.files" or "show.names"; the icons report their clicks to onIcon.
class WinFDCA : public ICPanel, public DPropsCommand {
    Q_OBJECT
public:
    WinFDCA(QWidget* parent, const DProps& texts, const DProps& inputs, DProps& settings, DPropsCommand& processor);

    // Shows the tab (0 by path, 1 by name) and gives the sync icon its hint; no request.
    void ShowTab(int tab);
    // The preview icon's state and hint.
    void ShowPreviewState(bool visible);

    ICTab* Tabs() const { return tabs_; }
    DCIcon* Icon(int id) const;
    FDTextLine* Line(int index) const { return index == 0 ? line1_ : line2_; }

    std::function<void(int id)> onIcon;

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    static constexpr int kHeight = 76;

protected:
    void LayoutControls() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string Text(std::string_view key, std::string_view def) const;
    DCIcon* AddIcon(int id, const char* image, int states, const std::string& hint);

    const DProps& texts_;
    DProps& settings_;
    DPropsCommand& processor_;
    ICTab* tabs_ = nullptr;
    FDTextLine* line1_ = nullptr;
    FDTextLine* line2_ = nullptr;
    std::vector<DCIcon*> icons_;
};

// The information area: the selected file's size, size on disk, creation and modification
// times, the labels in the left fifth.
class WinFDIA : public QWidget {
    Q_OBJECT
public:
    WinFDIA(QWidget* parent, const DProps& texts);
    // Shows the file's values; none clears them.
    void ShowFile(const std::optional<FileRow>& row);
    QString Value(int line) const;
    static constexpr int kHeight = 78;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* labels_[4] = {};
    QLabel* values_[4] = {};
};

// The view area: the list by path and the list by name, one shown at a time.
class WinFDVA : public QWidget {
    Q_OBJECT
public:
    WinFDVA(QWidget* parent, WinFDList& files, WinFDList& names);
    void ShowTab(int tab);
    int Tab() const { return tab_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WinFDList& files_;
    WinFDList& names_;
    int tab_ = 0;
};

// The details area: the preview of the selected file.
class WinFDDA : public QWidget {
    Q_OBJECT
public:
    explicit WinFDDA(QWidget* parent);
    ~WinFDDA() override;
    void ShowFile(const std::string& path);
    void Clear();
    IPreviewPane* Pane() const { return pane_.get(); }

private:
    std::unique_ptr<IPreviewPane> pane_;
};

// The work area: the view area and, while the preview is visible, the details area right of
// it; the lists take the share r of the width (0.62 at first), which dragging the splitter
// changes within [0.1, 0.9).
class WinFDWA : public QWidget {
    Q_OBJECT
public:
    WinFDWA(QWidget* parent, WinFDVA* view, WinFDDA* details);
    void SetPreviewVisible(bool visible);
    bool PreviewVisible() const { return previewVisible_; }
    double Share() const { return share_; }
    // The splitter's rectangle (for tests).
    QRect SplitterRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LayoutAreas();

    WinFDVA* view_;
    WinFDDA* details_;
    double share_ = 0.62;
    bool previewVisible_ = true;
    bool dragging_ = false;
};
