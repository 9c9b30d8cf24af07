/*
 * Reads and writes per-folder records in a PropsTable keyed by FolderKey, the hash of the
 * signature. FolderRecordOf builds a record from a finished report, and StoreFolder merges such a
 * record into the table.
 */
#include "FolderRecords.h"

#include "core/NameHash.h"
#include "report/KVRProject.h"

std::uint32_t FolderKey(std::string_view signature) { return SignatureHash(signature); }

bool LookupFolder(const PropsTable& table, std::string_view signature, DProps& target) {
    target.Clear();
    // Two signatures with the same hash share one record, and the lookup cannot tell them apart.
    const auto found = table.find(FolderKey(signature));
    if (found == table.end()) return false;
    target.CopyFrom(&found->second);
    return true;
}

void StoreFolder(PropsTable& table, std::string_view signature, const DProps& record, bool clear) {
    const std::uint32_t key = FolderKey(signature);
    auto found = table.find(key);
    if (found == table.end()) {
        // operator[] creates the empty record that the copy then fills.
        table[key].CopyFrom(&record);
        return;
    }
    if (clear) found->second.Clear();
    found->second.CopyFrom(&record);
}

DProps FolderRecordOf(KVRProject& report, bool withDrive) {
    DProps& props = report.Props();
    DProps record;
    record.Put("signature", report.Signature());
    record.PutInt64("files", report.ScannedFiles());
    record.PutInt64("size", report.ScannedBytes());
    record.Put("time", props.GetString("time"));
    if (withDrive) {
        record.Put("path", props.GetString("path"));
        for (int i = 0; i < props.Count(); ++i) {
            const char* name = props.NameAt(i);
            if (!name || !NameHasPrefix(name, "drive.")) continue;
            record.Put(name, props.ValueAt(i) ? props.ValueAt(i) : "");
        }
    }
    // Copied last, so the options already stored for the folder overwrite fresh entries of the
    // same name.
    record.CopyFrom(&report.FolderOptions());
    return record;
}
