#pragma once
// The exit statuses of folvane-cli, as scripts test them.
namespace exitcode {
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;    // the work failed; one line on standard error says why
inline constexpr int kBadUsage = 2;  // the command line is wrong; a hint follows
}  // namespace exitcode
