/*
 * Splits a subcommand's words in one pass from left to right: a word without leading dashes
 * becomes an operand, and any other is looked up in the option rules, which decide whether it
 * takes a value. The first word that breaks a rule throws, so a constructed object holds only
 * known options, each once.
 */
#include "vellum/cli/parsed_arguments.h"

#include <algorithm>

#include "vellum/cli/usage_error.h"

namespace vellum::cli {

namespace {

const OptionRule& rule_of(std::string_view name, std::span<const OptionRule> options)
{
    const auto found =
        std::find_if(options.begin(), options.end(), [&](const OptionRule& option) { return option.name == name; });
    if (found == options.end()) {
        throw UsageError("unknown option '--" + std::string(name) + "'");
    }
    return *found;
}

} // namespace

ParsedArguments::ParsedArguments(std::span<const std::string> words, std::span<const OptionRule> options)
{
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (!word->starts_with("--")) {
            operands_.push_back(*word);
            continue;
        }
        const std::string_view text = std::string_view(*word).substr(2);
        const std::size_t equals = text.find('=');
        // Only the first equals sign splits, so "--a=b=c" gives the name "a" and the value "b=c";
        // without one, npos makes the name the whole text.
        const std::string_view name = text.substr(0, equals);
        const OptionRule& rule = rule_of(name, options);
        std::string value;
        if (equals != std::string_view::npos) {
            if (!rule.takes_value) {
                throw UsageError("option '--" + std::string(name) + "' takes no value");
            }
            value = text.substr(equals + 1);
        } else if (rule.takes_value) {
            if (std::next(word) == words.end()) {
                throw UsageError("option '--" + std::string(name) + "' needs a value");
            }
            // Steps the loop's own iterator, so the value isn't read again as an operand; it is
            // taken as it stands, even if it starts with dashes.
            value = *++word;
        }
        // A flag is stored with an empty value, which is enough for has(); emplace keeps the first
        // entry, and its false result reveals the repeat.
        if (!options_.emplace(name, std::move(value)).second) {
            throw UsageError("option '--" + std::string(name) + "' is given twice");
        }
    }
}

std::optional<std::string_view> ParsedArguments::value(std::string_view name) const
{
    const auto found = options_.find(name);
    if (found == options_.end()) {
        return std::nullopt;
    }
    // The view points into the map, so it must not outlive this object.
    return found->second;
}

} // namespace vellum::cli
