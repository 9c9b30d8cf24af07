#pragma once
// Small integer ids for category keys ("md.lamo", "ext.txt", "ass.123456" ...).
//
// Folder counters are kept by id, not by key text, so that adding a file to a category never
// compares or copies strings. Ids are process-wide: the statistics objects of different scan
// tasks (and their copies) create the same dynamic categories independently, and the
// counters they leave in folder items must add up when folders are merged. The table only
// grows; an id stays valid, with the same key, for the life of the process.
#include <cstdint>
#include <optional>
#include <string_view>

using CategoryId = std::uint32_t;

class CategoryKeys {
public:
    // The id of key, created on first use. Thread-safe.
    static CategoryId Intern(std::string_view key);
    // The id of key when it was ever interned.
    static std::optional<CategoryId> Find(std::string_view key);
    // The key of an id; the text stays valid for the life of the process. Empty for an id
    // that was never handed out.
    static std::string_view KeyOf(CategoryId id);
};
