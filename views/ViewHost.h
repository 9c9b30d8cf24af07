#pragma once
// What the views and dialogs of a report ask of the program around them: the current report,
// the notification channel, the wait cursor, the status texts, modal dialogs and message
// boxes, and the desktop shell. The desktop program's application object implements it;
// widget tests give the views a fake (tests/views/FakeViewHost.h).
//
// Everything here belongs to the interface thread, except PostNotify, SetJobStatus and
// ShowStatusMessage, which any thread may call.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Props.h"

class DItem;
class IDesktopShell;
class IDialogRunner;
class KVRProject;
class QWidget;

class IViewHost {
public:
    virtual ~IViewHost() = default;

    // The current report, or null. Its tree is complete: a report is shown only after its
    // build has ended, and it is closed only after notification 11 (ReportClosing) reached
    // every view.
    virtual KVRProject* CurrentReport() = 0;
    // The current report's folder filter: the statistics category (a node of the report's
    // statistics tree) that the folder views are filtered by, or null. The application
    // keeps it per report; notification 13 (FolderFilter) tells that it changed.
    virtual DItem* FolderFilter() const = 0;
    // Whether the folder filter applies to the file list too (the files filter);
    // notification 24 (FilesFilter) tells that it changed.
    virtual bool FilesFilter() const = 0;
    // True while a report is being built or rebuilt (drops are ignored then).
    virtual bool IsBuilding() const = 0;
    // True while a modal dialog of the program is open.
    virtual bool IsModal() const = 0;

    // Notifications (core/NotifyCodes.h) to the application, which acts on its own codes and
    // passes every code on to the window's panes and views. Send handles the code now, on
    // the interface thread; Post queues it for the interface thread (any thread).
    virtual void SendNotify(int code, std::int64_t param1 = 0, std::int64_t param2 = 0) = 0;
    virtual void PostNotify(int code, std::int64_t param1 = 0, std::int64_t param2 = 0) = 0;

    // The wait cursor, nested: the arrow comes back when every Begin has its End. An End
    // with reset ends every section at once. Prefer BusySection below.
    virtual void BeginBusy() = 0;
    virtual void EndBusy(bool reset = false) = 0;

    // The job indicator of the status panel (a worker's "job.status"): shown after
    // delaySeconds, removed after durationSeconds (0: stays until replaced; an empty text
    // clears it).
    virtual void SetJobStatus(const std::string& text, int delaySeconds = 0, int durationSeconds = 0) = 0;
    // A status message in the first slot of the status panel for the given seconds, also
    // written to the log when log is set.
    virtual void ShowStatusMessage(const std::string& text, int seconds, bool log) = 0;

    // Around every modal dialog: the main window is disabled and the message pool is quiet.
    virtual void BeginModal() = 0;
    virtual void EndModal() = 0;
    // How modal dialogs run (tests answer them without a person).
    virtual IDialogRunner& DialogRunner() = 0;
    // A message box from a request ("text", "buttons", "buttons.hints", "title", "icon";
    // ui/dialogs/MessageSettings.h): the pressed button's value, the first button's for
    // Escape, -1 when the text is empty.
    virtual int ShowMessage(QWidget* owner, const DProps& request) = 0;
    // Replace (1), append (2) or cancel (0) for an existing export file ("file", "append").
    virtual int FileExistsPrompt(QWidget* owner, const DProps& request) = 0;

    // Opening files and folders, and the trash.
    virtual IDesktopShell& Shell() = 0;

    // The file selected in the main window's file list (its full path; empty for none),
    // which the details area's preview shows. Selecting sends notification 25 (FileSelected)
    // through the application to every view.
    virtual void SelectFile(const std::string& path) = 0;
    virtual std::string SelectedFile() const = 0;

    // Paths dropped on a view: the application starts a report for the first folder when it
    // may (no build running, no modal dialog).
    virtual void DropPaths(const std::vector<std::string>& paths) = 0;

    // The name of a folder's own files in the views ("** files **").
    virtual std::string StaticFilesText() const = 0;
    // The application's data folder (history, settings, help pages), without a trailing "/".
    virtual std::string DataFolder() const = 0;
};

// A wait-cursor section for the life of the object: every path out of a scope ends it.
class BusySection {
public:
    explicit BusySection(IViewHost& host) : host_(host) { host_.BeginBusy(); }
    ~BusySection() { host_.EndBusy(); }
    BusySection(const BusySection&) = delete;
    BusySection& operator=(const BusySection&) = delete;

private:
    IViewHost& host_;
};

// A modal section around a dialog: BeginModal now, EndModal on every path out.
class ModalSection {
public:
    explicit ModalSection(IViewHost& host) : host_(host) { host_.BeginModal(); }
    ~ModalSection() { host_.EndModal(); }
    ModalSection(const ModalSection&) = delete;
    ModalSection& operator=(const ModalSection&) = delete;

private:
    IViewHost& host_;
};
