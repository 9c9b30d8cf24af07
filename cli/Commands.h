#pragma once
// The commands of folvane-cli: their options, their entry points and their help.
#include <span>
#include <string_view>

#include "Arguments.h"
#include "CliSetup.h"

struct CommandInfo {
    std::string_view name;
    std::span<const OptionSpec> options;
    int (*run)(const Arguments& args, const CliContext& context);
    std::string_view help;
};

// Every command, in the order the general help lists them; null for an unknown name.
std::span<const CommandInfo> AllCommands();
const CommandInfo* FindCommand(std::string_view name);

int RunScan(const Arguments& args, const CliContext& context);
int RunHistory(const Arguments& args, const CliContext& context);
int RunCompare(const Arguments& args, const CliContext& context);
int RunDups(const Arguments& args, const CliContext& context);
int RunProps(const Arguments& args, const CliContext& context);
