/*
 * Builds the dialog's rows from a list's records, formats their cells, and ranks them per column.
 * Each row holds a copied record and a pointer to its folder's full path, shared through
 * FolderPaths. For sorting, RowCollation makes the collation keys once per sort, SortedFileRows
 * orders the row positions with a stable sort, and FileRowSortKeys turns those positions into
 * ascending numeric keys for the list control.
 */
#include "views/files/FileRows.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

#include "core/Format.h"
#include "report/IKVRList.h"

namespace {

std::string WithNoBreakSpaces(std::string text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        // Each ASCII space becomes the UTF-8 no-break space, so an html cell does not wrap inside
        // a size or a time.
        if (c == ' ') out += "\xC2\xA0";
        else out += c;
    }
    return out;
}

// The collation keys of the texts the comparisons need, made once per sort.
class RowCollation {
public:
    // Name keys are stored by row position. Folder keys are made once per distinct folder pointer,
    // because rows of one folder share a pointer.
    explicit RowCollation(const std::vector<const FileRow*>& rows) : collator_(QLocale::system()) {
        names_.reserve(rows.size());
        for (const FileRow* row : rows) {
            names_.push_back(Key(row->Name()));
            if (row->folder && folders_.find(row->folder) == folders_.end())
                folders_.emplace(row->folder, Key(*row->folder));
        }
    }

    int Name(std::size_t a, std::size_t b) const { return names_[a].compare(names_[b]); }
    int Folder(const FileRow& a, const FileRow& b) const {
        // Rows that share a pointer share a folder. A row without a folder sorts before one with a
        // folder.
        if (a.folder == b.folder) return 0;
        if (!a.folder || !b.folder) return a.folder ? 1 : -1;
        return folders_.at(a.folder).compare(folders_.at(b.folder));
    }
    int Extension(const FileRow& a, const FileRow& b) const {
        // Extensions are not cached; they are compared directly on each call.
        return collator_.compare(QString::fromStdString(a.record.Extension()), QString::fromStdString(b.record.Extension()));
    }

private:
    QCollatorSortKey Key(const std::string& text) const {
        return collator_.sortKey(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

    QCollator collator_;
    std::vector<QCollatorSortKey> names_;
    std::unordered_map<const std::string*, QCollatorSortKey> folders_;
};

template <typename T>
int Compare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::string FileRow::Path() const {
    const std::string base = Folder();
    // With no folder, the path is the bare name. A folder that already ends in '/' is not given a
    // second one: "/" and "a.txt" give "/a.txt".
    if (base.empty()) return Name();
    return base.back() == '/' ? base + Name() : base + "/" + Name();
}

const std::string* FolderPaths::Of(const IKVRList& list, const DataFileRecord& record) {
    // The key packs the base index into the high 32 bits and the folder index into the low bits;
    // base 2 and folder 5 give (2<<32)|5.
    const std::uint64_t key = (static_cast<std::uint64_t>(record.baseIndex) << 32) | record.folderIndex;
    auto found = paths_.find(key);
    // The string is held through unique_ptr, so its address stays fixed while the map rehashes;
    // rows' folder pointers remain valid until Clear.
    if (found == paths_.end()) found = paths_.emplace(key, std::make_unique<std::string>(list.FullPathOf(record))).first;
    return found->second.get();
}

std::vector<std::unique_ptr<FileRow>> MakeFileRows(const IKVRList& list, FolderPaths& folders) {
    std::vector<std::unique_ptr<FileRow>> rows;
    // A negative count is treated as zero.
    const std::int64_t count = std::max<std::int64_t>(list.Count(), 0);
    rows.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const DataFileRecord* record = list.RecordAt(i);
        // Null records are skipped, so a row's position can differ from its record's index in the
        // list.
        if (!record) continue;
        auto row = std::make_unique<FileRow>();
        row->record = *record;
        row->folder = folders.Of(list, *record);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FileRowCell(const FileRow& row, FileListKind kind, int column, bool html) {
    switch (column) {
        case 0: return kind == FileListKind::ByPath ? row.Path() : row.Name();
        case 1: return kind == FileListKind::ByPath ? row.record.Extension() : row.Folder();
        case 2: {
            std::string size = FormatValue(valuekind::kSize, static_cast<std::int64_t>(row.record.size));
            return html ? WithNoBreakSpaces(std::move(size)) : size;
        }
        case 3: {
            std::string time = FormatValue(valuekind::kShortDateTime, row.record.modified);
            return html ? WithNoBreakSpaces(std::move(time)) : time;
        }
        default: return {};
    }
}

std::vector<std::size_t> SortedFileRows(const std::vector<const FileRow*>& rows, FileListKind kind, int column) {
    const RowCollation collation(rows);
    // The first column's order, descending; the others fall back on it for ties.
    auto firstColumn = [&](std::size_t a, std::size_t b) {
        if (kind == FileListKind::ByPath) {
            const int folder = collation.Folder(*rows[a], *rows[b]);
            if (folder != 0) return -folder;
        }
        return -collation.Name(a, b);
    };
    auto compare = [&](std::size_t a, std::size_t b) {
        const FileRow& left = *rows[a];
        const FileRow& right = *rows[b];
        int result = 0;
        switch (column) {
            case 1:
                // ByPath compares the extension in ascending order; ByName compares the folder,
                // negated so it is descending.
                result = kind == FileListKind::ByPath ? collation.Extension(left, right) : -collation.Folder(left, right);
                break;
            case 2: result = Compare(left.record.size, right.record.size); break;
            case 3: result = Compare(left.record.modified, right.record.modified); break;
            default: break;
        }
        // Ties fall back on column 0's order. Column 0 and any unknown column leave result at 0,
        // so they use that order alone.
        return result != 0 ? result : firstColumn(a, b);
    };
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // A stable sort keeps rows that compare equal on every key in list order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
    return order;
}

bool FileRowSortKeys::SortKeys(const DCSortRequest& request, const std::vector<void*>& rows, DCSortOrder& order,
                               std::vector<DCSortKey>& keys) {
    std::vector<const FileRow*> fileRows;
    fileRows.reserve(rows.size());
    for (void* row : rows) {
        const auto* fileRow = dynamic_cast<const FileRow*>(static_cast<DCItemData*>(row));
        // A single row that is not a FileRow fails the whole request.
        if (!fileRow) return false;
        fileRows.push_back(fileRow);
    }
    // A negative column is treated as column 0.
    const std::vector<std::size_t> sorted = SortedFileRows(fileRows, kind_, std::max(request.column, 0));
    // The rank of each row is its key: ascending keys give the order above.
    keys.assign(rows.size(), {});
    // Each row's key is its rank: sorted {2,0,1} gives row 2 key 0, row 0 key 1 and row 1 key 2.
    for (std::size_t rank = 0; rank < sorted.size(); ++rank) keys[sorted[rank]].number = static_cast<std::int64_t>(rank);
    order = DCSortOrder{};
    return true;
}
