#include "DCSortKeys.h"

#include <algorithm>

namespace {

// A key as the sort moves it: small and flat. The first eight bytes of the text, read as a
// big-endian number, settle most text comparisons without reading the text itself.
struct KeyedPosition {
    std::int64_t number;
    std::uint64_t prefix;
    std::string_view text;
    std::uint32_t position;
};

std::uint64_t TextPrefix(std::string_view text) {
    std::uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
        prefix <<= 8;
        if (i < text.size()) prefix |= static_cast<unsigned char>(text[i]);
    }
    return prefix;
}

int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareTexts(const KeyedPosition& a, const KeyedPosition& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    const int result = a.text.compare(b.text);  // char_traits<char>::compare orders bytes as unsigned
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace

bool OrderByKeys(const DCSortOrder& order, const std::vector<DCSortKey>& keys, std::vector<std::uint32_t>& positions,
                 const std::function<bool()>& stop) {
    std::vector<KeyedPosition> entries;
    entries.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        entries.push_back({keys[i].number, TextPrefix(keys[i].text), keys[i].text, static_cast<std::uint32_t>(i)});

    const int numberSign = order.numberDescending ? -1 : 1;
    const int textSign = order.textDescending ? -1 : 1;
    unsigned tick = 0;
    // Equal keys fall back to their positions, so the order is total and comes out the same
    // as a stable sort's. Being a consistent order of plain values, it may go to std::sort.
    auto less = [&](const KeyedPosition& a, const KeyedPosition& b) {
        if (stop && (++tick & 0xFFFF) == 0 && stop()) throw DCSortStopped{};
        int result;
        if (order.textFirst) {
            result = textSign * CompareTexts(a, b);
            if (result == 0) result = numberSign * CompareNumbers(a.number, b.number);
        } else {
            result = numberSign * CompareNumbers(a.number, b.number);
            if (result == 0) result = textSign * CompareTexts(a, b);
        }
        return result != 0 ? result < 0 : a.position < b.position;
    };
    try {
        std::sort(entries.begin(), entries.end(), less);
    } catch (const DCSortStopped&) {
        return false;
    }
    positions.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) positions[i] = entries[i].position;
    return true;
}
