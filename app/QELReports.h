#pragma once
// The open reports of the program: the report list in the order the builds completed, the
// current one, the one being built, and the recent-folders list. It starts, rebuilds,
// compares and closes reports for the application's commands, and tells the window about
// every change through the application's notifications.
//
// A report enters the list only when its first build completed; while it builds it is the
// building report and shown nowhere. At most one build (new report or rebuild) runs at a
// time. Interface thread only.
#include <memory>
#include <string>
#include <vector>

#include "RecentList.h"

class DItem;
class KVRProject;
class QELApp;
class ReportProgressDisplay;

class QELReports {
public:
    explicit QELReports(QELApp& app);
    ~QELReports();
    QELReports(const QELReports&) = delete;
    QELReports& operator=(const QELReports&) = delete;

    // --- The list ---

    int Count() const { return static_cast<int>(reports_.size()); }
    // The report at index, or null.
    KVRProject* At(int index) const;
    // -1 when there is none.
    int CurrentIndex() const { return current_; }
    KVRProject* Current() const { return At(current_); }
    int IndexOf(const KVRProject* report) const;
    // The report whose "guid" is the text (case-sensitive), or null.
    KVRProject* FindByGuid(const std::string& guid) const;
    // A new report's build is running (and not finalised yet).
    KVRProject* Building() const;
    // A new report, a rebuild or a comparison scan is running: no other may start.
    bool IsBusy() const;

    RecentList& Recent() { return recent_; }
    const RecentList& Recent() const { return recent_; }

    // --- Commands ---

    // Starts a report for the folder; an empty folder asks for one. False when nothing was
    // started (a build runs, memory is short, no existing folder was given).
    bool NewReport(const std::string& folder);
    // The building report's end (notification 12): a completed build joins the list, a
    // stopped one is discarded.
    void ReportFinal(bool completed);
    // Rebuilds the current report while the person waits; the old report stays current and
    // unchanged unless the rebuild completes. False when nothing was replaced.
    bool RescanReport();
    // Closes the report at index (outside the list: the current one). False when there is
    // none or another operation holds the list.
    bool CloseReport(int index);
    bool SetCurrentReport(int index);
    // Makes the report with the guid current (a message pool notice's click).
    bool ActivateReport(const std::string& guid);
    // Scans the current report's folder (mode 1) or another folder (mode 2) and shows the
    // comparison. True when the scan was made.
    bool CompareReport(int mode);

    // The program became active (1) or inactive (0): the building report's progress display
    // is hidden, and shown again when its report still wants it ("gui" 1).
    void OnActivated(bool active);
    // Every open report re-reads its history (the options dialog deleted history files).
    void RefreshHistories();

    // The current report's folder filter (a statistics category) and files filter. The
    // report keeps them in its properties as "filter.folder" (the category's key, empty
    // for none) and "filter.files" (1 on).
    void SetFolderFilter(const DItem* category);
    void SetFilesFilter(bool on);
    static DItem* FolderFilterOf(KVRProject& report);
    static bool FilesFilterOf(KVRProject& report);

    // --- Shutdown ---

    // Stops a running build, rebuild or comparison scan and waits for it.
    void StopBuilding();
    // Closes every report (the views are told first).
    void CloseAll();

private:
    class Holder;

    // The one place the program makes the reports it builds: a report for the folder with
    // its progress display, its history in the application data folder, and the settings
    // of the kind of build.
    enum class Purpose { NewReport, Rebuild, Comparison };
    std::unique_ptr<Holder> MakeReport(const std::string& folder, Purpose purpose);

    // Waits, dispatching events, until the holder's build has ended.
    void WaitForBuild(Holder& holder);
    // A report leaves the program: it is detached at once and destroyed a moment later, when
    // no operation is half done (stopping a report's threads dispatches events).
    void Retire(std::unique_ptr<Holder> holder);
    void DestroyRetired();
    void StoreFolderRecord(KVRProject& report, bool firstBuild);
    void AddNotice(KVRProject& report);
    std::string Expanded(const char* key, const char* def, const std::string& folder) const;

    QELApp& app_;
    std::vector<std::unique_ptr<Holder>> reports_;
    int current_ = -1;
    std::unique_ptr<Holder> building_;
    // A rebuild or comparison scan in progress (owned by the running command).
    Holder* waiting_ = nullptr;
    RecentList recent_;
    std::vector<std::unique_ptr<Holder>> retired_;
};
