/*
 * Keeps the settings file as an ordered DProps of key-value entries behind one lock. OpenStore
 * clears the entries and refills them through ParseText, WriteSetting changes them and sets the
 * change mark, and FlushStore writes ToText back to the remembered path. Without force, a flush is
 * skipped while nothing has changed. ReadStoreIntoSettings and WriteSettingsToStore translate
 * between the store's comma-joined lists and separate global settings, using the position table
 * from IntegerListKeys.
 */
#include "SettingsStore.h"

#include <array>
#include <vector>

#include "FileUtil.h"
#include "Settings.h"

namespace {

// One store key and the settings its comma-separated fields fill, field i going to settings[i].
struct IntegerListKey {
    const char* key;
    std::vector<const char*> settings;  // global settings names, by position
};

const std::array<IntegerListKey, 5>& IntegerListKeys() {
    // The order of names here is the file format: inserting a name shifts every later field in
    // existing files.
    static const std::array<IntegerListKey, 5> keys = {{
        {store::kGuiSettings,
         {"preview.visible", "panel.right.tab", "stats.extended", "preview.hide.pdf", "preview.hide.htm",
          "diag.types", "diag.labels"}},
        {store::kHistorySettings, {"history.type", "history.level", "history.display"}},
        {store::kDupsOptions, {"dups.opt.size", "dups.opt.ext", "dups.opt.time", "dups.opt.name", "dups.opt.content"}},
        {store::kDupsExclude, {"dups.exc.empty", "dups.exc.system"}},
        {store::kExecOptions, {"exec.prior"}},
    }};
    return keys;
}

// "%ld," for each named setting.
std::string NumbersWithCommas(const DProps& settings, const std::vector<const char*>& names, size_t first) {
    std::string text;
    // Every number gets a trailing comma: values 5 and 7 from first 0 give "5,7,".
    for (size_t i = first; i < names.size(); ++i) {
        text += std::to_string(settings.GetInt(names[i]));
        text += ',';
    }
    return text;
}

}  // namespace

bool DSettingsStore::OpenStore(const std::string& path) {
    DAutoLock guard(lock_);
    path_ = path;
    lastError_.clear();
    changed_ = false;
    entries_.Clear();
    // A missing file is not an error: the store stays empty with the path kept, so a later
    // FlushStore creates the file.
    if (!FileExists(path)) return true;
    std::string text;
    if (!ReadWholeFile(path, text)) return false;
    ParseText(text);
    return true;
}

void DSettingsStore::ParseText(std::string_view text) {
    DAutoLock guard(lock_);
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = TrimSettingText(text.substr(position, end - position));
        // Steps past one line-end byte only; in "a=1\r\nb=2" the stretch between CR and LF trims
        // to empty and is skipped at the next check.
        position = end + 1;
        if (line.empty()) continue;
        if (line.front() == '#') {
            // A comment line is kept whole as its own key so that it is written back.
            entries_.Set(line, "");
            continue;
        }
        // Splits at the first '='; a line without one becomes a key with an empty value.
        const size_t equals = line.find('=');
        const std::string_view key = TrimSettingText(line.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : TrimSettingText(line.substr(equals + 1));
        if (!key.empty()) entries_.Set(key, value);
    }
}

std::string DSettingsStore::ToText() const {
    DAutoLock guard(lock_);
    // Holds the entries' own lock too, so Count and the indexed reads see one unchanging list.
    DAutoLock entriesGuard(entries_.LockObject());
    std::string text;
    for (int i = 0; i < entries_.Count(); ++i) {
        const std::string_view key = entries_.NameAt(i);
        const std::string_view value = entries_.ValueAt(i);
        text += key;
        // Keys are never empty here, since ParseText and WriteSetting store only non-empty ones;
        // parsed comment lines have empty values and come back exactly as read.
        if (key.front() == '#') {
            if (!value.empty()) {
                text += ' ';
                text += value;
            }
        } else {
            text += '=';
            text += value;
        }
        text += "\r\n";
    }
    return text;
}

std::string DSettingsStore::ReadSetting(std::string_view key, std::string_view def) const {
    return entries_.GetString(key, def);
}

void DSettingsStore::WriteSetting(std::string_view key, std::string_view value) {
    if (key.empty()) return;
    DAutoLock guard(lock_);
    const int index = entries_.Find(key);
    // An equal value leaves the change mark alone, so writing the same settings again does not
    // cause a save.
    if (index >= 0 && value == entries_.ValueAt(index)) return;
    entries_.Set(key, value);
    changed_ = true;
}

bool DSettingsStore::FlushStore(bool force) {
    DAutoLock guard(lock_);
    if (!changed_ && !force) return true;
    // An empty path fails and records the error message with nothing after "file ".
    if (!path_.empty() && WriteFileAtomically(path_, ToText())) {
        changed_ = false;
        lastError_.clear();
        return true;
    }
    lastError_ = "Cannot save settings to file " + path_;
    return false;
}

std::string DSettingsStore::LastError() const {
    DAutoLock guard(lock_);
    return lastError_;
}

std::string DSettingsStore::Path() const {
    DAutoLock guard(lock_);
    return path_;
}

bool DSettingsStore::Changed() const {
    DAutoLock guard(lock_);
    return changed_;
}

void DSettingsStore::Reset() {
    DAutoLock guard(lock_);
    entries_.Clear();
    path_.clear();
    lastError_.clear();
    changed_ = false;
}

DSettingsStore& AppSettingsStore() {
    static DSettingsStore store;
    return store;
}

void ReadStoreIntoSettings(const DSettingsStore& store, DProps& settings) {
    for (const IntegerListKey& entry : IntegerListKeys()) {
        const std::string text = store.ReadSetting(entry.key);
        if (text.empty()) continue;
        for (size_t i = 0; i < entry.settings.size(); ++i) {
            auto value = static_cast<std::int32_t>(LeadingInt64(GetField(text, static_cast<int>(i), ',')));
            // Only preview.visible is clamped: a stored 5 reads as 1.
            if (i == 0 && std::string_view(entry.key) == store::kGuiSettings) value = value != 0 ? 1 : 0;
            settings.PutLong(entry.settings[i], value);
        }
    }
}

void WriteSettingsToStore(const DProps& settings, DSettingsStore& store) {
    for (const IntegerListKey& entry : IntegerListKeys()) {
        std::string text;
        if (std::string_view(entry.key) == store::kGuiSettings) {
            text = settings.GetInt(entry.settings[0]) != 0 ? "1," : "0,";
            text += NumbersWithCommas(settings, entry.settings, 1);
        } else if (std::string_view(entry.key) == store::kHistorySettings) {
            // Written as stored, not as numbers.
            for (size_t i = 0; i < entry.settings.size(); ++i) {
                if (i > 0) text += ',';
                // Joined without a trailing comma, unlike the integer lists: "a,b,c" rather than
                // "a,b,c,".
                text += settings.GetString(entry.settings[i]);
            }
        } else {
            text = NumbersWithCommas(settings, entry.settings, 0);
        }
        // Goes through WriteSetting, so a list equal to the stored text does not mark the store
        // changed.
        store.WriteSetting(entry.key, text);
    }
}
