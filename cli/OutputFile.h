#pragma once
// Where a command's result goes: standard output, or the file of --output.
#include <string>
#include <string_view>

// Empty when the result can be written to path (its folder exists and is writable, or the
// path is a writable device such as /dev/null); else why not. Commands check this before
// their work, so a long scan does not end in an unwritable file.
std::string OutputProblem(const std::string& path);

// Writes bytes to standard output (empty path) or to the file. A regular file is replaced
// through a temporary file and a rename, so a failed write leaves the earlier file whole;
// a device or pipe is written in place. Empty when done; else the reason.
std::string WriteOutput(const std::string& path, std::string_view bytes);
