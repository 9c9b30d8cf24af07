/*
 * Runs the duplicate search, as a DThread job or on the caller's thread, with inputs and outputs
 * in the property list. RunSearch resets, reads the options, starts the progress lines, reads the
 * folders and sets up the filter. It then lists sizes, flags candidate folders, lists the keyed
 * files, sorts them and collapses hard links, optionally checks content, and builds the lists.
 * Finish runs on every path. The atomic stop flag, set by Break and handed to the folder walker
 * and the content checker, makes each stage return early. Results stay in results_ until the next
 * Reset.
 */
#include "dups/KVRDuplicates.h"

#include <algorithm>

#include "core/FileTime.h"
#include "core/Language.h"
#include "core/Log.h"
#include "dups/GroupingKey.h"
#include "dups/SearchFolders.h"
#include "dups/T4RECHashFiles.h"
#include "engine/DFSPosix.h"
#include "stats/KVRStats.h"

KVRDuplicates::KVRDuplicates() {
    SetName("dups search");
    State().Put("recursive", "1");
    // Reset also creates the search's own DFSPosix and hands it to root_, so the object is ready
    // before any search.
    Reset();
}

KVRDuplicates::~KVRDuplicates() { StopAndWait(); }

// --- Inputs and results ---

void KVRDuplicates::SetSearchFolders(const std::vector<std::string>& folders) {
    requested_ = folders;
    State().Put("path", JoinSearchPath(folders));
}

void KVRDuplicates::SetSystemFolders(const DProps& folders) {
    systemFolders_ = folders;
    systemFoldersSet_ = true;
}

const T4GROUP* KVRDuplicates::GroupAt(int index) const {
    if (index < 0 || index >= GroupCount()) return nullptr;
    return results_.groups[static_cast<std::size_t>(index)].get();
}

const T4GROUP* KVRDuplicates::FolderAt(int index) const {
    if (index < 0 || index >= FolderCount()) return nullptr;
    return results_.folders[static_cast<std::size_t>(index)].get();
}

bool KVRDuplicates::ComputeGroupChecksums(int index) {
    if (index < 0 || index >= GroupCount()) return false;
    T4GROUP& group = *results_.groups[static_cast<std::size_t>(index)];
    // The checker gets the pointer stored under "fs" (null when none was given), not the search's
    // own DFSPosix.
    T4RECHashFiles checker(LentFileSystem());
    checker.CheckRun(group.files, T4RECHashFiles::Mode::ReadToEnd);
    return true;
}

DupsCompletionReport KVRDuplicates::CompletionReport() const {
    // The folder list reported is searched_, the reduced list the last search walked, not the
    // folders as requested.
    return MakeCompletionReport(State().GetInt64("files.found"), State().GetInt64("files.processed"),
                                State().GetString("type"), searched_);
}

DFileSystem* KVRDuplicates::LentFileSystem() const { return static_cast<DFileSystem*>(State().GetPointer("fs")); }

// --- Running ---

std::intptr_t KVRDuplicates::OnCommand(std::string_view command, DProps* props) {
    // The "break" command goes to Break, which sets the stop flag and sends the cancel line, and
    // answers 1; every other command goes to the base.
    if (command == cmd::kBreak) {
        Break();
        return 1;
    }
    return DPropsCommandWithState::OnCommand(command, props);
}

// Clears a stop left by an earlier Break, so a new threaded search does not end at once.
void KVRDuplicates::OnStart() { stop_.store(false); }

bool KVRDuplicates::Process() {
    RunSearch();
    return false;
}

bool KVRDuplicates::Search() {
    stop_.store(false);
    return RunSearch();
}

void KVRDuplicates::Break() {
    // The flag is set before the cancel line is sent; once that line is out, later stage and count
    // lines are held back.
    stop_.store(true);
    DThread::Break();
    progress_.Cancelling();
}

void KVRDuplicates::Reset() {
    results_.Clear();
    root_.Clear();
    // root_ is cleared before fileSystem_ is replaced and handed to it again.
    fileSystem_ = std::make_unique<DFSPosix>();
    root_.SetFileSystem(fileSystem_.get());
    State().PutInt64("files.found", 0);
    State().PutInt64("files.processed", 0);
    State().PutInt64("time", 0);
}

bool KVRDuplicates::RunSearch() {
    // Reset at the start drops the previous lists, so pointers into them do not outlive the next
    // search.
    Reset();
    options_ = DupsOptions::FromSettings(GlobalSettings());
    State().Put("type", DupsTypeText(options_));
    progress_.Begin(static_cast<DPropsCommand*>(State().GetPointer("progress")));
    ReadInputs();
    if (SetUpFilter()) FindDuplicates();
    // Finish also runs after a failed filter set-up or a cancel, so "time" is written and the
    // display dropped on every path.
    Finish();
    return !Stopped();
}

void KVRDuplicates::FindDuplicates() {
    ListSizes();
    if (Stopped()) return;
    // MarkCandidateFolders empties the file list after flagging, and the second pass lists files
    // again only from flagged folders.
    const std::vector<std::uint64_t> sharedSizes = MarkCandidateFolders();
    if (sharedSizes.empty() || Stopped()) return;
    ListKeyedFiles(sharedSizes);
    XLFVEC candidates;
    for (T4REC& file : root_.Files()) candidates.push_back(&file);
    SortByKey(candidates, options_);
    // Hard links of one file are one file: deleting "a copy" would free nothing.
    candidates = CollapseNamesOfOneFile(candidates, options_);
    // Without the content criterion, the key-sorted candidates go straight to BuildLists.
    if (options_.content && !Stopped()) candidates = CheckContent(candidates);
    if (!Stopped()) BuildLists(candidates);
}

void KVRDuplicates::ReadInputs() {
    // The list given by name wins while "path" still says the same: names may hold "|".
    const std::string path = State().GetString("path");
    // SetSearchFolders({"a|b"}) writes "a|b" to "path"; while "path" still says that, the one
    // folder "a|b" is kept and not split into "a" and "b".
    const std::vector<std::string> requested = path == JoinSearchPath(requested_) ? requested_ : SplitSearchPath(path);
    // A folder walked twice would show every file in it as its own duplicate.
    searched_ = ReduceSearchFolders(requested);
    // Once SetSystemFolders has been called, its list is used for every later search; otherwise
    // the folders are collected again each time.
    if (!systemFoldersSet_) systemFolders_ = CollectSystemFoldersOfProcess();
}

bool KVRDuplicates::SetUpFilter() {
    filterStats_.reset();
    const auto* source = static_cast<const KVRStats*>(State().GetPointer("filter"));
    KVRDupsFolder::Settings settings;
    settings.options = options_;
    settings.stop = &stop_;
    settings.systemFolders = &systemFolders_;
    settings.onProgress = [this] { CountProgress(); };
    if (source) {
        // A copy of its own: the report's statistics may change while the search runs.
        filterStats_ = std::make_unique<KVRStats>();
        if (!filterStats_->CloneStatistics(source)) {
            AppLog().Message("Duplicate search: the statistics filter cannot be copied", "ERR >> ");
            // A failed copy skips FindDuplicates; Finish still runs and "files.found" stays 0.
            return false;
        }
        settings.filterStats = filterStats_.get();
        const std::string key = State().GetString("filter.id");
        settings.filterItem = filterStats_->FindCategory(key);
        // An empty key is not logged; a key naming no category leaves the filter item null.
        if (!key.empty() && !settings.filterItem)
            AppLog().Message("Duplicate search: no statistics category \"" + key + "\"; all files are searched", "WRN >> ");
    }
    root_.Configure(std::move(settings));
    return true;
}

void KVRDuplicates::CountProgress(bool force) { progress_.Count(root_.FilesSeen(), force); }

void KVRDuplicates::ListSizes() {
    progress_.Stage(DupsStage::Scanning);
    root_.ResetCounters();
    for (const std::string& folder : searched_) {
        if (Stopped()) break;
        root_.ListSizes(folder);
    }
}

std::vector<std::uint64_t> KVRDuplicates::MarkCandidateFolders() {
    std::vector<SizeMark>& sizes = root_.Sizes();
    // Counts every size mark of the first pass, before any is dropped.
    State().PutInt64("files.processed", static_cast<std::int64_t>(sizes.size()));
    std::sort(sizes.begin(), sizes.end(), [](const SizeMark& a, const SizeMark& b) { return a.size < b.size; });
    std::vector<std::uint64_t> shared;
    // After the sort, sizes 10, 10, 10, 20 flag the folders of all three 10s and push 10 once; 20
    // flags nothing, and shared stays ascending for the binary search later.
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        if (sizes[i].size != sizes[i - 1].size) continue;
        sizes[i - 1].folder->flags |= T4REC::kHoldsSizeTwin;
        sizes[i].folder->flags |= T4REC::kHoldsSizeTwin;
        if (shared.empty() || shared.back() != sizes[i].size) shared.push_back(sizes[i].size);
    }
    root_.ClearFiles();
    return shared;
}

void KVRDuplicates::ListKeyedFiles(const std::vector<std::uint64_t>& sharedSizes) {
    progress_.Stage(DupsStage::Analyzing);
    root_.ResetCounters();
    // Files whose size no other file had in the first pass cannot have an equal partner.
    auto sizeWanted = [&sharedSizes](std::uint64_t size) {
        return std::binary_search(sharedSizes.begin(), sharedSizes.end(), size);
    };
    for (T4REC& folder : root_.Folders()) {
        if (Stopped()) break;
        if (folder.flags & T4REC::kHoldsSizeTwin) root_.ListKeyedFiles(folder, sizeWanted);
    }
}

XLFVEC KVRDuplicates::CheckContent(const XLFVEC& sorted) {
    progress_.Stage(DupsStage::CheckingContent);
    std::vector<T4RECHashFiles::Run> runs;
    for (std::size_t begin = 0; begin < sorted.size();) {
        std::size_t end = begin + 1;
        while (end < sorted.size() && SameKeyAndCriteria(*sorted[end - 1], *sorted[end], options_)) ++end;
        if (end - begin >= 2) runs.emplace_back(sorted.data() + begin, end - begin);
        begin = end;
    }

    std::int64_t checked = 0;
    T4RECHashFiles checker(LentFileSystem());
    checker.SetStopFlag(&stop_);
    checker.SetProgressHook([this, &checked](std::int64_t count) {
        checked = count;
        progress_.Count(count);
    });
    checker.CheckRuns(runs, T4RECHashFiles::Mode::StopWhenUnique);
    // Forced past the 300 ms gate, so the display ends on the last count.
    progress_.Count(checked, true);

    XLFVEC complete;
    for (T4REC* record : sorted)
        if (record->content == ContentState::Complete) complete.push_back(record);
    SortByContent(complete, options_);
    return complete;
}

void KVRDuplicates::BuildLists(const XLFVEC& sorted) {
    progress_.Stage(DupsStage::BuildingLists);
    BuildDuplicateList(sorted, options_, results_);
    // With no duplicates, "files.found" stays 0 and no groups or folders are built.
    if (results_.duplicates.empty()) return;
    State().PutInt64("files.found", static_cast<std::int64_t>(results_.duplicates.size()));
    BuildGroups(options_, results_);
    BuildFolderList(results_);
}

void KVRDuplicates::Finish() {
    // The walked files go, but the duplicate list keeps its own copies.
    root_.ClearFiles();
    State().PutInt64("time", CurrentLocalFileTime());
    progress_.End();
}
