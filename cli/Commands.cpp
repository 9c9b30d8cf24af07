/*
 * Holds the fixed table of commands. Each entry ties a name to its option specs, its run function
 * and its help text. FindCommand searches the table by exact name, and AllCommands exposes it in
 * the order written here.
 */
#include "Commands.h"

#include <array>

#include "Help.h"

namespace {

// These shared specs are reused in several tables, so --help, --format, --output and --quiet parse
// the same way in every command that takes them.
constexpr OptionSpec kHelp{"help", OptionValue::None};
constexpr OptionSpec kFormat{"format", OptionValue::Required};
constexpr OptionSpec kOutput{"output", OptionValue::Required};
constexpr OptionSpec kQuiet{"quiet", OptionValue::None};

// Class template argument deduction makes this a std::array<OptionSpec, 10>.
constexpr std::array kScanOptions{kHelp,
                                  kFormat,
                                  kOutput,
                                  kQuiet,
                                  OptionSpec{"mode", OptionValue::Required},
                                  OptionSpec{"stats", OptionValue::Required},
                                  OptionSpec{"depth", OptionValue::Required},
                                  OptionSpec{"size", OptionValue::Required},
                                  OptionSpec{"save", OptionValue::Optional},
                                  OptionSpec{"level", OptionValue::Required}};
// history and props accept only --help and --format; Parse rejects any other option as unknown.
constexpr std::array kHistoryOptions{kHelp, kFormat};
constexpr std::array kCompareOptions{kHelp,
                                     kFormat,
                                     kOutput,
                                     kQuiet,
                                     OptionSpec{"latest", OptionValue::None},
                                     OptionSpec{"snapshot", OptionValue::Required},
                                     OptionSpec{"folder", OptionValue::Required}};
constexpr std::array kDupsOptions{kHelp,
                                  kFormat,
                                  kOutput,
                                  kQuiet,
                                  OptionSpec{"by", OptionValue::Required},
                                  OptionSpec{"keep-empty", OptionValue::None},
                                  OptionSpec{"include-system", OptionValue::None}};
constexpr std::array kPropsOptions{kHelp, kFormat};

// The spans in each CommandInfo point into the arrays above, which have static storage, so they
// stay valid for the whole run.
const std::array<CommandInfo, 5> kCommands{{
    {"scan", kScanOptions, RunScan, kScanHelp},
    {"history", kHistoryOptions, RunHistory, kHistoryHelp},
    {"compare", kCompareOptions, RunCompare, kCompareHelp},
    {"dups", kDupsOptions, RunDups, kDupsHelp},
    {"props", kPropsOptions, RunProps, kPropsHelp},
}};

}  // namespace

std::span<const CommandInfo> AllCommands() { return kCommands; }

// Answers null when no command has that exact name.
const CommandInfo* FindCommand(std::string_view name) {
    for (const CommandInfo& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}
