#pragma once
// The folder options table ("folders.options"): one record per scanned folder, keyed by the
// hash of its signature (the same value as the history folder's descriptor). A record holds
// "signature", "files", "size", "time", "path", the folder's "drive." entries and whatever
// else was stored for the folder before.
#include <cstdint>
#include <string_view>

#include "core/Props.h"

class KVRProject;

// The key of a folder's record.
std::uint32_t FolderKey(std::string_view signature);

// Copies the folder's record into target (cleared first); false when it has none.
bool LookupFolder(const PropsTable& table, std::string_view signature, DProps& target);

// A folder without a record gets a copy of record. Otherwise the stored record is cleared
// first when clear is set, and record's entries are copied into it, replacing entries of
// the same name.
void StoreFolder(PropsTable& table, std::string_view signature, const DProps& record, bool clear);

// The record of a completed build: "signature", "files", "size", "time", "path" and the
// report's "drive." entries, with the folder's remembered record copied over them, so the
// values a folder was first stored with stay, and only entries it lacks are added.
// withDrive is clear for a rebuild, which keeps the drive entries as they were.
DProps FolderRecordOf(KVRProject& report, bool withDrive);
