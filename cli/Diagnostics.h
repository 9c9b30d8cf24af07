#pragma once
// The one line folvane-cli writes to standard error when it stops, and the exit status
// that goes with it.
#include <string_view>

// "folvane-cli: <message>"; answers exitcode::kFailed.
int Fail(std::string_view message);
// "folvane-cli: <message>" and a hint to the command's help; answers exitcode::kBadUsage.
// An empty command points to the general help.
int BadUsage(std::string_view command, std::string_view message);
