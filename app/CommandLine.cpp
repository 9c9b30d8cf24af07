/*
 * Turns the arguments after the program name into named values in target, which is cleared first,
 * so nothing from an earlier parse survives.
 */
#include "CommandLine.h"

void ParseCommandLine(const std::vector<std::string>& arguments, DProps& target) {
    target.Clear();
    for (const std::string& argument : arguments) {
        if (argument.size() > 1 && argument.front() == '-') {
            const std::string body = argument.substr(1);
            const size_t colon = body.find(':');
            if (colon == std::string::npos) {
                target.Put(body, "");
            } else if (colon > 0) {
                // Only the first colon splits, so "-a:b:c" stores "a" as "b:c"; "-:x", whose name
                // would be empty, is skipped.
                target.Put(body.substr(0, colon), body.substr(colon + 1));
            }
        } else if (!argument.empty()) {
            target.Put("file", argument);
        }
    }
}
