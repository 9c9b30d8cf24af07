#pragma once
// The header panel: the report selector and the six report buttons (new report, recent
// folders, rebuild, history, close, help). The selector lists the open reports in list order
// and always mirrors the report list; the buttons are enabled by what can be done now.
//
// The selector stretches to the alignment position (the middle of the workspace splitter)
// and the buttons follow it; the window moves the alignment whenever the splitter moves.
#include <cstdint>
#include <vector>

#include "core/Command.h"
#include "ui/ICPanel.h"

class ICButton;
class QComboBox;
class QELApp;

class WinControls : public ICPanel, public INotifyReceiver {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    WinControls(QWidget* parent, QELApp& app);

    void OnNotify(int code, std::int64_t param1, std::int64_t param2) override;
    void UpdateLanguage();
    void UpdateState();
    // Where the selector ends and the buttons begin (x in the panel).
    void SetAlignment(int x);
    int Alignment() const { return alignment_; }
    // Refills the selector from the report list and selects the current report.
    void RebuildSelector();

    QComboBox* Selector() const { return selector_; }
    ICButton* Button(int controlId) const;
    // The least width the panel needs to show every control.
    int MinimumWidth() const;

protected:
    void LayoutControls() override;
    void OnControlCommand(int controlId) override;

private:
    void OnSelectorChosen(int index);
    void UpdateSelectorHint();

    QELApp& app_;
    QComboBox* selector_;
    std::vector<ICButton*> buttons_;  // in layout order
    int alignment_ = 0;
    bool rebuilding_ = false;
};
