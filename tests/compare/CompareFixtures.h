#pragma once
// Shared helpers of the comparison tests: report trees built from a short list of folders
// the way the scanner shapes them, and a one-line-per-item picture of a result tree.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compare/CompareResult.h"
#include "compare/KVRDataCompare.h"
#include "model/DItem.h"
#include "model/ItemNames.h"

namespace comparetest {

// One folder of a tree: its path below the report folder ("" for the report folder itself)
// and the files directly inside it.
struct FolderLayout {
    std::string path;
    std::uint64_t ownSize = 0;
    std::int64_t ownFiles = 0;
};
using TreeLayout = std::vector<FolderLayout>;

// The layout without the folder at path and everything below it.
inline TreeLayout Without(TreeLayout layout, const std::string& path) {
    std::erase_if(layout, [&](const FolderLayout& f) { return f.path == path || f.path.rfind(path + "/", 0) == 0; });
    return layout;
}

// The layout with folder's own files replaced, or with folder added at the end.
inline TreeLayout With(TreeLayout layout, const FolderLayout& folder) {
    for (FolderLayout& f : layout)
        if (f.path == folder.path) {
            f = folder;
            return layout;
        }
    layout.push_back(folder);
    return layout;
}

// A finished report tree of the folder rootPath: folders in layout order (parents before
// their children), records summed up, a pseudo item for every folder with both files and
// subfolders (first among its children, the report folder's last), "path", "name", "base".
inline std::unique_ptr<DItem> BuildTree(const TreeLayout& layout, const std::string& rootPath = "/data") {
    auto root = std::make_unique<DItem>("/.");
    root->props.Put("path", rootPath);
    root->props.Put("name", "");
    root->props.Put("base", "");
    std::map<std::string, DItem*> byPath{{"", root.get()}};
    std::map<DItem*, FolderLayout> own{{root.get(), {}}};
    std::vector<DItem*> created{root.get()};
    for (const FolderLayout& folder : layout) {
        if (folder.path.empty()) {
            own[root.get()] = folder;
            continue;
        }
        const std::size_t slash = folder.path.rfind('/');
        const std::string parentPath = slash == std::string::npos ? "" : folder.path.substr(0, slash);
        DItem* item = DItem::Create(byPath.at(parentPath), folder.path.substr(slash + 1));
        item->props.Put("path", rootPath + "/" + folder.path);
        item->props.Put("name", item->name);
        item->props.Put("base", parentPath);
        byPath[folder.path] = item;
        own[item] = folder;
        created.push_back(item);
    }
    // Children were made after their parents: summing in reverse order sees every child done.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        DItem* folder = *it;
        const FolderLayout& files = own[folder];
        EntryRecord record;
        record.type = kEntryFolder;
        record.size = files.ownSize;
        record.SetFiles(files.ownFiles);
        std::int64_t subfolders = 0;
        for (const DItem* child = folder->FirstChild(); child; child = child->Next()) {
            record.size += child->Record()->size;
            record.SetFiles(record.Files() + child->Record()->Files());
            ++subfolders;
        }
        record.SetFolders(subfolders);
        record.sizeOnDisk = SizeOnDisk(record.size, 4096);
        if (subfolders > 0 && files.ownFiles > 0) {
            const bool isRoot = folder == root.get();
            DItem* pseudo = DItem::Create(folder, PseudoItemName(), isRoot ? DItem::kAppendChild : DItem::kAsChild);
            EntryRecord pseudoRecord;
            pseudoRecord.type = kEntryFilesOf;
            pseudoRecord.size = files.ownSize;
            pseudoRecord.sizeOnDisk = SizeOnDisk(files.ownSize, 4096);
            pseudoRecord.SetFiles(files.ownFiles);
            pseudoRecord.SetFolders(subfolders);
            pseudo->SetRecord(pseudoRecord);
            pseudo->props.Put("path", folder->props.GetString("path"));
        }
        folder->SetRecord(record);
    }
    return root;
}

// The descendant of item at a path of titles ("a/b"); null when there is none.
inline const DItem* Find(const DItem* item, const std::string& path) {
    std::size_t start = 0;
    while (item && start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string title = path.substr(start, slash - start);
        const DItem* child = item->FirstChild();
        while (child && child->name != title) child = child->Next();
        item = child;
        start = slash + 1;
    }
    return item;
}

// One line per result item in tree order: its short relative path ("." for the root), its
// status name, "+below" when something below changed but the status says otherwise, then
// the differences present. Flag bits without their value, or values without their bit,
// show as "!bits".
inline std::string DescribeResult(const DItem* root) {
    if (!root) return "(none)\n";
    static const char* const kKeys[] = {"sumsize", "sumfile", "sumfold", "fldsize", "fldfile", "fldfold"};
    const std::vector<std::string> statusNames = CompareStatusNames();
    std::string text;
    std::vector<const DItem*> pending{root};
    while (!pending.empty()) {
        const DItem* item = pending.back();
        pending.pop_back();
        const int flags = CompareFlagsOf(*item);
        const int status = KVRDataCompare::StatusOf(item);
        text += item->Parent() ? KVRDataCompare::RelativePath(item, true) : ".";
        text += ' ' + statusNames[static_cast<std::size_t>(status)];
        if ((flags & compare_flag::kBelowChanged) && status != kStatusSubfoldersChanged) text += " +below";
        for (int i = 0; i < 6; ++i) {
            const bool bit = (flags & (compare_flag::kSumSize << i)) != 0;
            if (item->props.Has(kKeys[i])) text += std::string(" ") + kKeys[i] + '=' + item->props.GetString(kKeys[i]);
            if (bit != item->props.Has(kKeys[i])) text += " !bits";
        }
        text += '\n';
        std::vector<const DItem*> children;
        for (const DItem* child = item->FirstChild(); child; child = child->Next()) children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return text;
}

}  // namespace comparetest
