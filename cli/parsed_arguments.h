#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::cli {

// An option that a subcommand accepts, named without its dashes: with a
// value ("--size 640x480" or "--size=640x480") or as a bare flag.
struct OptionRule {
    std::string_view name;
    bool takes_value;
};

// A subcommand's words split into operands and options. Only words that
// start with "--" are options, so a negative coordinate is an operand.
class ParsedArguments {
public:
    // Throws UsageError for an option not in options, an option given
    // twice, a missing value or a value given to a flag.
    ParsedArguments(std::span<const std::string> words, std::span<const OptionRule> options);

    const std::vector<std::string>& operands() const { return operands_; }
    // The option's value, or nothing when it was not given.
    std::optional<std::string_view> value(std::string_view name) const;
    bool has(std::string_view name) const { return options_.contains(name); }

private:
    std::vector<std::string> operands_;
    std::map<std::string, std::string, std::less<>> options_;
};

} // namespace vellum::cli
