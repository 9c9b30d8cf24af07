#pragma once
// Shared helpers of the history tests: report trees built by hand the way the scanner
// shapes them, a text picture of a tree to compare whole trees, and the program log
// pointed at a temporary file.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/FileTime.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/NameHash.h"
#include "model/DItem.h"
#include "engine/FolderTotals.h"
#include "model/ItemNames.h"
#include "engine/TempTree.h"
#include "history/SnapshotWriter.h"

namespace histtest {

// The six values a folder record carries in a snapshot.
struct Values {
    std::uint64_t size = 0;
    std::int64_t files = 0;
    std::int64_t folders = 0;
    std::int64_t modified = 0;
    std::int64_t created = 0;
};

inline EntryRecord Record(const Values& v, std::uint32_t type) {
    EntryRecord record;
    record.type = type;
    record.size = v.size;
    record.sizeOnDisk = SizeOnDisk(v.size, 4096);
    record.modified = v.modified;
    record.created = v.created;
    record.SetFiles(v.files);
    record.SetFolders(v.folders);
    return record;
}

// A report as the report object holds it: a tree under "/." and its properties.
class HandReport {
public:
    explicit HandReport(const std::string& folder = "/data", FileTime time = 132'000'000'000'000'000) {
        root_ = std::make_unique<DItem>("/.");
        root_->props.Put("path", folder);
        root_->SetRecord(Record({}, kEntryFolder));
        props_.Put("path", folder);
        props_.Put("desc", "report");
        props_.PutInt64("time", time);
        props_.PutLong("status", 1);
        props_.Put("signature", folder);
        props_.Put("descriptor", SignatureDescriptor(folder));
    }

    DItem* Root() { return root_.get(); }
    DProps& Props() { return props_; }
    SnapshotSource Source() const { return {root_.get(), &props_}; }

    // A folder item below parent.
    DItem* Folder(DItem* parent, const std::string& name, const Values& v = {}) {
        DItem* item = DItem::Create(parent, name);
        item->SetRecord(Record(v, kEntryFolder));
        item->props.Put("path", JoinItemPath(parent->props.GetString("path"), name));
        return item;
    }
    // The pseudo item of a folder (its own files), as its first child.
    DItem* Files(DItem* folder, const Values& v) {
        DItem* item = DItem::Create(folder, PseudoItemName(), DItem::kAsChild);
        item->SetRecord(Record(v, kEntryFilesOf));
        item->props.Put("path", folder->props.GetString("path"));
        return item;
    }
    // Sets "name" and "base" of every item, as a finished build does.
    void Finish() { SetItemNames(*root_, props_.GetString("path")); }
    // The root's totals.
    void SetRootValues(const Values& v) { root_->SetRecord(Record(v, kEntryFolder)); }

private:
    static std::string JoinItemPath(const std::string& parent, const std::string& name) {
        return parent == "/" ? "/" + name : parent + "/" + name;
    }

    std::unique_ptr<DItem> root_;
    DProps props_;
};

// A tree that exercises every snapshot level: depths 0..3, pseudo items at every
// level, a folder without children, one with only subfolders.
//
//   /.                        root, own files (pseudo item last, as the scanner puts it)
//     x                       no children
//     y                       own files and two subfolders
//       ** files **
//       y1                    own files and one subfolder
//         ** files **
//         y1a
//       y2
//     z                       two subfolders, no own files
//       z1
//       z2
//         z2a
//     ** files **
inline void BuildSample(HandReport& report) {
    DItem* root = report.Root();
    report.SetRootValues({900, 40, 3, 5000, 0});
    report.Folder(root, "x", {10, 1, 0, 100, 7});
    DItem* y = report.Folder(root, "y", {500, 20, 2, 4000, 0});
    DItem* y1 = report.Folder(y, "y1", {300, 12, 1, 3000, 0});
    report.Files(y, {100, 5, 2, 3500, 0});
    report.Folder(y1, "y1a", {200, 10, 0, 2500, 0});
    report.Files(y1, {100, 2, 1, 3000, 0});
    report.Folder(y, "y2", {100, 3, 0, 2000, 0});
    DItem* z = report.Folder(root, "z", {300, 15, 2, 4500, 0});
    report.Folder(z, "z1", {100, 5, 0, 1000, 0});
    DItem* z2 = report.Folder(z, "z2", {200, 10, 1, 4500, 0});
    report.Folder(z2, "z2a", {200, 10, 0, 4500, 0});
    DItem* own = DItem::Create(root, PseudoItemName());
    own->SetRecord(Record({90, 4, 3, 4900, 0}, kEntryFilesOf));
    own->props.Put("path", root->props.GetString("path"));
    report.Finish();
}

// Everything a snapshot keeps of an item, one line per item in tree order.
inline void Describe(const DItem& item, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(item.Depth()) * 2, ' ') << '[' << item.name << ']';
    out << " path=" << item.props.GetString("path") << " base=" << item.props.GetString("base");
    if (!IsPseudoItem(item)) out << " name=" << item.props.GetString("name");
    if (item.props.Has("truncated")) out << " truncated=" << item.props.GetString("truncated");
    if (const EntryRecord* r = item.Record())
        out << " type=" << r->type << " size=" << r->size << " disk=" << r->sizeOnDisk << " mod=" << r->modified
            << " cre=" << r->created << " files=" << r->Files() << " folders=" << r->Folders();
    out << '\n';
    for (const DItem* child = item.FirstChild(); child; child = child->Next()) Describe(*child, out);
}

inline std::string Describe(const DItem* item) {
    if (!item) return "(none)";
    std::ostringstream out;
    Describe(*item, out);
    return out.str();
}

// Points the program log at a file of its own for the life of the object.
class CapturedLog {
public:
    explicit CapturedLog(const TempTree& tree) : path_(tree.Path("test.log")) { AppLog().Open(path_, true); }
    ~CapturedLog() { AppLog().Close(); }
    std::string Text() const {
        std::string text;
        ReadWholeFile(path_, text);
        return text;
    }

private:
    std::string path_;
};

}  // namespace histtest
