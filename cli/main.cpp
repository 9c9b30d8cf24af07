// folvane-cli: the Folvane engine from the command line (see `folvane-cli --help`).
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "Diagnostics.h"
#include "ExitCodes.h"
#include "Help.h"

namespace {

// Writes help or version text; a failed flush, e.g. into a closed pipe, becomes the failure exit
// code.
int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? exitcode::kDone : exitcode::kFailed;
}

}  // namespace

// General help, version and per-command --help are all answered before PrepareCli runs, so they
// print without any preparation.
int main(int argc, char** argv) {
    if (argc < 2) return BadUsage("", "a command is missing");
    const std::string word = argv[1];
    if (word == "--help" || word == "-h" || word == "help") return Print(GeneralHelp());
    if (word == "--version") return Print(VersionText());

    const CommandInfo* command = FindCommand(word);
    if (!command) return BadUsage("", "unknown command '" + word + "'");

    // The options are every word after the command word.
    const std::vector<std::string> words(argv + 2, argv + argc);
    std::string problem;
    const std::optional<Arguments> args = Arguments::Parse(words, command->options, problem);
    if (!args) return BadUsage(command->name, problem);
    if (args->Has("help")) return Print(CommandHelp(command->help));

    const CliContext context = PrepareCli();
    return command->run(*args, context);
}
