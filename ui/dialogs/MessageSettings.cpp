/*
 * Turns message requests into dialog settings and lays out the dialog's buttons. FileExistsRequest
 * produces a request for MessageDialogSettings, and LayoutMessageButtons reads the resulting
 * settings when the dialog builds its row. LayoutMessageButtons is the only function here that
 * writes back into the settings it reads.
 */
#include "ui/dialogs/MessageSettings.h"

#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "ui/Markup.h"

namespace {

// ButtonKey(2, "text") is "button2.text".
std::string ButtonKey(int index, const char* suffix) { return "button" + std::to_string(index) + "." + suffix; }

// With grid 4, 101 becomes 104 and 100 stays 100; a grid of 1 or less leaves the value unchanged.
int RoundUp(int value, int grid) { return grid > 1 ? (value + grid - 1) / grid * grid : value; }

}  // namespace

std::vector<MessageButton> LayoutMessageButtons(DProps& settings, const ITextMeasure& measure,
                                                    const MessageButtonMetrics& metrics) {
    std::vector<MessageButton> buttons;
    int total = 0;
    for (int i = 0; i < kMaxMessageButtons; ++i) {
        MessageButton button;
        button.text = settings.GetString(ButtonKey(i, "text"));
        // An empty slot is skipped without ending the loop: with button1 empty, button2 still
        // appears and keeps its default id 2.
        if (button.text.empty()) continue;
        button.hint = settings.GetString(ButtonKey(i, "hint"));
        button.id = settings.GetInt64(ButtonKey(i, "id"), i);
        const int caption = measure.TextWidth(button.text);
        int width = settings.GetInt(ButtonKey(i, "size"), 0);
        if (width <= 0) width = std::max(metrics.minimum, caption + 4 * metrics.margin);
        else width = std::max(width, caption + 2 * metrics.margin);
        button.width = RoundUp(width, metrics.grid);
        // Gaps go only between buttons: two of 100 make 208.
        total += button.width + (buttons.empty() ? 0 : metrics.gap);
        buttons.push_back(std::move(button));
    }
    settings.PutLong("buttons.size", total);
    return buttons;
}

std::int64_t CancelValue(const DProps& settings) { return settings.GetInt64("button0.id", 0); }

bool MessageDialogSettings(const DProps& request, DProps& dialog) {
    // Cleared first, so a false result leaves no stale keys behind.
    dialog.Clear();
    const std::string text = request.GetString("text");
    if (text.empty()) return false;
    dialog.Put("text", text);
    std::string title = request.GetString("title");
    if (title.empty()) title = LangText("messages", "msg.title", "Message");
    dialog.Put("title", title);
    if (request.Has("icon")) dialog.Put("icon", request.GetString("icon"));
    if (request.Has("processor")) dialog.Put("processor", request.GetString("processor"));

    std::vector<std::string> captions = ParseList(request.GetString("buttons"));
    if (captions.empty()) captions.push_back("OK");
    const std::vector<std::string> hints = ParseList(request.GetString("buttons.hints"));
    // Captions past the fourth are dropped, and a shorter hint list leaves the remaining hints
    // empty.
    for (size_t i = 0; i < captions.size() && i < static_cast<size_t>(kMaxMessageButtons); ++i) {
        const int index = static_cast<int>(i);
        dialog.Put(ButtonKey(index, "text"), captions[i]);
        dialog.Put(ButtonKey(index, "hint"), i < hints.size() ? hints[i] : std::string());
        dialog.PutLong(ButtonKey(index, "size"), 100);
    }
    return true;
}

DProps FileExistsRequest(const DProps& request) {
    const bool append = request.GetInt("append", 0) != 0;
    // The path goes through MarkupEscape before it enters the markup text.
    std::string text = FormatLang(LangText("messages", "msg.file.exists", "File %s already exists."),
                                  "File %s already exists.", {MarkupEscape(request.GetString("file"))});
    DProps message;
    if (append) {
        text += "<br/>";
        text += LangText("messages", "msg.file.append", "Would you like to append file or replace it?");
        message.Put("buttons", LangText("messages", "menu.append", "{ \"Cancel\",\"Replace\", \"Append\" }"));
        message.Put("buttons.hints",
                    LangText("messages", "menu.append.hint",
                             "{ \"Cancel\",\"Replace existing file\", \"Append to the end of existing file\" }"));
    } else {
        // Cancel comes first in both lists, so it is button 0; with no ids set, Escape and closing
        // give 0, Replace gives 1 and Append gives 2.
        message.Put("buttons", LangText("messages", "menu.replace", "{ \"Cancel\",\"Replace\" }"));
        message.Put("buttons.hints", LangText("messages", "menu.replace.hint", "{ \"Cancel\",\"Replace existing file\" }"));
    }
    message.Put("text", text);
    message.Put("title", request.GetString("title"));
    message.Put("icon", "information");
    return message;
}
