#pragma once
// The desktop program's per-folder options table "folders.options" in the data folder:
// one record per scanned folder, keyed by the hash of its signature. The history keeps
// only the snapshots of folders this table knows, so a snapshot saved from the command
// line must leave its folder's record here too.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Props.h"

class FolderOptionsFile {
public:
    explicit FolderOptionsFile(std::string dataFolder);

    // Copies the folder's record into record; false when the table has none.
    bool Lookup(std::string_view signature, DProps& record) const;
    // Stores what a completed scan knows of its folder, as the program does: "signature",
    // "files", "size", "time", "path" and the "drive." entries; values the table already
    // holds for the folder stay. The table is read again and written under its lock
    // ("folders.options.lock"), so records other processes add at the same time are kept.
    // Empty when done, else the reason.
    std::string Remember(const DProps& reportProps, std::int64_t files, std::int64_t size) const;

    std::string Path() const;

private:
    std::string dataFolder_;
};
