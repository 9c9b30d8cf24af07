#include "DCSortKeys.h"

#include <algorithm>

namespace {

struct KeyedPosition {
    std::int64_t number;
    std::string text;
    std::uint32_t position;
};

int CompareNumbers(std::int64_t a, std::int64_t b, bool descending) {
    int result = a < b ? -1 : (a > b ? 1 : 0);
    return descending ? -result : result;
}

int CompareTexts(const std::string& a, const std::string& b, bool descending) {
    int result = a.compare(b);  // char_traits<char>::compare orders bytes as unsigned
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    return descending ? -result : result;
}

}  // namespace

bool OrderByKeys(const DCSortOrder& order, std::vector<DCSortKey>& keys, std::vector<std::uint32_t>& positions,
                 const std::function<bool()>& stop) {
    // The keys travel with their positions so the merge passes read memory in sequence.
    std::vector<KeyedPosition> entries;
    entries.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        entries.push_back({keys[i].number, std::move(keys[i].text), static_cast<std::uint32_t>(i)});

    unsigned tick = 0;
    auto less = [&](const KeyedPosition& a, const KeyedPosition& b) {
        if (stop && (++tick & 0xFFFF) == 0 && stop()) throw DCSortStopped{};
        int result;
        if (order.textFirst) {
            result = CompareTexts(a.text, b.text, order.textDescending);
            if (result == 0) result = CompareNumbers(a.number, b.number, order.numberDescending);
        } else {
            result = CompareNumbers(a.number, b.number, order.numberDescending);
            if (result == 0) result = CompareTexts(a.text, b.text, order.textDescending);
        }
        return result < 0;
    };
    try {
        std::stable_sort(entries.begin(), entries.end(), less);
    } catch (const DCSortStopped&) {
        return false;
    }
    positions.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) positions[i] = entries[i].position;
    return true;
}
