#pragma once
// The texts of --help and --version.
#include <string>
#include <string_view>

std::string GeneralHelp();
std::string VersionText();
// A command's help text followed by the notes on JSON and exit statuses.
std::string CommandHelp(std::string_view body);

// Per command.
extern const std::string_view kScanHelp;
extern const std::string_view kHistoryHelp;
extern const std::string_view kCompareHelp;
extern const std::string_view kDupsHelp;
extern const std::string_view kPropsHelp;
