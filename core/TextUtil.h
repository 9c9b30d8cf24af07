#pragma once
// Small text helpers every layer shares: joining a folder and a name into a path, and
// trimming blanks.
#include <string>
#include <string_view>

// folder + "/" + name, without doubling a "/" the folder already ends with; just name when
// folder is empty (a relative name stays relative). "/" + "x" gives "/x".
std::string JoinPath(std::string_view folder, std::string_view name);

// The text without the bytes up to the blank (0 to 32: spaces, tabs, line ends and other
// control bytes) at either end.
std::string_view TrimBlanks(std::string_view text);
