/*
 * Reads the flags of a result item and the status names of the current language, falling back to
 * the built-in names.
 */
#include "CompareResult.h"

#include "core/Language.h"

namespace {

constexpr const char* kDefaultStatusNames = "no changes,changed,subfolders changed,created,deleted";
constexpr std::size_t kStatusCount = 5;

// Empty parts are kept: "a,,b" gives three names and "" gives one empty name.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

int CompareFlagsOf(const DItem& item) { return item.props.GetInt("flags", 0); }

std::vector<std::string> CompareStatusNames() {
    // The names are indexed by CompareStatus, so their order in the language text must follow the
    // enum.
    std::vector<std::string> names = SplitAtCommas(LangText("dialog.compare", "status", kDefaultStatusNames));
    // A language file with too few names still gives every status a name.
    const std::vector<std::string> defaults = SplitAtCommas(kDefaultStatusNames);
    // Only missing tail entries are filled, e.g. three translated names get "created" and
    // "deleted" from the defaults; surplus names are kept.
    for (std::size_t i = names.size(); i < kStatusCount; ++i) names.push_back(defaults[i]);
    return names;
}
