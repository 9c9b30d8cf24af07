#pragma once
// Version strings of Windows programs and libraries (.exe, .dll): the version resource of a
// PE file, its translation list and its string tables. Every offset is checked against the
// file and the resource directory is walked only along its three fixed levels.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Props.h"
#include "preview/readers/ByteSource.h"

// What a version resource holds, as far as the strings are concerned.
struct VersionInfo {
    // "\VarFileInfo\Translation": (language, code page) pairs in stored order.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
    // "\StringFileInfo\<key>": one table per key such as "040904b0", strings in stored order.
    struct StringTable {
        std::string key;
        std::vector<std::pair<std::string, std::string>> strings;
    };
    std::vector<StringTable> tables;

    // The value of "\StringFileInfo\<key>\<name>" (key and name without regard to case), or
    // null when there is none.
    const std::string* Find(std::string_view key, std::string_view name) const;
};

// The twelve names queried for every translation, in order.
const std::vector<std::string>& VersionStringNames();

// Finds the version resource of a PE file and copies its bytes; false when the source is not
// a PE file or has no version resource.
bool ExtractVersionResource(const ByteSource& file, std::vector<std::uint8_t>& resource);

// Parses a VS_VERSIONINFO block; false when it is not one.
bool ParseVersionInfo(std::span<const std::uint8_t> resource, VersionInfo& info);

// For every translation, each of the twelve names found with a non-empty value is Put under
// its name (so a later translation overwrites an earlier one). Answers the number of strings found.
int CollectVersionStrings(const VersionInfo& info, DProps& out);

// The three steps for a file on disk; 0 when anything is missing.
int ReadVersionStringsFromFile(const std::string& path, DProps& out);
