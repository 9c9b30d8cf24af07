#pragma once
// Resources compiled into the program, found by type and name (both without regard to case):
// FindResource("LOCALE", "LANG.EN_US").
#include <optional>
#include <string_view>

std::optional<std::string_view> FindResource(std::string_view type, std::string_view name);
