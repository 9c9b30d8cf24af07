#include "views/folders/NameOrder.h"

#include <cstring>
#include <unordered_map>

#include "ui/lists/DCSortKeys.h"

std::string LocaleCollationKey(std::string_view text) {
    const std::string source(text);  // strxfrm reads a zero-terminated text
    std::string key(source.size() * 3 + 8, '\0');
    std::size_t needed = std::strxfrm(key.data(), source.c_str(), key.size());
    if (needed >= key.size()) {
        key.assign(needed + 1, '\0');
        needed = std::strxfrm(key.data(), source.c_str(), key.size());
    }
    key.resize(needed);
    return key;
}

std::string NameSortKey(std::string_view name, const CollationKeyFn& collate) {
    std::string key = collate ? collate(name) : std::string();
    // A collation key holds no zero byte, so the name's bytes only ever decide between names
    // whose keys are equal, and a key that is a prefix of another still sorts first.
    key.push_back('\0');
    key.append(name);
    return key;
}

std::vector<std::uint32_t> NameRanks(const std::vector<std::string_view>& texts, const CollationKeyFn& collate,
                                     const std::atomic<bool>* stop) {
    // Folder trees repeat names and locations a lot: one key per distinct text.
    std::unordered_map<std::string_view, std::uint32_t> distinctIndex;
    distinctIndex.reserve(texts.size());
    std::vector<std::string_view> distinct;
    std::vector<std::uint32_t> textToDistinct(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto [it, added] = distinctIndex.try_emplace(texts[i], static_cast<std::uint32_t>(distinct.size()));
        if (added) distinct.push_back(texts[i]);
        textToDistinct[i] = it->second;
        if ((i & 0xFFF) == 0 && stop && stop->load()) return {};
    }

    std::vector<DCSortKey> keys(distinct.size());
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        keys[i].text = NameSortKey(distinct[i], collate);
        if ((i & 0x3FF) == 0 && stop && stop->load()) return {};
    }
    DCSortOrder order;
    order.textFirst = true;
    std::vector<std::uint32_t> positions;
    if (!OrderByKeys(order, keys, positions, [stop]() { return stop && stop->load(); })) return {};

    // Distinct texts have distinct keys (each key ends with its text), so the position in
    // key order is the rank.
    std::vector<std::uint32_t> distinctRank(distinct.size());
    for (std::size_t position = 0; position < positions.size(); ++position)
        distinctRank[positions[position]] = static_cast<std::uint32_t>(position);
    std::vector<std::uint32_t> ranks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) ranks[i] = distinctRank[textToDistinct[i]];
    return ranks;
}
