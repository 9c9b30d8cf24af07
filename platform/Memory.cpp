/*
 * Reads MemAvailable from /proc/meminfo and converts it to bytes. The parsing is a separate
 * function that works on any text, so it can be tried on samples without the real file.
 */
#include "Memory.h"

#include <string>

#include "core/FileUtil.h"

std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo) {
    constexpr std::string_view kKey = "MemAvailable:";
    size_t position = 0;
    while (position < meminfo.size()) {
        size_t end = meminfo.find('\n', position);
        if (end == std::string_view::npos) end = meminfo.size();
        std::string_view line = meminfo.substr(position, end - position);
        // Moves past the newline; when the final line has none, position ends beyond size and the
        // loop stops.
        position = end + 1;
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        std::uint64_t value = 0;
        size_t digits = 0;
        for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
            // Stops before value * 10 + 9 could exceed 64 bits.
            if (value > (UINT64_MAX - 9) / 10) return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(line[digits] - '0');
        }
        // A MemAvailable line without digits gives none at once; later lines are not searched.
        if (digits == 0) return std::nullopt;
        // The kernel always writes kB here; a line without a unit is taken as bytes.
        const std::string_view unit = line.substr(digits);
        // "MemAvailable: 2048 kB" gives 2048 * 1024 = 2097152 bytes.
        if (unit.find("kB") != std::string_view::npos) {
            if (value > UINT64_MAX / 1024) return std::nullopt;
            value *= 1024;
        }
        return value;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> AvailableMemoryBytes() {
    std::string text;
    if (!ReadWholeFile("/proc/meminfo", text)) return std::nullopt;
    return ParseMemAvailable(text);
}
