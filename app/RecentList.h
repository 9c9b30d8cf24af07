#pragma once
// The folders the user scanned, newest first, at most 20, and which of them are open as
// reports at the moment. Open folders are left out of the recent menus, so a person is never
// offered a folder whose report is already in the selector.
//
// Paths are compared byte for byte: folders whose names differ only in case are different
// folders here.
#include <string>
#include <string_view>
#include <vector>

class RecentList {
public:
    static constexpr int kCapacity = 20;

    // Puts the path first (moving it up when it is further down) and keeps at most 20
    // entries. An empty path changes nothing.
    void Add(const std::string& path);
    // Marks an entry as open, or no longer open. Paths that are not entries are ignored.
    void MarkOpen(const std::string& path);
    void Unmark(const std::string& path);
    void ClearMarks() { open_.clear(); }

    // Not open as a report.
    bool IsAvailable(const std::string& path) const;
    int AvailableCount() const;
    // Indexes of the available entries, in list order.
    std::vector<int> AvailableIndexes() const;
    // Drops entries that are blank after trimming.
    void DropBlank();

    const std::vector<std::string>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    // The entry at index, or empty.
    std::string At(int index) const;

    // The entries joined with "|" (the settings store entry "history"), and back. Loading
    // takes every piece in order, without checking whether the folders exist.
    std::string ToText() const;
    void FromText(std::string_view text);

private:
    bool IsEntry(const std::string& path) const;

    std::vector<std::string> entries_;
    std::vector<std::string> open_;
};
