/*
 * Runs the save of a view's list or tree. RunViewSave brackets SaveModal between BeginModal and
 * EndModal. SaveModal goes through the selection menu (ChooseRows), the file dialog and the
 * file-exists prompt (AskTarget), the writer settings, the control's GetHtml or GetText, and
 * finally the file write. A dismissed menu or dialog ends the run as Cancelled with nothing
 * written; a failed write is shown, logged and ends as Failed. Only a Saved result reaches
 * Complete, which runs after EndModal and either posts a status message and a notice or asks
 * whether to open the file.
 */
#include "ViewSave.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "ExportWriters.h"
#include "core/FileUtil.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Product.h"
#include "core/Resource.h"
#include "core/Settings.h"

namespace {

constexpr const char* kMessages = "messages";

// Where and how the output goes, as the dialogs decided it.
struct SaveTarget {
    std::string path;
    ExportFormat format = ExportFormat::Html;
    bool append = false;
    std::string existing;  // the earlier file's bytes when appending
};

// A view's own text, else def (also for an empty text).
std::string ViewText(const ViewSaveRequest& request, const std::string& key, const std::string& def) {
    std::string text = request.viewTexts ? request.viewTexts->GetString(key) : std::string();
    // A missing viewTexts section gives def, as an empty text does.
    return text.empty() ? def : text;
}

// Language texts write line breaks as the two characters "\r\n".
std::string ReplaceEscapedLineBreaks(std::string text, std::string_view with) {
    // Each round searches again from the start; with "<br/>", the text a\r\nb, with its
    // backslashes written out, becomes a<br/>b.
    for (size_t at; (at = text.find("\\r\\n")) != std::string::npos;) text.replace(at, 4, with);
    return text;
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// 0 dismissed, 1 the selected rows, 2 all rows; 2 without asking when at most one row is
// selected.
int ChooseRows(const ViewSaveRequest& request, const ExportSaveUi& ui) {
    // Without the menu, or with at most one row selected, all rows are written without asking.
    if (!request.offerSelectionMenu || request.selectedCount <= 1) return 2;
    std::string entries = ViewText(request, "list.ctrl.menu", request.menuDefault);
    // An entry text without a second field cannot fill both menu entries, so the whole default is
    // used instead.
    if (GetField(entries, 1).empty()) entries = request.menuDefault;
    int choice = ui.choices.ChooseRows({GetField(entries, 0), GetField(entries, 1)}, request.cursor);
    // Any other answer, such as a dismissed menu, becomes 0.
    return choice == 1 || choice == 2 ? choice : 0;
}

std::string DialogTitle(const ViewSaveRequest& request) {
    std::string title = request.viewTexts ? request.viewTexts->GetString(request.dialogTitleKey) : std::string();
    // The title is looked up in the view's texts, then in the messages section, then falls back to
    // a fixed English title.
    if (title.empty()) title = LangText(kMessages, request.dialogTitleKey, "");
    return title.empty() ? std::string("Save file") : title;
}

// The save dialog, and the file-exists prompt when the chosen file exists; Cancel in the
// prompt shows the dialog again. Nothing when the dialog is cancelled.
std::optional<SaveTarget> AskTarget(const ViewSaveRequest& request, const ExportSaveUi& ui) {
    ExportDialogRequest dialog;
    dialog.title = DialogTitle(request);
    dialog.fileName = DefaultExportFileName(request.basePath, request.suffix, request.nameWithoutBase);
    dialog.format = request.lastFormat ? *request.lastFormat : ExportFormat::Html;
    for (;;) {
        ExportDialogAnswer answer;
        if (!ui.choices.ChooseFile(dialog, answer)) return std::nullopt;
        // The chosen format is remembered even when the prompt later sends the user back, so the
        // dialog reopens on that format.
        if (request.lastFormat) *request.lastFormat = answer.format;
        dialog.format = answer.format;

        SaveTarget target;
        // The extension is fixed before the existence test, so the prompt asks about the file that
        // will actually be written.
        target.path = FixExportExtension(answer.path, answer.format);
        target.format = answer.format;
        if (!FileExists(target.path)) return target;

        // The earlier bytes stay in target.existing for the append. Appending is offered only when
        // the file could be read and CanAppendExport accepts its content with any byte order mark
        // removed.
        const bool readable = ReadWholeFile(target.path, target.existing);
        const bool canAppend = readable && CanAppendExport(target.format, WithoutByteOrderMark(target.existing));
        DProps prompt;
        prompt.Put("file", target.path);
        prompt.PutLong("append", canAppend ? 1 : 0);
        prompt.Put("title", LangText(kMessages, "save.replace", "Replace file"));
        const int choice = ui.prompts.AskFileExists(prompt);
        // Answer 1 replaces the file and answer 2 appends, but only when appending was offered;
        // any other answer reopens the dialog with an empty file name.
        if (choice == 1) return target;
        if (choice == 2 && canAppend) {
            target.append = true;
            return target;
        }
        dialog.fileName.clear();
    }
}

// A symbolic link keeps pointing at the export: the file it names is the one replaced.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    // Paths that are not links, or that lstat cannot read, are returned as given, and so is a link
    // that realpath cannot resolve.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Replaces the file as a whole; false, with the earlier file untouched, when it cannot be
// written. A write-protected file is not replaced behind its owner's back.
bool WriteExportFile(const std::string& path, std::string_view bytes) {
    std::string target = ResolveLink(path);
    // An existing target without write access is refused before anything is written, so the
    // earlier file stays as it was.
    if (FileExists(target) && ::access(target.c_str(), W_OK) != 0) return false;
    return WriteFileAtomically(target, bytes);
}

void ReportWriteFailure(const std::string& path, const ExportSaveUi& ui) {
    const char* def = "Cannot open file %s for writing.";
    std::string text = LangText(kMessages, "error.open.write", def);
    // The error box gets the path HTML-escaped with line breaks as "<br/>"; the log gets the plain
    // path with line breaks as spaces.
    ui.prompts.ShowError(ReplaceEscapedLineBreaks(FormatLang(text, def, {HtmlEscape(path)}), "<br/>"));
    AppLog().Message(ReplaceEscapedLineBreaks(FormatLang(text, def, {path}), " "), "WRN >> ");
}

void Complete(const ViewSaveRequest& request, const ViewSaveResult& saved, const ExportSaveUi& ui) {
    const std::string savedText = ViewText(request, request.savedKey, request.savedDefault);
    // The open command carries the anchor, so an appended HTML fragment opens at its own place.
    const DProps command = OpenSavedCommand(saved.path, saved.format, saved.anchor);
    if (request.completion == SaveCompletion::Message) {
        // The status bar shows the full path, while the notice, which is HTML, names only the
        // escaped file name.
        ui.feedback.ShowStatusMessage(FormatLang(savedText, request.savedDefault, {saved.path}));
        const char* def = "File %s has been saved.<br/><b>Click here</b> to open.";
        std::string notice = LangText(kMessages, "file.saved.open", def);
        notice = FormatLang(notice, def, {HtmlEscape(FileNameOf(saved.path))});
        ui.feedback.PostNotice(ReplaceEscapedLineBreaks(notice, "<br/>"), command);
        return;
    }
    // Question mode puts the saved text with the escaped path and the open question in one box;
    // Yes opens the file.
    std::string question = FormatLang(savedText, request.savedDefault, {HtmlEscape(saved.path)}) + "<br/>" +
                           LangText(kMessages, "saved.open", "Would you like to open the file?");
    if (ui.prompts.AskYesNo(LangText(kMessages, "msg.title", "Message"), ReplaceEscapedLineBreaks(question, "<br/>")))
        ui.feedback.OpenSaved(command);
}

// Everything between BeginModal and EndModal: the menu, the dialogs and the writing.
ViewSaveResult SaveModal(const ViewSaveRequest& request, const ExportSaveUi& ui) {
    ViewSaveResult result;
    result.outcome = ViewSaveOutcome::Cancelled;
    const int rows = ChooseRows(request, ui);
    if (rows == 0) return result;
    std::optional<SaveTarget> target = AskTarget(request, ui);
    if (!target) return result;

    result.path = target->path;
    result.format = target->format;
    result.appended = target->append;
    // Only an HTML append gets an anchor; a saveTime of 0 stands for the current local time.
    if (target->append && target->format == ExportFormat::Html)
        result.anchor = ExportAnchorId(request.saveTime ? request.saveTime : CurrentLocalFileTime());

    // rows == 1 means the user chose the selected rows, which becomes "selected" = 1.
    DProps settings = WriterSettings(request, target->format, rows == 1);
    std::string output = target->format == ExportFormat::Html ? request.control->GetHtml(&settings, target->append)
                                                              : request.control->GetText(&settings);
    // The file bytes are composed from the writer's output, and when appending also from the
    // earlier bytes and the anchor.
    std::string bytes = ComposeExportFile(target->format, output, target->append, target->existing, result.anchor);
    if (!WriteExportFile(target->path, bytes)) {
        ReportWriteFailure(target->path, ui);
        result.outcome = ViewSaveOutcome::Failed;
        return result;
    }
    result.outcome = ViewSaveOutcome::Saved;
    return result;
}

}  // namespace

// Text exports get only the selection flag, title and subtitle; every other key is for HTML only.
DProps WriterSettings(const ViewSaveRequest& request, ExportFormat format, bool selectedOnly) {
    DProps settings;
    settings.PutLong("selected", selectedOnly ? 1 : 0);
    settings.Put("title", request.title);
    settings.Put("subtitle", request.subtitle);
    if (format != ExportFormat::Html) return settings;

    std::optional<std::string_view> meta = FindResource("INSTALL", "META.TXT");
    // An absent or empty META.TXT resource is replaced by a UTF-8 charset meta element.
    settings.Put("html.head.meta", meta && !meta->empty() ? *meta : std::string_view("<meta charset=\"utf-8\"/>"));
    std::optional<std::string_view> style = FindResource("INSTALL", "STYLE.TXT");
    if (style && !style->empty()) settings.Put("html.head.style", *style);
    settings.Put("html.class.table", "border");
    if (request.htmlColumns) settings.Put("html.columns", *request.htmlColumns);
    if (request.rowClasses) {
        settings.Put("html.class.row-0", "row-0");
        settings.Put("html.class.row-1", "row-1");
    }
    settings.Put("html.class.title", "title");
    settings.Put("html.class.subtitle", "subtitle");
    settings.Put("html.class.header", "header");
    // The signature is the end marker, so the writer places kExportEndMarker right after the
    // table.
    settings.Put("html.insert.signature", kExportEndMarker);
    std::string copyright = LangText("dialog.about", "copyright", "Copyright (C) Marlith. All rights reserved.");
    settings.Put("copyright", std::string(product::kTitle) + " " + product::kVersionText + " " + copyright);
    return settings;
}

ViewSaveResult RunViewSave(const ViewSaveRequest& request, const ExportSaveUi& ui) {
    // Without a control nothing is shown, and the result stays NotRun.
    if (!request.control) return {};
    ui.feedback.BeginModal();
    ViewSaveResult result = SaveModal(request, ui);
    ui.feedback.EndModal();
    // Complete runs after EndModal, so its notice or Yes/No box comes outside the modal bracket.
    if (result.outcome == ViewSaveOutcome::Saved) Complete(request, result, ui);
    return result;
}

std::optional<ScreenPoint> SaveCursor(const DProps& ctrlSave) {
    // Both coordinates must be present; either one alone gives no cursor.
    if (!ctrlSave.Has("cursor.x") || !ctrlSave.Has("cursor.y")) return std::nullopt;
    return ScreenPoint{ctrlSave.GetInt("cursor.x"), ctrlSave.GetInt("cursor.y")};
}

DProps OpenSavedCommand(const std::string& path, ExportFormat format, const std::string& anchor) {
    DProps command;
    // HTML opens in the HTML viewer at the anchor; every other format opens as a plain file with a
    // URL that has no anchor.
    if (format == ExportFormat::Html) {
        command.Put("action", "view.html");
        command.Put("file", path);
        command.Put("suffix", anchor);
        command.Put("url", FileUrl(path, anchor));
    } else {
        command.Put("action", "view.file");
        command.Put("file", path);
        command.Put("url", FileUrl(path));
    }
    return command;
}
