/*
 * Builds and maintains the item tree of the history folders. DescribeHistoryFolder rebuilds one
 * folder item from the container files on disk and the options table. ListAllHistories does this
 * for every descriptor-named folder under the root, and SumFolders totals the results on the root.
 * DeleteHistoryFiles removes files, then describes and totals again. Items can vanish in any of
 * these steps when their folder is an orphan or empty, so no item pointer stays valid across them;
 * CleanTemporarySnapshotFiles works on the disk only.
 */
#include "HistoryFolders.h"

#include <algorithm>
#include <ctime>

#include "history/HistoryFiles.h"
#include "history/SnapshotName.h"

namespace {

// One hour in seconds; unfinished writes older than this count as abandoned.
constexpr std::int64_t kUnfinishedWriteAgeSeconds = 3600;

const DProps* FindOptions(std::string_view descriptor, const FolderOptions& options) {
    if (!options.table || !IsHistoryDescriptor(descriptor)) return nullptr;
    // The descriptor has passed IsHistoryDescriptor, so stoul reads all eight hexadecimal digits:
    // "0000001F" gives key 31.
    const auto key = static_cast<std::uint32_t>(std::stoul(std::string(descriptor), nullptr, 16));
    const auto it = options.table->find(key);
    return it == options.table->end() ? nullptr : &it->second;
}

void SumFolders(DItem& root) {
    std::int64_t size = 0, numb = 0;
    std::int32_t folders = 0;
    for (const DItem* folder = root.FirstChild(); folder; folder = folder->Next()) {
        // Only direct children are summed; each child's totals come from DescribeHistoryFolder.
        size += folder->props.GetInt64("size");
        numb += folder->props.GetInt64("numb");
        ++folders;
    }
    root.props.PutInt64("size", size);
    root.props.PutInt64("numb", numb);
    root.props.PutLong("folders", folders);
}

// Deletes a described folder that holds no snapshot any more; answers whether it did.
bool DropWhenEmpty(DItem* folderItem) {
    // A null item, or a folder that still holds a snapshot, is left alone.
    if (!folderItem || folderItem->props.GetInt64("numb") != 0) return false;
    RemoveTree(folderItem->props.GetString("path"));
    DItem::Delete(folderItem);
    return true;
}

}  // namespace

bool IsHistoryDescriptor(std::string_view name) {
    return name.size() == 8 &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

DItem* DescribeHistoryFolder(DItem* folderItem, const std::string& historyFolder, const FolderOptions& options) {
    if (!folderItem) return nullptr;
    while (DItem* child = folderItem->FirstChild()) DItem::Delete(child);

    const std::string_view descriptor = FileNameOf(historyFolder);
    const DProps* known = FindOptions(descriptor, options);
    // Only a well-formed descriptor missing from a loaded table is an orphan; without a loaded
    // table the folder stays and its table fields stay empty.
    if (!known && options.loaded && IsHistoryDescriptor(descriptor)) {
        RemoveTree(historyFolder);
        DItem::Delete(folderItem);
        return nullptr;
    }

    std::int64_t size = 0, numb = 0, temporaries = 0;
    // Only files ending in the container suffix are counted, so extracted data files and
    // unfinished writes change neither size nor numb.
    for (const std::string& name : ListFiles(historyFolder, kContainerSuffix)) {
        DItem* child = DItem::Create(folderItem, name);
        // A child that cannot be created is skipped and counted nowhere.
        if (!child) continue;
        DescribeSnapshotFile(JoinPath(historyFolder, name), child->props);
        size += child->props.GetInt64("file.size");
        ++numb;
        if (child->props.GetInt("type") == kSnapshotTemporary) ++temporaries;
    }
    DProps& props = folderItem->props;
    props.Put("path", historyFolder);
    props.PutInt64("size", size);
    props.PutInt64("numb", numb);
    props.PutInt64("auto", temporaries);
    // Without a table entry these fields are written as empty strings or 0, not left out.
    props.Put("signature", known ? known->GetString("signature") : std::string());
    props.Put("name", known ? known->GetString("path") : std::string());
    props.PutLong("drive.type", known ? known->GetInt("drive.type") : 0);
    props.PutLong("drive.disk", known ? known->GetInt("drive.disk") : 0);
    return folderItem;
}

std::unique_ptr<DItem> ListAllHistories(const std::string& historyRoot, const FolderOptions& options) {
    auto root = std::make_unique<DItem>("history");
    root->props.Put("path", historyRoot);
    for (const std::string& name : ListFolders(historyRoot)) {
        if (!IsHistoryDescriptor(name)) continue;
        // DescribeHistoryFolder may delete the new item and answer null, which DropWhenEmpty
        // ignores.
        DItem* item = DescribeHistoryFolder(DItem::Create(root.get(), name), JoinPath(historyRoot, name), options);
        DropWhenEmpty(item);
    }
    // Totals are taken after dropped items are gone, so orphan and empty folders add nothing.
    SumFolders(*root);
    return root;
}

int DeleteHistoryFiles(DItem* folderItem, std::string_view command, const FolderOptions& options) {
    const bool all = command == "delete.all";
    if (!folderItem || (!all && command != "delete.auto")) return 0;
    int deleted = 0;
    for (DItem* child = folderItem->FirstChild(); child;) {
        // next is read first because Delete frees child; a file that cannot be removed keeps its
        // child.
        DItem* next = child->Next();
        if ((all || child->props.GetInt("type") == kSnapshotTemporary) &&
            RemoveFile(child->props.GetString("file.bin"))) {
            DItem::Delete(child);
            ++deleted;
        }
        child = next;
    }
    // When nothing was deleted, the items and totals stay as they were.
    if (deleted == 0) return 0;
    // The parent is read before the folder is described again, since that may delete folderItem.
    DItem* parent = folderItem->Parent();
    DropWhenEmpty(DescribeHistoryFolder(folderItem, folderItem->props.GetString("path"), options));
    if (parent) SumFolders(*parent);
    return deleted;
}

int CleanTemporarySnapshotFiles(const std::string& historyRoot) {
    return CleanTemporarySnapshotFiles(historyRoot, static_cast<std::int64_t>(std::time(nullptr)));
}

int CleanTemporarySnapshotFiles(const std::string& historyRoot, std::int64_t nowSeconds) {
    int removed = 0;
    for (const std::string& folderName : ListFolders(historyRoot)) {
        if (!IsHistoryDescriptor(folderName)) continue;
        const std::string folder = JoinPath(historyRoot, folderName);
        for (const std::string& name : ListFiles(folder, "")) {
            const std::string path = JoinPath(folder, name);
            // A data file counts as an extracted copy only when its name with the container suffix
            // appended is a regular file beside it; a name that is only the suffix never counts.
            const bool extractedCopy = name.size() > kDataFileSuffix.size() &&
                                       name.compare(name.size() - kDataFileSuffix.size(), kDataFileSuffix.size(),
                                                    kDataFileSuffix) == 0 &&
                                       IsRegularFile(path + std::string(kContainerSuffix));
            // A file whose time cannot be read has time 0, so once it matches the name checks it
            // always counts as older than an hour.
            const bool staleWrite = IsPendingFileName(name) && name.find(".dat") != std::string::npos &&
                                    nowSeconds - FileModifiedSeconds(path) > kUnfinishedWriteAgeSeconds;
            // removed also counts files that were already gone, since RemoveFile answers true for
            // them.
            if ((extractedCopy || staleWrite) && RemoveFile(path)) ++removed;
        }
    }
    return removed;
}
