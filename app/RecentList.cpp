/*
 * Keeps the recent folder list and the set of open folders as two vectors of paths. entries_ holds
 * the ordered list, capped at kCapacity, and open_ holds only paths that were entries when marked.
 * Availability is worked out on demand by comparing the two. ToText and FromText turn the list
 * into one bar-separated string and back, and loading clears the marks.
 */
#include "RecentList.h"

#include <algorithm>

#include "core/Settings.h"

void RecentList::Add(const std::string& path) {
    if (path.empty()) return;
    // A path that is already first leaves the list as it is.
    if (!entries_.empty() && entries_.front() == path) return;
    // Example: with [a, b, c], adding c removes it and inserts it first, giving [c, a, b]; a new
    // path added to 20 entries pushes the oldest off the end.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > static_cast<size_t>(kCapacity)) entries_.resize(kCapacity);
}

bool RecentList::IsEntry(const std::string& path) const {
    return std::find(entries_.begin(), entries_.end(), path) != entries_.end();
}

void RecentList::MarkOpen(const std::string& path) {
    if (IsEntry(path) && std::find(open_.begin(), open_.end(), path) == open_.end()) open_.push_back(path);
}

void RecentList::Unmark(const std::string& path) {
    open_.erase(std::remove(open_.begin(), open_.end(), path), open_.end());
}

bool RecentList::IsAvailable(const std::string& path) const {
    // Any path not marked open counts as available, including one that is not in the list.
    return std::find(open_.begin(), open_.end(), path) == open_.end();
}

int RecentList::AvailableCount() const { return static_cast<int>(AvailableIndexes().size()); }

std::vector<int> RecentList::AvailableIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < Count(); ++i)
        if (IsAvailable(entries_[static_cast<size_t>(i)])) indexes.push_back(i);
    return indexes;
}

void RecentList::DropBlank() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::string& entry) { return TrimSettingText(entry).empty(); }),
                   entries_.end());
}

std::string RecentList::At(int index) const {
    return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)] : std::string();
}

std::string RecentList::ToText() const {
    std::string text;
    for (const std::string& entry : entries_) {
        if (!text.empty()) text += '|';
        text += entry;
    }
    return text;
}

void RecentList::FromText(std::string_view text) {
    entries_.clear();
    open_.clear();
    // An empty text gives an empty list rather than one empty entry.
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        // Example: "a||b" yields a, an empty entry and b, and DropBlank can remove the empty one
        // later; a text ending in a bar yields a trailing empty entry.
        entries_.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (entries_.size() > static_cast<size_t>(kCapacity)) entries_.resize(kCapacity);
}
