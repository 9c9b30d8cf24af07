/*
 * One snapshot of a folder tree, which its own thread saves, loads for comparison or reads for
 * viewing, according to the processingMode property set by StartSave, StartLoadForComparison or
 * OpenSnapshot. Process dispatches on that mode, and Finalize publishes the viewing result. A load
 * for comparison fills a node map under mapLock_, which FindFolder reads from other threads, and
 * each operation body holds operationLock_ while it runs. ready_ and the ready property track
 * whether the last save or load completed, while tree_ and treeReady_ hold a tree read for
 * viewing.
 */
#include "KVRSnapshot.h"

#include "core/LangFormat.h"
#include "core/Log.h"
#include "model/ItemNames.h"
#include "history/HistoryFiles.h"
#include "history/SnapshotContainer.h"
#include "history/SnapshotName.h"

namespace {

void LogError(std::string_view picture, std::initializer_list<LangArg> args) {
    AppLog().Message(FormatLang(picture, picture, args), "ERR >> ");
}

}  // namespace

KVRSnapshot::KVRSnapshot() {
    SetName("Snapshot");
    // ready starts at 0, so a new snapshot counts as unloaded until a save or load succeeds.
    props_.PutLong("ready", 0);
}

// Stops its thread so no run outlives the object.
KVRSnapshot::~KVRSnapshot() { StopAndWait(); }

void KVRSnapshot::Describe(const std::string& containerPath) {
    // Fills the properties from the container file and marks the snapshot unloaded, since a
    // description carries no node map.
    DescribeSnapshotFile(containerPath, props_);
    ready_.store(false);
}

void KVRSnapshot::SetReady(bool ready) {
    // Keeps the atomic flag that FindFolder reads and the ready property in step.
    ready_.store(ready);
    props_.PutLong("ready", ready ? 1 : 0);
}


// --- Saving ---

bool KVRSnapshot::SaveSnapshot(const std::string& dataFilePath, const SnapshotSource& report, int level, bool pack) {
    DAutoLock guard(operationLock_);
    // Made unready from the start, so any failure below leaves it unready.
    SetReady(false);
    if (!report.root || dataFilePath.empty()) {
        LogError("Cannot create snapshot file %s", {dataFilePath});
        return false;
    }
    level = ClampSaveLevel(level);
    const std::string containerPath = dataFilePath + std::string(kContainerSuffix);
    const FileTime reportTime = report.props ? report.props->GetInt64("time") : 0;

    ContainerWriter container;
    DataFileWriter dataFile;
    // With pack, the data goes into a container at the data path plus kContainerSuffix, with an
    // entry named after the data file. If that container cannot be created, a bare data file is
    // written instead.
    const bool packed = pack && container.Create(containerPath, std::string(FileNameOf(dataFilePath)), reportTime);
    if (!packed && !dataFile.Create(dataFilePath)) {
        LogError("Cannot create snapshot file %s", {dataFilePath});
        return false;
    }
    // Both writers are used through ByteSink, so SnapshotWriter fills either one the same way.
    ByteSink& sink = packed ? static_cast<ByteSink&>(container) : static_cast<ByteSink&>(dataFile);
    const std::string written = packed ? containerPath : dataFilePath;

    // The writer polls IsStopping, so StopAndWait cuts a long write short.
    SnapshotWriter writer(sink, [this] { return IsStopping(); });
    const SnapshotWriter::Outcome outcome = writer.Write(report, level);
    // A cancelled save would leave a snapshot that looks whole and is not: nothing is kept.
    if (outcome == SnapshotWriter::Outcome::Cancelled) return false;
    if (outcome != SnapshotWriter::Outcome::Written || !(packed ? container.Finish() : dataFile.Finish())) {
        LogError("Cannot create snapshot file %s", {written});
        return false;
    }

    // The data path and level are recorded even for a data file written in place of a container.
    props_.Put("file.dat", dataFilePath);
    props_.PutLong("level", level);
    if (pack && !packed) {
        // The data file stands at its path, but the history lists containers only.
        LogError("Cannot create snapshot file %s", {containerPath});
        return false;
    }
    // Describing the written container refreshes the file properties and resets ready_, which
    // SetReady then sets.
    if (packed) Describe(containerPath);
    SetReady(true);
    return true;
}

bool KVRSnapshot::StartSave(const SnapshotSource& report) {
    if (IsRunning()) return false;
    // The source is kept for the thread body, which reads the data path and level from the
    // properties the caller has set.
    saveSource_ = report;
    props_.PutLong("processingMode", kModeSave);
    return Start();
}

// --- Loading for comparison ---

bool KVRSnapshot::LoadForComparison(const std::string& containerPath) {
    DAutoLock guard(operationLock_);
    SetReady(false);
    {
        DAutoLock mapGuard(mapLock_);
        // Cleared under mapLock_ because FindFolder may read the map from another thread.
        nodes_.Clear();
    }
    std::string file;
    int error = 0;
    if (!ReadFileLimited(containerPath, kMaxSnapshotDataBytes, file, &error)) {
        LogError("Cannot open file %s; error = %ld", {containerPath, error});
        return false;
    }
    // A file that does not start like a ZIP archive is the data file itself.
    std::string entry;
    if (LooksLikeZip(file)) {
        const int result = ReadContainerEntry(file, kMaxSnapshotDataBytes, entry);
        // The archive bytes are released once the entry is extracted.
        std::string().swap(file);
        if (result != 0) {
            std::string dataPath = props_.GetString("file.dat");
            // When no file.dat is set, the message uses the container path without its suffix.
            if (dataPath.empty() && containerPath.size() > kContainerSuffix.size())
                dataPath = containerPath.substr(0, containerPath.size() - kContainerSuffix.size());
            LogError("Cannot create snapshot file %s (%s); error = %ld", {dataPath, containerPath, result});
            return false;
        }
    } else {
        entry.swap(file);
    }

    SnapshotReader reader(entry, [this] { return IsStopping(); });
    SnapshotHeader header;
    if (!reader.ReadHeader(header)) {
        LogError("Corrupted snapshot file %s", {containerPath});
        return false;
    }
    props_.Put("encoding", header.encoding);
    props_.Put("path", header.path);
    props_.Put("desc", header.desc);
    props_.PutInt64("time", header.time);

    SnapshotNodeMap nodes;
    const SnapshotReader::Outcome outcome = reader.ReadNodeMap(nodes);
    if (outcome == SnapshotReader::Outcome::Corrupted) LogError("Corrupted snapshot file %s", {containerPath});
    // A cancelled read fails without logging; only corruption is reported.
    if (outcome != SnapshotReader::Outcome::Complete) return false;
    // The sealed map is swapped in under mapLock_ together with its level, so readers see either
    // the old map or the whole new one.
    nodes.Seal();
    {
        DAutoLock mapGuard(mapLock_);
        nodes_.Swap(nodes);
        loadedLevel_ = header.level;
    }
    SetReady(true);
    return true;
}

bool KVRSnapshot::StartLoadForComparison() {
    if (IsRunning()) return false;
    props_.PutLong("processingMode", kModeCompare);
    return Start();
}

int KVRSnapshot::FindFolder(const DItem* item, SnapshotNodeValues* out) const {
    if (!item || !ready_.load()) return kFolderUnknown;
    DAutoLock guard(mapLock_);
    // A snapshot at a nonzero level keeps folders only down to that depth, so deeper items have no
    // data rather than being absent; level 1 and an item of depth 2 give kFolderNoData. Level 0 is
    // not limited here.
    if (loadedLevel_ != 0 && loadedLevel_ < item->Depth()) return kFolderNoData;
    const SnapshotNodeValues* found = nodes_.Find(SnapshotPathKey(*item));
    if (!found) return kFolderAbsent;
    if (out) *out = *found;
    return kFolderFound;
}

// --- Reading the tree for viewing ---

bool KVRSnapshot::ReadDataForViewing(std::string& data) {
    const std::string dataPath = props_.GetString("file.dat");
    const std::string containerPath = props_.GetString("file.bin");
    int error = 0;
    // A data file at its own path is read in preference to the container.
    if (!dataPath.empty() && IsRegularFile(dataPath)) {
        if (ReadFileLimited(dataPath, kMaxSnapshotDataBytes, data, &error)) return true;
        LogError("Cannot open snapshot file %s; error = %ld", {dataPath, error});
        return false;
    }
    std::string container;
    if (!containerPath.empty() && ReadFileLimited(containerPath, kMaxSnapshotDataBytes, container, &error)) {
        // A container that is not a ZIP archive holds the data itself.
        if (!LooksLikeZip(container)) {
            data.swap(container);
            return true;
        }
        if (ReadContainerEntry(container, kMaxSnapshotDataBytes, data) == 0) return true;
    }
    LogError("Corrupted snapshot file %s", {dataPath.empty() ? containerPath : dataPath});
    return false;
}

bool KVRSnapshot::OpenSnapshot(bool noWait) {
    if (IsRunning()) return false;
    // Drops any earlier tree along with its ready flags.
    ReleaseTree();
    std::string data;
    if (!ReadDataForViewing(data)) return false;
    SnapshotReader reader(data);
    SnapshotHeader header;
    // The header is checked on the calling thread, so a bad file fails before any thread starts,
    // and its path is published at once.
    if (!reader.ReadHeader(header)) {
        LogError("Corrupted snapshot file %s", {props_.GetString("file.dat")});
        return false;
    }
    props_.Put("path", header.path);
    // The data moves into viewData_ for the thread and is released again if the thread cannot
    // start.
    viewData_.swap(data);
    props_.PutLong("processingMode", kModeView);
    if (!Start()) {
        std::string().swap(viewData_);
        return false;
    }
    if (noWait) return true;
    WaitUntilFinished();
    // Once the thread has finished, Finalize has set treeReady_.
    return IsTreeReady();
}

bool KVRSnapshot::ReadTreeForViewing() {
    DAutoLock guard(operationLock_);
    SnapshotReader reader(viewData_, [this] { return IsStopping(); });
    SnapshotHeader header;
    if (!reader.ReadHeader(header)) return false;  // checked before the thread started
    const SnapshotReader::Outcome outcome = reader.ReadTree(header.path, header.level, PseudoItemName(), tree_);
    if (outcome == SnapshotReader::Outcome::Corrupted)
        LogError("Corrupted snapshot file %s", {props_.GetString("file.dat")});
    return outcome == SnapshotReader::Outcome::Complete;
}

void KVRSnapshot::ReleaseTree() {
    if (IsRunning()) StopAndWait();
    treeReady_.store(false);
    tree_.reset();
    props_.PutLong("tree.ready", 0);
}

// --- Thread body ---

bool KVRSnapshot::Process() {
    switch (props_.GetInt("processingMode")) {
        case kModeSave:
            lastRunSucceeded_ = SaveSnapshot(props_.GetString("file.dat"), saveSource_, props_.GetInt("level"), true);
            break;
        case kModeCompare:
            lastRunSucceeded_ = LoadForComparison(props_.GetString("file.bin"));
            break;
        case kModeView:
            lastRunSucceeded_ = ReadTreeForViewing();
            break;
        default:
            lastRunSucceeded_ = false;
            break;
    }
    // Each start runs one operation; returning false ends the run after one pass.
    return false;
}

void KVRSnapshot::Finalize() {
    DThread::Finalize();
    // Only a viewing run publishes a tree; saves and loads report through ready.
    if (props_.GetInt("processingMode") != kModeView) return;
    // A tree read only in part is of no use to anyone.
    if (!lastRunSucceeded_) tree_.reset();
    // The raw data is released once the tree has been read.
    std::string().swap(viewData_);
    props_.PutLong("tree.ready", lastRunSucceeded_ ? 1 : 0);
    treeReady_.store(lastRunSucceeded_);
}
