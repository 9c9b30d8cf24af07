#pragma once
// What the view save procedure (ViewSave.h) asks of the program around it, in three small
// interfaces so the procedure itself has no window and tests drive it with fakes:
//   IExportChoices  the selection menu and the save dialog (Qt: ui/dialogs/QtExportChoices.h)
//   IExportPrompts  the modal questions and the error box (the application's message dialogs)
//   IExportFeedback the main window's state, the status bar, the message panel, opening files
// Texts named "markup" use the program's message markup; every path in them is escaped.
#include <optional>
#include <string>
#include <vector>

#include "ExportFile.h"
#include "core/Props.h"

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct ExportDialogRequest {
    std::string title;
    std::string fileName;  // suggested name, without a folder; may be empty
    ExportFormat format = ExportFormat::Html;  // the filter selected when the dialog opens
};

struct ExportDialogAnswer {
    std::string path;  // absolute
    ExportFormat format = ExportFormat::Html;  // the filter chosen
};

class IExportChoices {
public:
    virtual ~IExportChoices() = default;
    // A pop-up menu with the two entries (save the selected rows, save all rows) at a
    // screen point, or at the mouse when there is none. 1 or 2 for the entry chosen, 0 when
    // the menu was dismissed.
    virtual int ChooseRows(const std::vector<std::string>& entries, std::optional<ScreenPoint> at) = 0;
    // The save dialog with the filters HTML (*.htm, *.html) and Text (*.txt): an existing
    // folder is required and overwriting is not asked about. False when cancelled.
    virtual bool ChooseFile(const ExportDialogRequest& request, ExportDialogAnswer& answer) = 0;
};

class IExportPrompts {
public:
    virtual ~IExportPrompts() = default;
    // The file-exists prompt with "file", "append" (1 when appending is possible) and
    // "title": 0 cancel, 1 replace, 2 append.
    virtual int AskFileExists(const DProps& request) = 0;
    // A Yes/No box; true for Yes.
    virtual bool AskYesNo(const std::string& title, const std::string& markup) = 0;
    virtual void ShowError(const std::string& markup) = 0;
};

class IExportFeedback {
public:
    virtual ~IExportFeedback() = default;
    // The main window is disabled from BeginModal to EndModal, around the dialogs and the
    // writing.
    virtual void BeginModal() = 0;
    virtual void EndModal() = 0;
    // The first status-bar field for 7 seconds; the text is also written to the log.
    virtual void ShowStatusMessage(const std::string& text) = 0;
    // A notice on the message panel that runs command when clicked; the panel's owner then
    // refreshes the views (notification 7), as after every change of the panel.
    virtual void PostNotice(const std::string& markup, const DProps& command) = 0;
    // Runs an "action" command: "view.html" ("file", "suffix", "url") opens the page at its
    // anchor with the program registered for it, "view.file" ("file", "url") opens the file.
    virtual void OpenSaved(const DProps& command) = 0;
};

struct ExportSaveUi {
    IExportChoices& choices;
    IExportPrompts& prompts;
    IExportFeedback& feedback;
};
