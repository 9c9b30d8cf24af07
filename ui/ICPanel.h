#pragma once
// An area with a solid background that hosts owner-drawn controls (the header, status,
// control and info areas of the main window derive from it). It forwards its controls'
// commands to its owner, shows, hides, enables and disables them by group key, and tells
// the controls on it what colour they stand on.
#include <QWidget>

#include "ColourTable.h"
#include "HintSource.h"
#include "core/Props.h"

class ICControl;

// What a panel asks of the window that owns it.
class IPanelOwner {
public:
    virtual ~IPanelOwner() = default;
    // A control was clicked. True lets the panel's own OnControlCommand run as well.
    virtual bool OnPanelCommand(int panelId, int controlId) = 0;
    // A tab strip changed its tab; arguments hold "msg", "id", "type" and "tab".
    virtual void OnPanelTab(int panelId, const DProps& arguments) = 0;
    // The panel's vertical offset in its parent, for Place.
    virtual int PanelOffset(int panelId) = 0;
};

class ICPanel : public QWidget, public IBackColourSource {
    Q_OBJECT
public:
    static constexpr int kBottomBorder = 8;

    ICPanel(QWidget* parent, int panelId, IPanelOwner* owner = nullptr, int style = 0);
    ~ICPanel() override;

    int PanelId() const { return panelId_; }
    void SetOwner(IPanelOwner* owner) { owner_ = owner; }
    void SetBackColour(const QColor& colour);
    QColor BackColour() const { return back_; }

    // Takes a control into the registry (by its control id) and listens to its commands.
    void RegisterControl(ICControl* control);
    ICControl* Control(int controlId) const;
    // Apply to every registered control of the group (0 = all); answer how many changed.
    int ShowControls(int groupKey, bool show);
    int EnableControls(int groupKey, bool enable);

    // Full width of the parent at the owner's offset for this panel, same height; then
    // LayoutControls, and a repaint when asked.
    void Place(bool redraw);

    bool BackColourAt(const QPoint& global, QColor& out) const override;

protected:
    // The panel's own layout of its controls (after Place and resizing).
    virtual void LayoutControls() {}
    // The panel's own handling of a click, when the owner lets it run.
    virtual void OnControlCommand(int controlId) { (void)controlId; }
    // Drawn after the background.
    virtual void PaintPanel(QPainter& painter) { (void)painter; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnCommand(int controlId, int notifyCode, const DProps& arguments);
    template <typename Apply>
    int ApplyToGroup(int groupKey, Apply apply);

    int panelId_;
    IPanelOwner* owner_;
    int style_;
    QColor back_;
    UMap<int, ICControl*> controls_;
};
