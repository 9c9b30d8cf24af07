#pragma once
// The view save procedure: the one procedure behind the Save button of every list and tree
// of the views. It offers the selection menu, asks for a file name and a format, asks
// whether to replace or append when the file exists, fills the control's print settings,
// gets the page or text from the control, writes the file and tells the user.
//
// Views run it on the interface thread when their control sends "ctrl.save" and a report is
// current. The earlier file is never harmed: the new content is written to a temporary file beside
// it and renamed over it, so a failed write leaves the file as it was and is reported.
//
//     static ExportFormat folderListFormat = ExportFormat::Html;  // this command's choice
//     ViewSaveRequest save;
//     save.control = &folderList;
//     save.lastFormat = &folderListFormat;
//     save.basePath = report.Folder();
//     save.suffix = "_folders";
//     ...
//     RunViewSave(save, ui);
#include <optional>
#include <string>

#include "DCPrintHandler.h"
#include "ExportSaveUi.h"
#include "core/FileTime.h"
#include "core/Props.h"

enum class SaveCompletion {
    Message,   // status bar, log, and a notice on the message panel that opens the file
    Question,  // a Yes/No box that offers to open the file
};

struct ViewSaveRequest {
    DCPrintHandler* control = nullptr;  // required
    // The format this save command chose last; it starts the dialog's filter and receives
    // the new choice. One variable per save command, kept for the life of the process.
    // Null: the dialog always starts with HTML.
    ExportFormat* lastFormat = nullptr;

    // The default file name: basePath made into a name, then suffix; nameWithoutBase when
    // there is no base path ("dup_files").
    std::string basePath;
    std::string suffix;
    std::string nameWithoutBase;

    // The view's language section: the dialog title, the menu entries and the saved message
    // are read from it first.
    const DProps* viewTexts = nullptr;
    std::string dialogTitleKey = "list.save";

    // The selection menu, offered when more than one row is selected. Its entries are the
    // view's "list.ctrl.menu" text, else menuDefault.
    bool offerSelectionMenu = false;
    std::string menuDefault = "List of selected files,List of all files";
    int selectedCount = 0;
    std::optional<ScreenPoint> cursor;  // where the save button was clicked

    // The page.
    std::string title;
    std::string subtitle;  // always passed, so an earlier save's subtitle never lingers
    std::optional<std::string> htmlColumns;  // "html.columns", when the view sets it
    bool rowClasses = false;                 // "row-0"/"row-1" on alternate rows

    SaveCompletion completion = SaveCompletion::Message;
    std::string savedKey = "list.saved";
    std::string savedDefault = "List saved to file %s";

    // The time written into an appended fragment's anchor; 0 means the current local time.
    FileTime saveTime = 0;
};

enum class ViewSaveOutcome {
    NotRun,     // no control
    Cancelled,  // the menu or the dialog was dismissed; nothing was written
    Failed,     // the file could not be written; the user was told, the earlier file is intact
    Saved,
};

struct ViewSaveResult {
    ViewSaveOutcome outcome = ViewSaveOutcome::NotRun;
    std::string path;
    ExportFormat format = ExportFormat::Html;
    bool appended = false;
    std::string anchor;  // the appended fragment's anchor id; empty otherwise
};

ViewSaveResult RunViewSave(const ViewSaveRequest& request, const ExportSaveUi& ui);

// The settings a control's writer gets for this save: title and subtitle, and for HTML the
// page's meta and style resources, its classes, end marker and footer. Also for callers that
// write pages without the dialogs (folvane-cli).
DProps WriterSettings(const ViewSaveRequest& request, ExportFormat format, bool selectedOnly);

// The click position a "ctrl.save" command carries ("cursor.x", "cursor.y"), if any.
std::optional<ScreenPoint> SaveCursor(const DProps& ctrlSave);

// The command that opens a saved export: "action" = "view.html" with "file", "suffix" (the
// anchor id or "") and "url", or "view.file" with "file" and "url".
DProps OpenSavedCommand(const std::string& path, ExportFormat format, const std::string& anchor);
