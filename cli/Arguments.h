#pragma once
// The command line after the command word: options ("--name", "--name=value") and the
// positional arguments, checked against the options a command knows.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class OptionValue {
    None,      // a flag: "--quiet"
    Required,  // "--depth=2" or "--depth 2"
    Optional,  // "--save" or "--save=permanent" (never takes the next argument)
};

struct OptionSpec {
    std::string_view name;  // without the leading "--"
    OptionValue value;
};

class Arguments {
public:
    // Parses args; "--" ends the options, so later words are positional even when they begin
    // with "-". "-h" stands for "--help". Answers nothing, with the reason in error, for an
    // option the command does not know, a missing or unexpected value.
    static std::optional<Arguments> Parse(std::span<const std::string> args, std::span<const OptionSpec> specs,
                                          std::string& error);

    bool Has(std::string_view name) const { return options_.find(std::string(name)) != options_.end(); }
    // The option's value ("" for a flag or an option given without one).
    std::string Value(std::string_view name) const;
    const std::vector<std::string>& Positionals() const { return positionals_; }

private:
    std::map<std::string, std::string> options_;
    std::vector<std::string> positionals_;
};

// The value when it is one of choices, else nothing.
std::optional<std::string> CheckChoice(std::string_view value, std::initializer_list<std::string_view> choices);
// A whole decimal number within [min, max], else nothing.
std::optional<std::int64_t> ParseWholeNumber(std::string_view value, std::int64_t min, std::int64_t max);
