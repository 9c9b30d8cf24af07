#pragma once
// The program's message box: an icon, a markup text (with links) and up to four buttons
// whose captions come from the language. Pressing button i ends the dialog with its
// "button<i>.id" (default i); Escape and closing the window give button 0's value, so
// callers put the cancelling choice first.
//
// Settings: "title", "text" (markup), "icon" ("information" by default, "warning", "error",
// "question" or "none"), "button<i>.text", ".hint", ".size", ".id", and "processor" (a
// pointer to the command receiver that runs the text's links). "buttons.size" is written.
#include <QDialog>
#include <memory>
#include <vector>

#include "ui/dialogs/MessageSettings.h"
#include "core/Command.h"
#include "core/Props.h"

class DCText;
class ICButton;
class ICHint;

class DlgMessage : public QDialog, public DPropsCommand {
    Q_OBJECT
public:
    DlgMessage(QWidget* owner, const DProps& settings);
    ~DlgMessage() override;

    const DProps& Settings() const { return settings_; }
    const std::vector<ICButton*>& Buttons() const { return buttons_; }
    DCText* TextView() const { return text_; }

    // Links of the text arrive as "command"; they go to the "processor".
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

public slots:
    // Escape and the window's close button.
    void reject() override;

private:
    void BuildButtons(class QHBoxLayout* row);

    DProps settings_;
    DCText* text_ = nullptr;
    std::vector<ICButton*> buttons_;
    std::unique_ptr<ICHint> hint_;  // the buttons' hints
};
