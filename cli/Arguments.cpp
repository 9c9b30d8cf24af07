/*
 * Turns the words after the command into a map from option name to value plus a list of
 * positionals, checking each option against the command's spec table. The first problem ends
 * parsing with a message. A value comes from "=value" or, for Required options only, from the next
 * word. Has and Value read the map afterwards, and CheckChoice and ParseWholeNumber check option
 * text.
 */
#include "Arguments.h"

#include <charconv>

namespace {

// Linear search for the first spec whose name matches exactly; null means the option is unknown.
const OptionSpec* FindSpec(std::span<const OptionSpec> specs, std::string_view name) {
    for (const OptionSpec& spec : specs)
        if (spec.name == name) return &spec;
    return nullptr;
}

}  // namespace

std::optional<Arguments> Arguments::Parse(std::span<const std::string> args, std::span<const OptionSpec> specs,
                                          std::string& error) {
    Arguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Words shorter than two characters, such as a lone "-", and words without a leading dash
        // are positional.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.positionals_.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view text = word;
        // "-h" is rewritten before the "--" test so that it passes; any other single-dash word,
        // such as "-q", is rejected.
        if (text == "-h") text = "--help";
        if (!text.starts_with("--")) {
            error = "unknown option '" + word + "'";
            return std::nullopt;
        }
        text.remove_prefix(2);
        // With no "=", equals is npos and substr keeps the whole text: "--depth=2" gives name
        // "depth" and value "2", while "--save=" gives an empty value that still counts as given.
        const std::size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const OptionSpec* spec = FindSpec(specs, name);
        if (!spec) {
            error = "unknown option '--" + std::string(name) + "'";
            return std::nullopt;
        }
        std::string value;
        if (equals != std::string_view::npos) {
            if (spec->value == OptionValue::None) {
                error = "option '--" + std::string(name) + "' takes no value";
                return std::nullopt;
            }
            value = std::string(text.substr(equals + 1));
        } else if (spec->value == OptionValue::Required) {
            if (i + 1 >= args.size()) {
                error = "option '--" + std::string(name) + "' needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        // As with most tools, a repeated option takes its last value.
        parsed.options_[std::string(name)] = value;
    }
    return parsed;
}

// An absent option also answers "", like a flag, so Has is needed to tell the two apart.
std::string Arguments::Value(std::string_view name) const {
    auto it = options_.find(std::string(name));
    return it == options_.end() ? std::string() : it->second;
}

// Exact, case-sensitive match; the answer is a copy of the matching choice.
std::optional<std::string> CheckChoice(std::string_view value, std::initializer_list<std::string_view> choices) {
    for (std::string_view choice : choices)
        if (value == choice) return std::string(choice);
    return std::nullopt;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view value, std::int64_t min, std::int64_t max) {
    std::int64_t number = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, number);
    // from_chars takes a leading "-" but not "+" or spaces; ptr != end rejects trailing text such
    // as "12a"; overflow sets ec. "007" gives 7.
    if (value.empty() || ec != std::errc() || ptr != end || number < min || number > max) return std::nullopt;
    return number;
}
