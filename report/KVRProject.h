#pragma once
// One report: the object the application makes for a folder, builds in the background,
// shows in the views, saves to the folder's history and rebuilds on request.
//
// Properties (Props(); GetValue/SetValue read and write them):
//   set by the application before Build
//     "path"    the report folder ("/" stays, other paths without a trailing "/")
//     "stats"   statistics level: 0 none, 1 basic, 2 extended
//     "prior"   processing mode (0 background, 1 and 2 full load)
//     "track"   1: watch the folder for changes once a build has completed
//     "range"   the number of files expected (the progress bar runs against it)
//     "marquee" "1" when nothing is expected
//     "temp"    non-zero: never saved to history automatically
//     "mask"    listing pattern of the top level ("*.*" when empty)
//   set by the report
//     "gui"     1 while the progress display is shown (ShowProgress)
//     "changed" 0 when a build starts, 1 once the tracker saw a change
//     "status"  "0" while building and after a stopped build, "1" after a completed one,
//               "-1" from a failed listing of the top level until the build ends
//     "time"    local start time of the build (100 ns units since 1601)
//     "guid"    eight hexadecimal digits naming the build within this run (ReportGuid.h)
//     "signature", "drive.type", "drive.desc", "drive.disk", "descriptor"  the folder's
//               identity (ReportIdentity.h)
//
// States: empty (made, Reset) -> building (Build) -> complete ("status" 1) or stopped
// ("status" 0) -> changed ("changed" 1, a complete report whose folder changed). Build on
// a finished report rebuilds it in place.
//
// Receivers (none owned; any may be null):
//   the application gets
//     "notify" (code, param1) handled at once on the calling thread:
//        9   on the report's thread: the scan has ended, finalising starts
//        14  on the tracker's thread, param1 = the guid's value: the folder changed;
//            followed by 7 (refresh)
//     "post.notify" (code, param1), to be handled later on the interface thread (or the
//        notify channel, when one is set):
//        30  param1 0: the report was reset (made and destroyed)
//        12  param1 1 completed, 0 stopped: the build is final
//        16  param1 = the guid's value: the automatic save to history succeeded
//        20  param1 0: the current folder changed
//        22, 23  from the file listing task (KVRFiles)
//     "job.status" with "text", "delay", "duration" (seconds) and, for the change message,
//        "log" = 1: a status line to show
//   the progress display gets "update" records from the report's thread and "show"/"hide"
//   from Build and ShowProgress (ProgressDisplay.h); it sends "break" back to the report.
// Ids travel in notifications instead of pointers because a report may be gone by the time
// a posted notification arrives: the application looks the report up by its guid.
//
// Threads: Build, Stop, Reset, ShowProgress and the selection run on the interface thread;
// Initialize, Process and Finalize on the report's thread.
//
// The tree and the build. A build writes a tree of its own that nothing else can reach;
// Root() answers null from the moment Build starts until the build's thread hands the
// finished tree over, at the end of Finalize's scan step (stopped builds hand over what
// they have too), and the tree never changes after that. So while a build runs the
// interface may read Props() (locked), Caption(), the Scanned...() counters and
// ReportLock()-guarded Root() (null), and nothing else of the report; once Root() answers
// a tree, any thread may read it (read only) until the next Build or Reset. Notification 12
// is posted after the hand-over. ReportLock() is held only for the hand-over and by Reset,
// never across a build. Debug builds check that a tree Root() answers is never one a build
// is writing.
//
// History policy: SetHistoryPolicy gives the history what to show and how to save
// automatically; a report whose owner never sets one follows the global settings
// ("history.display", "history.type", "history.level"), as it always did.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/Command.h"
#include "core/NotifyCodes.h"
#include "core/Lock.h"
#include "core/Thread.h"
#include "engine/IScanProgress.h"
#include "history/HistoryPolicy.h"
#include "model/DItem.h"

class KVRFiles;
class KVRFolderTrack;
class KVRHistory;
class KVRStats;
class ReportScan;

class KVRProject : public DPropsCommand, public DThread, public IScanProgress {
public:

    // historyRoot: the "HISTORY" folder of the application data folder; empty means
    // DefaultHistoryRoot(). Posts notification 30.
    explicit KVRProject(DPropsCommand* application = nullptr, std::string historyRoot = {});
    // Stops the build and the tracker, resets (notification 30) and frees everything.
    ~KVRProject() override;

    // --- Receivers ---

    // Null detaches the report: nothing reaches the application until it is set again.
    void SetApplication(DPropsCommand* application) { application_.store(application); }
    DPropsCommand* Application() const { return application_.load(); }
    void SetProgressDisplay(DPropsCommand* display) { display_.store(display); }
    DPropsCommand* ProgressDisplay() const { return display_.load(); }
    // Posted notifications go to the channel instead of the application's "post.notify".
    void SetNotifyChannel(INotifyChannel* channel) { channel_.store(channel); }

    // --- Life ---

    // Starts a new build of "path"; without noWait waits until it has ended. False, with
    // the report left as it was, when "path" is not an existing folder. A "path" that is a
    // symbolic link to a folder is replaced by the folder it leads to (the report then
    // names that folder; "path.given" keeps what was asked for).
    bool Build(bool noWait);
    // Breaks a running build and waits until it has ended.
    void Stop();
    // Stop, stop tracking, then forget the properties, the tree, the statistics and the
    // selection; posts notification 30.
    void Reset();
    // Shows or hides the progress display; unless keep is set "gui" follows. True when it
    // was shown.
    bool ShowProgress(bool show, bool keep);

    // --- Selection (the folder the views show) ---

    // With notify, posts notification 20 when the folder changed.
    void SelectFolder(const std::string& path, bool notify);
    void SelectItem(DItem* item, bool notify);
    DItem* CurrentItem() const { return currentItem_; }
    const std::string& CurrentFolder() const { return currentFolder_; }

    // --- Commands ---

    // "break": the progress display's Break button. "track.event": the tracker's report of
    // a change. Both answer 0.
    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    std::string GetValue(std::string_view name, std::string def) override;
    DPropsCommand& SetValue(std::string_view name, std::string value) override;

    // --- The report ---

    DProps& Props() { return props_; }
    // The options remembered for the folder (the application's per-folder table).
    DProps& FolderOptions() { return folderOptions_; }
    // The finished tree (root "/."): null before the first build, while a build runs and
    // after Reset (see the header comment).
    DItem* Root() const;
    KVRStats& Statistics() { return *stats_; }
    KVRHistory& History() { return *history_; }
    KVRFiles& FileListing() { return *files_; }
    KVRFolderTrack& Tracker() { return *tracker_; }
    // "<folder> @ <build time>", set when a build ends.
    std::string Caption() const;
    // The folder's signature (computed on first use).
    std::string Signature();
    // What the history shows and saves; applies from the next Build on.
    void SetHistoryPolicy(const HistoryPolicy& policy);
    // The policy given, or the one the global settings describe.
    HistoryPolicy EffectiveHistoryPolicy() const;
    // What the scan has counted so far (the totals once it has ended).
    std::int64_t ScannedFolders() const { return counters_.Folders(); }
    std::int64_t ScannedFiles() const { return counters_.Files(); }
    std::int64_t ScannedBytes() const { return counters_.Bytes(); }
    DLock& ReportLock() { return reportLock_; }

    // $XDG_DATA_HOME/Marlith/Folvane/HISTORY (XDG_DATA_HOME defaults to ~/.local/share);
    // empty when neither that nor a home folder is known.
    static std::string DefaultHistoryRoot();

    // --- The build (scan tasks and the report's thread) ---

    // Called by every scan task once per folder listed.
    void AddProgress(std::int64_t folders, std::int64_t files, std::int64_t bytes) override;
    // Also breaks the scan tasks.
    void Break() override;
    bool Initialize() override;
    bool Process() override;
    void Finalize() override;

private:
    class ReportChannel;

    void PostNotify(int code, std::int64_t param1);
    void SendJobStatus(const std::string& text, int durationSeconds, bool log = false);
    void UpdateDisplay(DProps& record);
    void ReportProgress();
    void SaveToHistory();
    void StartTracking();
    void OnTrackEvent();
    // A fresh file listing task that posts through this report.
    void MakeFileListing();
    // Publishes the tree the build wrote (Root() answers it from now on).
    void HandOverTree();

    DProps props_;
    DProps folderOptions_;
    std::unique_ptr<DItem> root_;      // the finished tree (guarded by reportLock_)
    std::unique_ptr<DItem> building_;  // the tree a build writes (its thread's alone)
    std::atomic<bool> buildWrites_{false};
    std::optional<HistoryPolicy> historyPolicy_;
    mutable std::mutex policyMutex_;
    std::unique_ptr<KVRStats> stats_;
    std::unique_ptr<ReportChannel> reportChannel_;
    std::unique_ptr<KVRFiles> files_;
    std::unique_ptr<KVRHistory> history_;
    std::unique_ptr<KVRFolderTrack> tracker_;
    std::mutex scanMutex_;  // guards scan_ against a break from another thread
    std::unique_ptr<ReportScan> scan_;
    ScanCounters counters_;
    mutable DLock reportLock_;
    mutable std::mutex captionMutex_;
    std::string caption_;
    DItem* currentItem_ = nullptr;
    std::string currentFolder_;
    std::atomic<DPropsCommand*> application_;
    std::atomic<DPropsCommand*> display_{nullptr};
    std::atomic<INotifyChannel*> channel_{nullptr};
};
