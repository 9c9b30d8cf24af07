#include "DCSortKeys.h"

#include <algorithm>

namespace {

// A key as the sort moves it: small and flat. The first sixteen bytes of the text, read as
// two big-endian numbers, settle most text comparisons without reading the text itself.
struct KeyedPosition {
    std::int64_t number;
    std::uint64_t head;   // bytes 0..7
    std::uint64_t head2;  // bytes 8..15
    std::string_view text;
    std::uint32_t position;
};

// Bytes first..first+7 of text as a big-endian number; missing bytes count as 0.
std::uint64_t TextChunk(std::string_view text, size_t first) {
    std::uint64_t chunk = 0;
    for (size_t i = first; i < first + 8; ++i) {
        chunk <<= 8;
        if (i < text.size()) chunk |= static_cast<unsigned char>(text[i]);
    }
    return chunk;
}

int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareTexts(const KeyedPosition& a, const KeyedPosition& b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    if (a.head2 != b.head2) return a.head2 < b.head2 ? -1 : 1;
    // The first sixteen bytes are equal (a shorter text padded with zero bytes may still
    // differ from a longer one in length alone, which compare settles).
    const size_t skip = std::min<size_t>({16, a.text.size(), b.text.size()});
    const int result = a.text.substr(skip).compare(b.text.substr(skip));  // bytes as unsigned
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace

bool OrderByKeys(const DCSortOrder& order, const std::vector<DCSortKey>& keys, std::vector<std::uint32_t>& positions,
                 const std::function<bool()>& stop) {
    std::vector<KeyedPosition> entries;
    entries.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        entries.push_back({keys[i].number, TextChunk(keys[i].text, 0), TextChunk(keys[i].text, 8), keys[i].text,
                           static_cast<std::uint32_t>(i)});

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
