/*
 * Wraps the file actions in user dialogs and messages. OpenFiles and ConfirmAndTrash ask through
 * host.ShowMessage when needed, act through host.Shell(), and gather failures into one warning.
 * That warning's name list is built by MarkupNames, which escapes each path. Failure reasons are
 * attached to paths by PathsOf.
 */
#include "views/common/FileCommands.h"

#include "core/Language.h"
#include "core/Log.h"
#include "core/Props.h"
#include "core/Settings.h"
#include "platform/DesktopShell.h"
#include "ui/Markup.h"
#include "views/ViewHost.h"

namespace {

constexpr std::size_t kNamesShown = 10;

std::string Expand(std::string_view text, const DProps& variables) { return DParser(variables).ExpandVariables(text); }

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Escaped, one per line, for a markup message.
std::string MarkupNames(const std::vector<std::string>& paths) {
    const std::string more = LangText("messages", "files.more", "... and ${count} more");
    std::string list = NameList(paths, kNamesShown, more);
    std::string text;
    std::size_t start = 0;
    // Splits NameList's lines and escapes each one on its own. Example: "a\nb" gives "a<br/>b". An
    // empty list yields one empty piece, and so an empty string.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find('\n', start), list.size());
        if (!text.empty()) text += "<br/>";
        text += MarkupEscape(std::string_view(list).substr(start, end - start));
        start = end + 1;
    }
    return text;
}

void Report(IViewHost& host, QWidget* owner, const std::string& text, const char* icon) {
    DProps message;
    message.Put("text", text);
    message.Put("icon", icon);
    // The message has no buttons, so its answer is ignored.
    host.ShowMessage(owner, message);
}

std::vector<std::string> PathsOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.first + " (" + entry.second + ")");
    return paths;
}

}  // namespace

int OpenFiles(IViewHost& host, QWidget* owner, const std::vector<std::string>& paths) {
    if (paths.empty()) return 0;
    // The confirm button is the second entry, value 1; Escape or Cancel answers something else and
    // nothing is opened.
    if (paths.size() > kOpenWithoutAsking) {
        DProps variables;
        variables.Put("count", std::to_string(paths.size()));
        DProps question;
        question.Put("text", Expand(LangText("messages", "open.confirm.many", "Open ${count} files?"), variables));
        question.Put("icon", "question");
        question.Put("buttons", LangText("messages", "open.confirm.buttons", "{ \"Cancel\", \"Open\" }"));
        if (host.ShowMessage(owner, question) != 1) return 0;
    }
    int opened = 0;
    std::vector<std::pair<std::string, std::string>> failed;
    // Every file is tried even after a failure, and all failures are reported together in a single
    // warning.
    for (const std::string& path : paths) {
        std::string error;
        if (host.Shell().Open(path, {}, &error)) {
            ++opened;
        } else {
            failed.emplace_back(path, error);
        }
    }
    if (!failed.empty()) {
        DProps variables;
        variables.Put("count", std::to_string(failed.size()));
        Report(host, owner,
               Expand(LangText("messages", "open.failed", "${count} file(s) could not be opened:"), variables) +
                   "<br/>" + MarkupNames(PathsOf(failed)),
               "warning");
    }
    return opened;
}

void ReportNotOpened(IViewHost& host, QWidget* owner, const std::string& path, const std::string& error) {
    DProps variables;
    // This reuses the multi-file failure text with a count of 1, so one translation serves both
    // cases.
    variables.Put("count", "1");
    Report(host, owner,
           Expand(LangText("messages", "open.failed", "${count} file(s) could not be opened:"), variables) + "<br/>" +
               MarkupNames(PathsOf({{path, error}})),
           "warning");
}

bool OpenFolder(IViewHost& host, QWidget* owner, const std::string& folder) {
    // An empty folder fails silently, without a message.
    if (folder.empty()) return false;
    std::string error;
    if (host.Shell().Open(folder, {}, &error)) return true;
    ReportNotOpened(host, owner, folder, error);
    return false;
}

TrashOutcome ConfirmAndTrash(IViewHost& host, QWidget* owner, const TrashRequest& request) {
    if (request.files.empty()) return {};
    DProps variables;
    variables.Put("count", std::to_string(request.files.size()));
    // The name goes into markup, so it is escaped here; the warning is appended as given, since it
    // is already markup.
    variables.Put("name", MarkupEscape(FileName(request.files.front().path)));
    std::string text = request.files.size() == 1
                           ? Expand(LangText("messages", "del.confirm.one", "Move \"${name}\" to the Trash?"), variables)
                           : Expand(LangText("messages", "del.confirm.many", "Move ${count} files to the Trash?"), variables);
    if (!request.warning.empty()) text += "<br/><br/>" + request.warning;
    DProps question;
    question.Put("text", text);
    question.Put("icon", request.warning.empty() ? "question" : "warning");
    question.Put("buttons", LangText("messages", "del.confirm.buttons", "{ \"Cancel\", \"Move to Trash\" }"));
    if (host.ShowMessage(owner, question) != 1) return {};

    TrashOutcome outcome;
    {
        BusySection busy(host);
        outcome = TrashFiles(request.files, host.Shell(), request.check);
    }
    for (const std::string& path : outcome.trashed) AppLog().Message("File " + path + " deleted");
    if (!outcome.trashed.empty()) {
        const char* key = outcome.trashed.size() == 1 ? "done.del.bin.file" : "done.del.bin.files";
        const char* def = outcome.trashed.size() == 1 ? "File moved to the Trash" : "Files moved to the Trash";
        // The status text stays for 5 seconds and is not logged, since each trashed file was
        // already logged above.
        host.ShowStatusMessage(LangText("messages", key, def), 5, false);
    }
    if (!outcome.AllTrashed()) {
        std::string report;
        if (!outcome.skipped.empty()) {
            DProps counts;
            counts.Put("count", std::to_string(outcome.skipped.size()));
            report += Expand(LangText("messages", "del.skipped",
                                      "${count} file(s) changed since the list was made and were left alone:"),
                             counts) +
                      "<br/>" + MarkupNames(PathsOf(outcome.skipped));
        }
        if (!outcome.failed.empty()) {
            DProps counts;
            counts.Put("count", std::to_string(outcome.failed.size()));
            // Skipped and failed files share one warning box, separated by a blank line.
            if (!report.empty()) report += "<br/><br/>";
            report += Expand(LangText("messages", "del.failed", "${count} file(s) could not be moved to the Trash:"),
                             counts) +
                      "<br/>" + MarkupNames(PathsOf(outcome.failed));
        }
        // Only failures are logged as warnings; skipped files appear in the message box alone.
        for (const auto& [path, reason] : outcome.failed) AppLog().Message("File " + path + " not deleted: " + reason, "WRN >> ");
        Report(host, owner, report, "warning");
    }
    return outcome;
}
