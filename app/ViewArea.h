#pragma once
// An area of a pane that hosts views (views/WinView.h): the views are made once through the
// view factory, one of them is shown at a time, 4 pixels inside the area, and every
// notification and language or state refresh is handed to all of them. A kind whose view is
// not built gives no view: the area then shows nothing but its background.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Command.h"
#include "views/ViewFactory.h"

class IViewHost;
class IWinView;

class ViewArea : public QWidget, public INotifyReceiver {
    Q_OBJECT
public:
    ViewArea(QWidget* parent, IViewHost& host, const std::vector<ViewKind>& kinds);
    ~ViewArea() override;

    // Shows the view of the kind (none when it has no view) and hides the others.
    void ShowKind(ViewKind kind);
    ViewKind ShownKind() const { return shown_; }
    // The view of the kind, or null.
    IWinView* View(ViewKind kind) const;
    int ViewCount() const;

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage();
    void UpdateState();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PlaceViews();

    struct Slot {
        ViewKind kind;
        std::unique_ptr<IWinView> view;
    };
    std::vector<Slot> slots_;
    ViewKind shown_;
};
