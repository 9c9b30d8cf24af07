/*
 * Runs the top level of a report build. Start lists the report folder's subfolders and queues one
 * KVRFolder task per subfolder, plus a files-only task for the folder itself, in pool_. Finish
 * waits for them, moves their result items under the root and derives the root's totals. Start
 * must come before Finish on the same root; the destructor stops the pool and every task still
 * held, in case Finish never ran. ScanReportTree runs both steps in a row on the calling thread.
 */
#include "ReportScan.h"

#include "engine/DFSPosix.h"
#include "engine/FolderLister.h"
#include "engine/FolderTotals.h"
#include "model/ItemNames.h"
#include "stats/KVRStats.h"

ReportScan::ReportScan(IScanProgress* owner) : owner_(owner) {}

ReportScan::~ReportScan() {
    pool_.StopAndWait();
    for (auto& task : tasks_) task->StopAndWait();
}

bool ReportScan::Start(DItem& root, const ReportScanSettings& settings) {
    settings_ = settings;
    // An empty mask becomes "*.*", the value addTask treats as no filter, so no "mask" property is
    // written then.
    if (settings_.mask.empty()) settings_.mask = "*.*";
    // Tasks of an earlier Start are dropped before new ones are made.
    tasks_.clear();

    DFSPosix fileSystem;
    std::unique_ptr<DFindFile> finder = fileSystem.CreateFind();
    finder->Open(settings_.path, settings_.mask.c_str(), kFindFolders);
    std::vector<std::string> folders;
    for (const EntryRecord* entry = &finder->First(); entry->type != kEntryNone; entry = &finder->Next())
        folders.push_back(entry->name);
    if (!finder->Error().empty()) {
        // The root's error code is the number at the start of the finder's error text.
        MarkListingError(root, static_cast<int>(LeadingInt64(finder->Error())));
        return false;
    }

    auto addTask = [&](const std::string& path, bool filesOnly) {
        auto task = std::make_unique<KVRFolder>(owner_);
        task->Props().Put("path", path);
        task->Props().PutLong("stats", settings_.stats);
        task->Props().PutLong("prior", settings_.prior);
        if (filesOnly) task->Props().PutLong("files", 1);
        if (settings_.mask != "*.*") task->Props().Put("mask", settings_.mask);
        // A folder that vanished since the listing gets no task.
        if (task->Setup(&root, true, false)) tasks_.push_back(std::move(task));
    };
    for (const std::string& name : folders) addTask(JoinPath(settings_.path, name), false);
    // The files-only task for the report folder itself is added last, after every subfolder task.
    addTask(settings_.path, true);

    pool_.Configure(true, TopLevelPoolLimit());
    for (auto& task : tasks_) pool_.Add(task.get());
    return pool_.Start();
}

bool ReportScan::IsRunning() const { return pool_.IsRunning(); }

void ReportScan::Break() { pool_.Break(); }

void ReportScan::Finish(DItem& root, KVRStats* reportStats, bool stopped) {
    pool_.WaitUntilFinished();
    // A broken pool ends before the tasks it broke have finished their current folder.
    for (auto& task : tasks_) task->WaitUntilFinished();
    pool_.Cleanup();

    bool onlyFilesTask = true;
    HardLinkNotes linkNotes;
    for (auto& task : tasks_) {
        // onlyFilesTask stays true only when no subfolder task exists, which is the case the
        // pseudo item removal below depends on.
        if (!task->IsFilesOnly()) onlyFilesTask = false;
        std::unique_ptr<DItem> item = task->TakeResultItem();
        HardLinkNotes notes = task->TakeLinkNotes();
        if (!item) continue;
        // A files-only result without files is freed by its unique_ptr together with its hard link
        // notes. Every other result passes to the root through release, and the root then owns it.
        if (!task->IsFilesOnly() || item->Totals().Files() != 0) {
            item.release()->Link(&root, DItem::kAppendChild);
            linkNotes.Append(std::move(notes));
        }
    }
    // The root's record is the sum of its children's records, typed as a folder.
    EntryTotals record = SumChildren(root);
    record.type = kEntryFolder;
    root.SetTotals(record);

    if (!stopped) {
        if (reportStats && settings_.stats != 0) {
            for (auto& task : tasks_)
                if (task->Statistics()) reportStats->MergeDynamicCategories(*task->Statistics());
            reportStats->MergeSubfolders(&root, settings_.prior == 0);
        }
        // Names of one file counted twice: every total and counter counts it once.
        linkNotes.CorrectTotals();
    }
    DItem* first = root.FirstChild();
    if (onlyFilesTask && first && IsPseudoItem(*first)) DItem::Delete(first);
    tasks_.clear();
}

std::unique_ptr<DItem> ScanReportTree(const ReportScanSettings& requested, IScanProgress* owner,
                                      KVRStats* reportStats) {
    ReportScanSettings settings = requested;
    // A link to a folder is replaced by its target before the type check, so the root's "path"
    // names the target.
    settings.path = ResolveFolderLink(settings.path);
    DFSPosix fileSystem;
    if (fileSystem.PathType(settings.path) != 2) return nullptr;
    auto root = std::make_unique<DItem>("/.");
    root->SetTotals({});
    root->props.Put("path", settings.path);
    root->UseTreeNames();
    ReportScan scan(owner);
    scan.Start(*root, settings);
    scan.Finish(*root, reportStats, false);
    return root;
}
