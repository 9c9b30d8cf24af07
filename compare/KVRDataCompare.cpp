/*
 * Compares a base tree with a compared tree, either two given trees or a snapshot's matching
 * folder against a report item, and keeps the result tree for views to read. CompareTrees does the
 * work under an operation lock, records the inputs and the base's root path in the properties, and
 * swaps the result in under a separate result lock; StartCompareTrees runs the same on the
 * object's thread with stored inputs. Static helpers read a result item's status, relative path
 * and the folder to open on disk. A "break" command cancels the comparison in progress.
 */
#include "KVRDataCompare.h"

#include <vector>

#include "compare/ChildIndex.h"
#include "compare/CompareResult.h"
#include "compare/TreeComparison.h"
#include "core/Log.h"
#include "engine/DFSPosix.h"
#include "history/KVRSnapshot.h"

namespace {

// The base root's path below its report folder; empty for a report's root ("/." or no name).
std::string RootPathOf(const DItem& baseRoot) {
    const std::string base = baseRoot.props.GetString("base");
    const std::string name = baseRoot.props.GetString("name");
    // e.g. base "a/b" and name "c" give "a/b/c"; a root named "/." with an empty base gives "".
    const std::string path = base.empty() ? name : base + "/" + name;
    return path == "/." ? std::string() : path;
}

// The folder of a snapshot's tree that stands for a report item: the same titles from the
// root down. Null when the snapshot has no such folder.
const DItem* SnapshotFolderFor(const DItem& snapshotRoot, const DItem& reportItem) {
    std::vector<const DItem*> chain;
    // Collects the report item and its ancestors, leaf first; the report root has no parent and is
    // not included.
    for (const DItem* item = &reportItem; item->Parent(); item = item->Parent()) chain.push_back(item);
    const DItem* folder = &snapshotRoot;
    // Walks down from the snapshot root matching one title per level with a fresh index; a miss
    // yields null and ends the walk.
    for (auto it = chain.rbegin(); it != chain.rend() && folder; ++it) folder = ChildIndex(folder).Find((*it)->name);
    return folder;
}

}  // namespace

KVRDataCompare::KVRDataCompare() { SetName("Compare"); }

KVRDataCompare::~KVRDataCompare() { StopAndWait(); }

const DItem* KVRDataCompare::CompareTrees(const DItem* baseRoot, const DItem* comparedRoot) {
    // Comparisons never overlap; Reset drops the previous result first, so ResultRoot reads null
    // while this one runs.
    DAutoLock operation(operationLock_);
    cancelRequested_.store(false);
    Reset();
    props_.PutPointer("item.base", baseRoot);
    props_.PutPointer("item.comp", comparedRoot);
    props_.Put("root", baseRoot ? RootPathOf(*baseRoot) : std::string());

    // The comparison polls the cancel flag; a cancel yields no result and no log line.
    TreeComparison comparison([this] { return CancelRequested(); });
    std::unique_ptr<DItem> result = comparison.Compare(baseRoot, comparedRoot);
    if (!result) {
        if (!CancelRequested()) AppLog().Message("Cannot process compare", "ERR >> ");
        return nullptr;
    }
    DAutoLock guard(resultLock_);
    result_ = std::move(result);
    return result_.get();
}

bool KVRDataCompare::StartCompareTrees(const DItem* baseRoot, const DItem* comparedRoot) {
    if (IsRunning()) return false;
    // The inputs are kept for Process, so both trees must stay alive until the thread has
    // finished.
    pendingBase_ = baseRoot;
    pendingCompared_ = comparedRoot;
    return Start();
}

bool KVRDataCompare::Process() {
    // The result is read afterwards through ResultRoot.
    CompareTrees(pendingBase_, pendingCompared_);
    return false;
}

const DItem* KVRDataCompare::CompareWithSnapshot(KVRSnapshot& snapshot, const DItem* reportItem) {
    const int found = snapshot.FindFolder(reportItem, nullptr);
    // A folder the snapshot does not know or holds no data for gives null without opening the
    // snapshot.
    if (found == KVRSnapshot::kFolderUnknown || found == KVRSnapshot::kFolderNoData) return nullptr;
    // The snapshot's tree is loaded on demand; if it cannot be opened the answer is null.
    if (!snapshot.IsTreeReady() && !snapshot.OpenSnapshot(false)) return nullptr;
    const DItem* tree = snapshot.Tree();
    const DItem* base = tree ? SnapshotFolderFor(*tree, *reportItem) : nullptr;
    if (!base) return nullptr;
    // The snapshot folder is the base and the report item the compared side, so differences read
    // as report minus snapshot.
    return CompareTrees(base, reportItem);
}

const DItem* KVRDataCompare::ResultRoot() const {
    DAutoLock guard(resultLock_);
    return result_.get();
}

void KVRDataCompare::Reset() {
    DAutoLock guard(resultLock_);
    result_.reset();
    props_.Clear();
}

int KVRDataCompare::StatusOf(const DItem* item) {
    const int flags = item ? CompareFlagsOf(*item) : 0;
    // The order sets precedence: created and deleted win over own changes, which win over changes
    // below; e.g. flags 0x41 (kFldSize and kBelowChanged) give kStatusChanged.
    if (flags & compare_flag::kCreated) return kStatusCreated;
    if (flags & compare_flag::kDeleted) return kStatusDeleted;
    if (flags & compare_flag::kOwnChanges) return kStatusChanged;
    if (flags & compare_flag::kBelowChanged) return kStatusSubfoldersChanged;
    return kStatusNoChanges;
}

std::string KVRDataCompare::RelativePath(const DItem* item, bool shortForm) {
    if (!item) return {};
    const std::string base = item->props.GetString("base");
    const std::string name = item->props.GetString("name");
    if (!shortForm) return base.empty() ? name : base + "/" + name;
    // Short form: the root and its children as "./name", deeper items as "./base/name"; e.g. base
    // "a" and name "b" give "./a/b", and "a/b" in long form.
    if (base.empty() || name == ".") return "./" + name;
    return "./" + base + "/" + name;
}

std::string KVRDataCompare::FolderToOpen(const DItem* item, bool comparedSide) {
    if (!item) return {};
    const std::string path = item->props.GetString(comparedSide ? "path.comp" : "path.base");
    if (path.empty()) return {};
    DFSPosix fileSystem;
    // Only a path that still names a folder is returned; otherwise the answer is empty.
    return fileSystem.PathType(path) == 2 ? path : std::string();
}

std::intptr_t KVRDataCompare::OnCommand(std::string_view command, DProps* props) {
    (void)props;
    if (command == cmd::kBreak) {
        cancelRequested_.store(true);
        Break();
        return 1;
    }
    return 0;
}

std::string KVRDataCompare::GetValue(std::string_view name, std::string def) {
    // An absent key gives def; a key stored with an empty value gives an empty string.
    return props_.Has(name) ? props_.GetString(name) : def;
}

DPropsCommand& KVRDataCompare::SetValue(std::string_view name, std::string value) {
    props_.Put(name, value);
    return *this;
}
