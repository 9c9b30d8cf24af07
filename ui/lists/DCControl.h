#pragma once
// What DCList and DCTree share: the settings and language texts the view hands over, the
// owner and the one way commands reach it, the host window, the columns and their header,
// the sort arrows, the print settings and the wait cursor.
//
// Settings ("name", "style", colours, fonts, "columns", "columns.width", "columns.hints",
// "head.height", "horz.size" ...) are read when HostWindow builds the windows. Fonts are
// named by the application's font names ("list.1", "buttNorm"); without one the control
// uses the application's default font. Texts (the view's language section) give the bar's
// labels and hints.
//
// Every command to the owner carries "from" = "name". Without an owner nothing is sent: the
// control paints with its own colours and texts, never sorts, and shows no hints and no
// owner menu items.
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "DCHeader.h"
#include "ui/ColourTable.h"
#include "ui/export/DCPrintHandler.h"
#include "core/Command.h"

// The plain child window that holds a control's parts and reports its size changes.
class DCIcon;

class DCHost : public QWidget {
    Q_OBJECT
public:
    explicit DCHost(QWidget* parent) : QWidget(parent) {}
    std::function<void()> onResize;
    // The window moved to another screen (its pixel ratio may differ).
    std::function<void()> onScreenChange;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
};

// Shows the wait cursor for as long as it lives.
class DCWaitCursor {
public:
    DCWaitCursor();
    ~DCWaitCursor();
    DCWaitCursor(const DCWaitCursor&) = delete;
    DCWaitCursor& operator=(const DCWaitCursor&) = delete;
};

class DCControl : public QObject, public DCPrintHandler, protected IDCHeaderOwner {
    Q_OBJECT
public:
    explicit DCControl(const char* defaultName);
    ~DCControl() override;

    // The control's own settings, filled by the view before HostWindow.
    DProps& Settings() { return settings_; }
    const DProps& Settings() const { return settings_; }
    // The language texts (usually the view's language section).
    void SetTexts(const DProps& texts) { texts_.Assign(texts); }
    const DProps& Texts() const { return texts_; }

    DPropsCommand* Owner() const { return owner_; }
    void SetOwner(DPropsCommand* owner) { owner_ = owner; }
    std::string Name() const { return settings_.GetString("name", defaultName_); }
    int Style() const { return settings_.GetInt("style", 0); }

    // The host window, or null when the windows do not exist.
    QWidget* Host() const { return host_; }
    bool HasWindow() const { return !host_.isNull(); }
    void Show(bool on);

    // Sends command with "from" = the control's name; 0 when there is no owner.
    std::intptr_t Send(std::string_view command, DProps& props) const;

    // The arrows drawn on the sorted column's header item (ascending, descending). The
    // program's "BAUP12" and "BADN12" are used until a view sets others. Images given by
    // name are drawn for the pixel ratio of the control's screen, so they stay sharp on
    // dense screens; pixmaps are used as they are.
    void SetSortImages(const QPixmap& ascending, const QPixmap& descending);
    void SetSortImages(std::string_view ascendingName, std::string_view descendingName);
    const QPixmap& AscendingImage() const { return ascending_; }

    int ColumnCount() const { return static_cast<int>(titles_.size()); }
    std::string ColumnTitle(int column) const;
    // Widths and left edges of the columns as laid out (edges has one more entry: the right
    // edge of the last column).
    const std::vector<int>& ColumnWidths() const { return widths_; }
    const std::vector<int>& ColumnEdges() const { return edges_; }
    // Right edge of the last column ("horz.size").
    int HorzSize() const { return settings_.GetInt("horz.size", 0); }
    DCHeader* Header() const { return header_; }

    // Shows the wait cursor (on) until as many calls with off; for owners that answer a
    // row store's "wait" command.
    void ShowWait(bool on);

    // Reads a colour setting ("#RRGGBB" or the stored number), else def.
    Colour SettingColour(std::string_view key, Colour def) const;
    // The named application font of a setting, else the application's default font.
    QFont SettingFont(std::string_view key) const;

signals:
    // The host window is gone; the control keeps its settings and can be hosted again.
    void detached();

protected:
    // Builds the host (and the header when the columns are known) in parent. The name, when
    // not empty, becomes the "name" setting.
    DCHost* CreateHost(QWidget* parent, std::string_view name, const QRect& area, DPropsCommand* owner);
    // Lays out the header's columns for the host width (width list, last column
    // stretched) and writes "horz.size". The columns end where the rows do: at the host's
    // right edge, or at the vertical scroll bar while it is shown; the header's last section
    // reaches over the scroll bar, so the strip has no notch.
    void LayoutColumns(int hostWidth);
    // The rows' vertical scroll bar: the columns are laid out again whenever it comes or goes.
    void WatchVerticalBar(QScrollBar* bar);
    // Lets the windows go their own way: forgets the host and the remembered rectangles.
    virtual void ForgetWindows();
    // Deletes the host and its parts without any of their signals reaching the control.
    // Derived controls call it first thing in their destructors, while they are whole.
    void DestroyHost();
    // The width available to the columns for a host width.
    int AvailableWidth(int hostWidth) const;
    // Whether the rows' vertical scroll bar is shown (it has a range to scroll).
    bool VerticalBarShown() const;
    // Whether the header strip is shown and whether its items sort.
    virtual bool HeaderShown() const = 0;
    virtual bool HeaderSorts() const = 0;
    // Columns get equal widths (a list in simple mode).
    virtual bool EqualColumns() const { return false; }
    // How the cells of a column are aligned (0 left, 1 centre, 2 right); the header's titles
    // follow. The first column is left-aligned, the others (sizes, counts, times) right.
    virtual int ColumnAlignment(int column) const { return column == 0 ? 0 : 2; }
    // Re-sorts the rows after the owner took a new sort key.
    virtual void Resort() = 0;
    // The rows must be painted again (new column rectangles).
    virtual void RepaintRows() = 0;
    // The host changed its size.
    virtual void LayoutHost() = 0;
    // The width of a vertical scroll bar in the control's style.
    int ScrollBarWidth() const;
    // Sends "error" with "type".
    void ReportError(const char* type) const;
    // The device pixel ratio of the screen the control is on (of the primary screen while
    // it has no window).
    qreal PixelRatio() const;
    // Loads the images given by name again at PixelRatio(); runs when the windows are built
    // and when they move to another screen.
    virtual void LoadNamedImages();

    // IDCHeaderOwner
    int HeaderSortState() override;
    void HeaderClicked(int column) override;
    void HeaderResizedByUser() override;
    std::string HeaderHint(int column) const override;

private:
    void StoreWidths(const std::vector<int>& widths);
    // Gives the header the column widths, its last section widened over a shown scroll bar.
    void ShowWidths(const std::vector<int>& widths);
    void OnVerticalRangeChanged();

    const char* defaultName_;
    DProps settings_;
    DProps texts_;
    DPropsCommand* owner_ = nullptr;
    QPointer<DCHost> host_;
    DCHeader* header_ = nullptr;
    std::vector<std::string> titles_;
    std::vector<std::string> hints_;
    std::vector<int> widths_;
    std::vector<int> edges_{0};
    QPointer<QScrollBar> verticalBar_;
    bool columnsBesideBar_ = false;  // the columns were laid out beside a shown scroll bar
    bool relayingOut_ = false;
    QPixmap ascending_;
    QPixmap descending_;
    std::string ascendingName_ = "BAUP12";  // empty: pixmaps set by the view
    std::string descendingName_ = "BADN12";
    int waits_ = 0;
};

// A poster for DCListData::SetInterfacePoster: hands work to the thread of context (the
// interface thread) as a queued call; work for a context that is gone is dropped.
std::function<void(std::function<void()>)> InterfaceThreadPoster(QObject* context);

// The save button of a control bar: "ctrl.save" with command id, its image from the
// control's "rsrc.save" (default "ISAVE20"), its hint from the control's texts (hintKey,
// else hintDefault), drawn on the bar's back colour.
DCIcon* CreateBarSaveButton(const DCControl& control, QWidget* bar, int id, const QColor& back, const char* hintKey,
                            const char* hintDefault);
