/*
 * Gives each category key text a sequential id in one process-wide table and maps ids back to
 * text. Lookups share a reader lock, and Intern takes the writer lock only for a key not seen yet.
 */
#include "CategoryKeys.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace {

struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct KeyTable {
    std::shared_mutex mutex;
    // A deque never moves its elements, so the views handed out by KeyOf stay valid.
    std::deque<std::string> keys;
    // The map's keys are views into the deque's strings, and the transparent hash with
    // std::equal_to<> lets find take a string_view without building a std::string.
    std::unordered_map<std::string_view, CategoryId, TransparentHash, std::equal_to<>> ids;
};

KeyTable& Table() {
    static KeyTable* table = new KeyTable;  // never destroyed: ids outlive every user
    return *table;
}

}  // namespace

CategoryId CategoryKeys::Intern(std::string_view key) {
    KeyTable& table = Table();
    {
        std::shared_lock read(table.mutex);
        auto it = table.ids.find(key);
        if (it != table.ids.end()) return it->second;
    }
    // The key is looked up again under the write lock, since another thread may have interned it
    // between the two locks; skipping this would give one key two ids.
    std::unique_lock write(table.mutex);
    auto it = table.ids.find(key);
    if (it != table.ids.end()) return it->second;
    // Ids run 0, 1, 2 in interning order and equal the key's deque index, which is why KeyOf can
    // index directly.
    const auto id = static_cast<CategoryId>(table.keys.size());
    const std::string& stored = table.keys.emplace_back(key);
    table.ids.emplace(std::string_view(stored), id);
    return id;
}

std::optional<CategoryId> CategoryKeys::Find(std::string_view key) {
    KeyTable& table = Table();
    std::shared_lock read(table.mutex);
    auto it = table.ids.find(key);
    if (it == table.ids.end()) return std::nullopt;
    return it->second;
}

std::string_view CategoryKeys::KeyOf(CategoryId id) {
    KeyTable& table = Table();
    std::shared_lock read(table.mutex);
    // An id never handed out gives an empty view.
    if (id >= table.keys.size()) return {};
    return table.keys[id];
}
