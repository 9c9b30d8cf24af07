#pragma once
// The workspace between the header and the status panel: the left pane, the 3-pixel
// splitter and the right pane. The split ratio starts at 0.38 and follows the dragged
// splitter within [0.1, 0.9); it lives only while the program runs.
#include <QWidget>
#include <cstdint>
#include <functional>

#include "core/Command.h"

class PaneSplitter;
class QELApp;
class WinLPane;
class WinRPane;

class WinWorkspace : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    WinWorkspace(QWidget* parent, QELApp& app);

    // Left pane, then right pane.
    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage();
    void UpdateState();
    int MinimumWidth() const;

    double Ratio() const { return ratio_; }
    // Drags the splitter to x (in the workspace), as a person would; released ends the drag.
    void DragSplitterTo(int x, bool released);
    // The middle of the splitter, in the workspace.
    int SplitterMiddle() const;

    WinLPane* LeftPane() const { return left_; }
    WinRPane* RightPane() const { return right_; }
    PaneSplitter* Splitter() const { return splitter_; }

    // Called whenever the splitter's middle moves (while dragging too): the header follows.
    std::function<void(int)> onSplitterMoved;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    QELApp& app_;
    WinLPane* left_;
    PaneSplitter* splitter_;
    WinRPane* right_;
    double ratio_;
};
