/*
 * Writes the scan result as one JSON object through a JsonWriter whose sink receives the text in
 * pieces. ScanJson gathers the pieces into one string, while WriteScanJson passes them to the
 * caller's sink, so a large tree can go out as it is written. WriteNode walks the tree
 * recursively, children largest first, and stops at result.depth.
 */
#include "Json.h"
#include "ScanFormats.h"

namespace {

void WriteNode(JsonWriter& json, const DItem& item, int level, const ScanResult& result) {
    const EntryTotals totals = item.Totals();
    const EntryTotals* record = item.HasRecord() ? &totals : nullptr;
    // The pseudo item for a folder's own files reports zero folders and is marked "pseudo".
    const bool ownFiles = IsOwnFilesItem(item);
    json.BeginObject();
    json.Key("name");
    json.String(ItemTitle(item, result));
    json.Key("path");
    json.String(ItemPath(item, result));
    json.Key("size");
    json.Number(record ? static_cast<std::int64_t>(record->size) : 0);
    json.Key("size_on_disk");
    json.Number(record ? record->sizeOnDisk : 0);
    json.Key("files");
    json.Number(record ? record->Files() : 0);
    json.Key("folders");
    json.Number(record && !ownFiles ? record->Folders() : 0);
    json.Key("modified");
    json.Time(record ? record->modified : 0);
    if (const std::string error = ItemError(item); !error.empty()) {
        json.Key("error");
        json.String(error);
    }
    if (ownFiles) {
        json.Key("pseudo");
        json.Bool(true);
    }
    // A node cut at the depth limit still has an empty "children" array; only "truncated" tells it
    // apart from a folder without subfolders.
    const bool cut = CutAtDepth(item, level, result);
    if (cut) {
        json.Key("truncated");
        json.Bool(true);
    }
    json.Key("children");
    json.BeginArray();
    if (!cut)
        for (const DItem* child : ChildrenBySize(item)) WriteNode(json, *child, level + 1, result);
    json.EndArray();
    json.EndObject();
}

}  // namespace

std::string ScanJson(const ScanResult& result) {
    std::string text;
    WriteScanJson(result, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

void WriteScanJson(const ScanResult& result, const std::function<void(std::string_view)>& sink) {
    JsonWriter json;
    json.SetSink(sink);
    json.BeginObject();
    json.Key("path");
    json.String(result.path);
    json.Key("time");
    json.Time(result.time);
    json.Key("status");
    json.String(result.status == 1 ? "complete" : "stopped");
    json.Key("root");
    WriteNode(json, *result.root, 0, result);
    // The "stats" key appears only when statistics were gathered, that is when --stats is not 0.
    if (result.hasStatistics) {
        json.Key("stats");
        json.BeginArray();
        for (const CategoryRow& row : result.categories) {
            json.BeginObject();
            json.Key("key");
            json.String(row.key);
            json.Key("title");
            json.String(row.title);
            json.Key("level");
            json.Number(row.level);
            json.Key("files");
            json.Number(row.files);
            json.Key("size");
            json.Number(row.size);
            json.Key("modified");
            json.Time(row.modified);
            json.EndObject();
        }
        json.EndArray();
    }
    json.EndObject();
    // Whatever Finish returns is handed to the sink as the last piece, so the caller's text ends
    // with it.
    sink(json.Finish());
}
