/*
 * Parses and writes the three settings texts the duplicates dialog keeps, and holds its
 * recent-folder list. Layout and placement are comma separated and the history is separated by
 * "|", all split by Fields. Fields that are not whole numbers are refused rather than guessed at,
 * and each Text writes the form its Parse reads.
 */
#include "views/dups/DupsDialogState.h"

#include <algorithm>

#include "core/Props.h"
#include "core/Settings.h"

namespace {

// Splits on every separator and keeps empty fields: "a,,b" gives three fields, and "" gives one
// empty field because the loop runs once more when start equals the size.
std::vector<std::string> Fields(std::string_view text, char separator, bool trim = true) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        const std::string_view field = text.substr(start, end - start);
        fields.emplace_back(trim ? TrimSettingText(field) : field);
        start = end + 1;
    }
    return fields;
}

// Takes one optional sign, then at least one digit: "+", "" and "1.5" are refused.
bool IsNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

DupsDialogLayout DupsDialogLayout::Parse(std::string_view text) {
    DupsDialogLayout layout;
    const std::vector<std::string> fields = Fields(text, ',');
    auto field = [&fields](std::size_t i) -> const std::string* {
        return i < fields.size() && IsNumber(fields[i]) ? &fields[i] : nullptr;
    };
    // Each field is read on its own: "x,1" keeps the default preview and still selects tab 1.
    if (const std::string* preview = field(0)) layout.previewVisible = LeadingInt64(*preview) != 0;
    // Any number but 1 gives 0, so "7" selects the groups tab.
    if (const std::string* tab = field(1)) layout.tab = LeadingInt64(*tab) == 1 ? 1 : 0;
    if (const std::string* options = field(2)) layout.optionsExpanded = LeadingInt64(*options) != 0;
    return layout;
}

std::string DupsDialogLayout::Text() const {
    return std::string(previewVisible ? "1" : "0") + "," + std::to_string(tab) + "," + (optionsExpanded ? "1" : "0");
}

std::optional<DupsWindowPlacement> DupsWindowPlacement::Parse(std::string_view text) {
    const std::vector<std::string> fields = Fields(text, ',');
    // Fields after the fifth are ignored.
    if (fields.size() < 5) return std::nullopt;
    for (std::size_t i = 0; i < 5; ++i)
        if (!IsNumber(fields[i])) return std::nullopt;
    DupsWindowPlacement placement;
    placement.left = static_cast<int>(LeadingInt64(fields[0]));
    placement.top = static_cast<int>(LeadingInt64(fields[1]));
    placement.right = static_cast<int>(LeadingInt64(fields[2]));
    placement.bottom = static_cast<int>(LeadingInt64(fields[3]));
    // The state is clamped into 0 to 2 rather than refused: 5 becomes 2.
    placement.state = std::clamp(static_cast<int>(LeadingInt64(fields[4])), 0, 2);
    // An empty or inverted rectangle, such as right equal to left, is refused.
    if (placement.right <= placement.left || placement.bottom <= placement.top) return std::nullopt;
    return placement;
}

std::string DupsWindowPlacement::Text() const {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom) + "," + std::to_string(state);
}

void DupsRecentList::Load(std::string_view text) {
    entries_.clear();
    open_.clear();
    // A folder name may begin or end with blanks: entries are kept as written.
    for (std::string& entry : Fields(text, '|', false)) {
        // Blank entries are dropped before the capacity check, so they do not count toward the 20.
        if (TrimSettingText(entry).empty()) continue;
        if (entries_.size() == kCapacity) break;
        entries_.push_back(std::move(entry));
    }
}

std::string DupsRecentList::Text() const { return JoinList(entries_, "|"); }

void DupsRecentList::Add(const std::string& folder) {
    if (folder.empty()) return;
    // Adding the entry that is already first does nothing. Otherwise an earlier occurrence is
    // removed and the folder is put first: [a,b,c] plus c gives [c,a,b].
    if (!entries_.empty() && entries_.front() == folder) return;
    std::erase(entries_, folder);
    entries_.insert(entries_.begin(), folder);
    // Only the oldest entry drops, and only when a new folder is added to a full list.
    if (entries_.size() > kCapacity) entries_.resize(kCapacity);
}

void DupsRecentList::MarkOpen(const std::string& folder, bool open) {
    // Folders that are not entries are ignored, so open_ only holds entries.
    if (std::find(entries_.begin(), entries_.end(), folder) == entries_.end()) return;
    if (open) {
        if (!IsOpen(folder)) open_.push_back(folder);
    } else {
        std::erase(open_, folder);
    }
}

bool DupsRecentList::IsOpen(const std::string& folder) const {
    return std::find(open_.begin(), open_.end(), folder) != open_.end();
}

std::vector<std::string> DupsRecentList::Available() const {
    std::vector<std::string> available;
    for (const std::string& entry : entries_)
        if (!IsOpen(entry)) available.push_back(entry);
    return available;
}
