/*
 * Runs the pre-report memory check through three callbacks. Check asks the available callback for
 * free bytes, logs them with the open-report count, and blocks only when reports are open and free
 * memory is under kLowMemoryMB whole megabytes.
 */
#include "MemoryCheck.h"

#include "core/Format.h"
#include "core/Language.h"

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

MemoryCheck::MemoryCheck(AvailableBytes available, LogLine logLine, ShowText showMessage)
    : available_(std::move(available)), logLine_(std::move(logLine)), showMessage_(std::move(showMessage)) {}

std::string MemoryCheck::LowMemoryText() {
    const std::string text = LangText("messages", "error.memory",
                                      "Not enough memory.\\r\\nPlease, close one or more reports and try again.");
    return ReplaceAll(ReplaceAll(text, "\\r\\n", "<br/>"), "\r\n", "<br/>");
}

bool MemoryCheck::Check(int openReports, bool showMessage) const {
    const std::optional<std::uint64_t> bytes = available_ ? available_() : std::nullopt;
    if (!bytes) {
        if (logLine_) logLine_(">> Memory unknown");
        return true;
    }
    std::string line = ">> Memory " + FormatValue(valuekind::kSize, static_cast<std::int64_t>(*bytes));
    if (openReports > 0) line += " (" + std::to_string(openReports) + ")";
    if (logLine_) logLine_(line);
    // Integer division floors: 209,715,199 bytes gives 199 MB, under 200, so the check fails; with
    // no open reports it always passes.
    if (openReports > 0 && *bytes / 1048576 < kLowMemoryMB) {
        if (logLine_) logLine_(">> Memory: Low memory");
        if (showMessage && showMessage_) showMessage_(LowMemoryText());
        return false;
    }
    return true;
}
