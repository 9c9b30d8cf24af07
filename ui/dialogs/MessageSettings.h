#pragma once
// The settings of a message dialog: what ShowMessage and FileExistsPrompt make of their
// requests, and the widths of the buttons. Free of any window so they can be tested with a
// fake text measure.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Props.h"

inline constexpr int kMaxMessageButtons = 4;

struct MessageButton {
    std::string text;
    std::string hint;
    int width = 0;
    std::int64_t id = 0;  // the dialog's result when the button is pressed
};

// Pixel rules of the button row.
struct MessageButtonMetrics {
    int margin = 6;    // four of them are added to a caption's width
    int minimum = 68;  // narrowest measured button
    int grid = 4;      // widths are rounded up to a multiple of this
    int gap = 8;       // between two buttons
};

// The buttons of settings ("button0.text" .. "button3.text", with ".hint", ".size" and ".id";
// a button without text is left out), left to right. Each width is its ".size" or the
// caption's width plus four margins, at least the minimum, rounded up to the grid. A ".size"
// too narrow for its caption (a translated one) grows to the caption plus two margins, so no
// caption is ever cut. The row's total width (buttons and gaps) is stored in settings as
// "buttons.size".
std::vector<MessageButton> LayoutMessageButtons(DProps& settings, const ITextMeasure& measure,
                                                    const MessageButtonMetrics& metrics = {});

// The value of button 0, which closing the dialog and Escape give; 0 when there is none.
std::int64_t CancelValue(const DProps& settings);

// ShowMessage's request ("text", "buttons" and "buttons.hints" as language lists, "title",
// "icon", "processor") as dialog settings: one button per item (each 100 pixels wide), "OK" when there
// is no list, the title "msg.title" when none is given. False when the text is empty: such
// a message is not shown.
bool MessageDialogSettings(const DProps& request, DProps& dialog);

// FileExistsPrompt's request ("file", "append", "title") as a message request: the
// "msg.file.exists" text with the escaped path, and when appending is possible
// "msg.file.append" and the buttons Cancel, Replace, Append; otherwise Cancel, Replace.
DProps FileExistsRequest(const DProps& request);
