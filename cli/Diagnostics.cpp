/*
 * Writes one line prefixed "folvane-cli: " to standard error, plus a help hint for usage errors,
 * and answers the matching exit code so a caller can return it directly.
 */
#include "Diagnostics.h"

#include <cstdio>
#include <string>

#include "ExitCodes.h"

int Fail(std::string_view message) {
    // "%.*s" prints the view with its length, because a string_view need not end in a null.
    std::fprintf(stderr, "folvane-cli: %.*s\n", static_cast<int>(message.size()), message.data());
    return exitcode::kFailed;
}

int BadUsage(std::string_view command, std::string_view message) {
    const std::string help = command.empty() ? "folvane-cli --help" : "folvane-cli " + std::string(command) + " --help";
    std::fprintf(stderr, "folvane-cli: %.*s\nTry '%s' for more information.\n", static_cast<int>(message.size()),
                 message.data(), help.c_str());
    return exitcode::kBadUsage;
}
