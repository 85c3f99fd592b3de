/*
 * Turns command-line words into numbers, points, sizes, scales and output kinds, or throws
 * UsageError. The numeric readers share one path: split_at cuts a pair at its separator, number_in
 * parses each part, and reject builds the message from the caller's name for the value. Parsing
 * does not depend on the locale.
 */
#include "vellum/cli/argument_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "vellum/cli/usage_error.h"

namespace vellum::cli {

namespace {

// The number that is the whole text, or nothing; infinities and NaN are no numbers here.
template <typename Number>
std::optional<Number> number_in(std::string_view text)
{
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end check refuses a tail: "12px" stops at the p and gives nothing. Empty text, a leading
    // space or plus sign, and a number out of the type's range are errors already.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
    }
    return number;
}

[[noreturn]] void reject(std::string_view what, std::string_view text, std::string_view expected)
{
    throw UsageError(std::string(what) + " must be " + std::string(expected) + ", not '" + std::string(text) + "'");
}

// The two parts of text around its first separator, or nothing without one.
std::optional<std::pair<std::string_view, std::string_view>> split_at(std::string_view text, char separator)
{
    // Only the first separator cuts, so "1,2,3" leaves "2,3" as the second part, which number_in
    // then refuses.
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, at), text.substr(at + 1)};
}

} // namespace

float coordinate_from(std::string_view text, std::string_view what)
{
    const auto number = number_in<float>(text);
    if (!number) {
        reject(what, text, "a number");
    }
    return *number;
}

CanvasPoint point_from(std::string_view text, std::string_view what)
{
    constexpr std::string_view expected = "X,Y in canvas units";
    const auto parts = split_at(text, ',');
    // Without a comma both numbers stay empty, so one test below covers a missing separator and a
    // bad number alike.
    const auto x = parts ? number_in<float>(parts->first) : std::nullopt;
    const auto y = parts ? number_in<float>(parts->second) : std::nullopt;
    if (!x || !y) {
        reject(what, text, expected);
    }
    return {*x, *y};
}

PixelSize size_from(std::string_view text, std::string_view what)
{
    static const std::string expected = "WxH in whole pixels from 1 to " + std::to_string(PixelSize::max_side);
    const auto parts = split_at(text, 'x');
    const auto width = parts ? number_in<int>(parts->first) : std::nullopt;
    const auto height = parts ? number_in<int>(parts->second) : std::nullopt;
    // The side is tested before it is dereferenced. "0x10" reads as width 0 and height 10 and is
    // refused, since 0 is below 1.
    const auto fits = [](std::optional<int> side) { return side && *side >= 1 && *side <= PixelSize::max_side; };
    if (!fits(width) || !fits(height)) {
        reject(what, text, expected);
    }
    return {*width, *height};
}

double scale_from(std::string_view text, std::string_view what)
{
    const auto number = number_in<double>(text);
    // NaN would slip through the comparison, but number_in has already refused it.
    if (!number || *number <= 0) {
        reject(what, text, "a number of canvas units per pixel above 0");
    }
    return *number;
}

OutputKind output_kind_from(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // tolower takes only values of unsigned char or EOF, so the lambda's parameter converts a
    // negative char first.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") {
        return OutputKind::png;
    }
    if (extension == ".svg") {
        return OutputKind::svg;
    }
    if (extension == ".pdf") {
        return OutputKind::pdf;
    }
    throw UsageError("OUT must end in .png, .svg or .pdf, not '" + path.string() + "'");
}

} // namespace vellum::cli
