#pragma once
// How much memory the system can still give to programs without swapping.
#include <cstdint>
#include <optional>
#include <string_view>

// MemAvailable of /proc/meminfo in bytes; none when the file or the line is missing.
std::optional<std::uint64_t> AvailableMemoryBytes();

// The MemAvailable line of a /proc/meminfo text ("MemAvailable:   123456 kB") in bytes.
std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo);
