#pragma once
// The settings store, Folvane.properties: the user's lasting choices as flat "key=value"
// lines, most of them comma-separated integer lists read by position. The program reads it
// into the global settings at start and writes the global settings back at exit.
#include <string>
#include <string_view>

#include "Props.h"

// Keys of the store.
namespace store {
inline constexpr const char* kGuiSettings = "gui.settings";
inline constexpr const char* kHistorySettings = "history.settings";
inline constexpr const char* kDupsOptions = "dups.options";
inline constexpr const char* kDupsExclude = "dups.exclude";
inline constexpr const char* kExecOptions = "exec.options";
inline constexpr const char* kRecentFolders = "history";  // folders joined with "|"
}  // namespace store

// Locked: any thread may read or write settings.
class DSettingsStore {
public:
    // Loads the file when it exists (a missing file leaves the store empty) and remembers
    // the path for FlushStore. False only when the file exists but cannot be read.
    bool OpenStore(const std::string& path);
    std::string ReadSetting(std::string_view key, std::string_view def = {}) const;
    // Marks the store changed when the value differs from the stored one.
    void WriteSetting(std::string_view key, std::string_view value);
    // Writes the file (through a temporary file and a rename) when something changed or when
    // forced. On failure the last error becomes "Cannot save settings to file <path>", the
    // file on disk stays as it was and the store stays marked changed.
    bool FlushStore(bool force = false);

    std::string LastError() const;
    std::string Path() const;
    bool Changed() const;
    // Empties the store and forgets path, error and change mark.
    void Reset();

    // The file text: one "key=value" line per entry (CR LF); a key that begins with "#" is
    // written as the key, one blank and the value.
    std::string ToText() const;
    void ParseText(std::string_view text);

private:
    DProps entries_;
    std::string path_;
    std::string lastError_;
    bool changed_ = false;
    mutable DLock lock_;
};

// The process-wide store of the program.
DSettingsStore& AppSettingsStore();

// Reads the integer-list keys of the store into settings: each position is read as its
// leading decimal digits with an optional sign, a missing position reads 0, and
// "preview.visible" becomes 0 or 1. A key that is missing or empty leaves its settings alone.
void ReadStoreIntoSettings(const DSettingsStore& store, DProps& settings);
// Writes the integer-list keys from the settings, in the store's formats.
void WriteSettingsToStore(const DProps& settings, DSettingsStore& store);
