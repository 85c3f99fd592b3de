#include "vellum/web/argument_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "vellum/conversions/nearest_single.h"
#include "vellum/platform/values/invariant_text.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_codes.h"

namespace vellum::web {

namespace {

using emscripten::val;
using platform::TextNumber;

[[noreturn]] void refuse(int32_t result)
{
    switch (result) {
    case overflow_result:
        throw Error(result, errors::overflow_error().description());
    case argument_not_optional_result:
        throw Error(result, errors::argument_not_optional_error().description());
    default:
        throw Error(type_mismatch_result, errors::type_mismatch_error().description());
    }
}

void refuse_unless_ok(TextNumber outcome)
{
    if (outcome == TextNumber::overflow) {
        refuse(overflow_result);
    }
    if (outcome != TextNumber::ok) {
        refuse(type_mismatch_result);
    }
}

// The kinds of value a script hands over, as the types of VARIANT that carry them.
enum class Kind { missing, real, text, boolean, null, object };

Kind kind_of(const val& value)
{
    if (value.isUndefined()) {
        return Kind::missing;
    }
    if (value.isNull()) {
        return Kind::null;
    }
    if (value.isNumber()) {
        return Kind::real;
    }
    if (value.isString()) {
        return Kind::text;
    }
    if (value.isTrue() || value.isFalse()) {
        return Kind::boolean;
    }
    return Kind::object;
}

// A text's number as the automation layer reads it (up to a NUL, as the
// system reads a C string); a text that is none is a type mismatch.
platform::NumberText number_text_of(const val& value)
{
    std::u16string text = value.as<std::u16string>();
    text.resize(std::min(text.find(u'\0'), text.size()));
    auto number = platform::number_text_of(text);
    if (!number) {
        refuse(type_mismatch_result);
    }
    return std::move(*number);
}

// The value of a number, boolean (-1 or 0) or numeric text; anything else refused.
double real_of(const val& value, Kind kind)
{
    switch (kind) {
    case Kind::real:
        return value.as<double>();
    case Kind::boolean:
        return value.isTrue() ? -1.0 : 0.0;
    case Kind::text: {
        double real = 0;
        refuse_unless_ok(platform::real_from_text(number_text_of(value), real));
        return real;
    }
    case Kind::missing:
        refuse(argument_not_optional_result);
    default:
        refuse(type_mismatch_result);
    }
}

// An Integer, or the result that refuses the value: rounded half to even,
// as the automation conversions round, with not-a-number an overflow. A
// whole number's text is read exactly, and "&HFFFF" gives the bits it
// writes (-1 as 16 bits).
template <class Integer>
std::pair<int32_t, Integer> integer_of(const val& value)
{
    const Kind kind = kind_of(value);
    constexpr auto lowest = std::numeric_limits<Integer>::min();
    constexpr auto highest = std::numeric_limits<Integer>::max();
    if (kind == Kind::text) {
        const platform::NumberText number = number_text_of(value);
        uint64_t magnitude = 0;
        if (const auto exact = platform::whole_magnitude(number, magnitude)) {
            if (*exact != TextNumber::ok) {
                return {*exact == TextNumber::overflow ? overflow_result : type_mismatch_result, 0};
            }
            using Bits = std::make_unsigned_t<Integer>;
            if (number.radix && magnitude <= std::numeric_limits<Bits>::max()) {
                return {0, static_cast<Integer>(static_cast<Bits>(magnitude))};
            }
            // The most a negative text's magnitude may be: none for an unsigned Integer.
            constexpr uint64_t most_negative = lowest < 0 ? static_cast<uint64_t>(highest) + 1 : 0;
            if (magnitude > (number.negative ? most_negative : static_cast<uint64_t>(highest))) {
                return {overflow_result, 0};
            }
            const int64_t whole = static_cast<int64_t>(magnitude);
            return {0, static_cast<Integer>(number.negative ? -whole : whole)};
        }
    }
    const double rounded = std::nearbyint(real_of(value, kind));
    if (!(rounded >= static_cast<double>(lowest) && rounded <= static_cast<double>(highest))) {
        return {overflow_result, 0};
    }
    return {0, static_cast<Integer>(rounded)};
}

template <class Integer>
Integer integer_argument(const val& value)
{
    const auto [refused, integer] = integer_of<Integer>(value);
    if (refused != 0) {
        refuse(refused);
    }
    return integer;
}

} // namespace

float single_argument(const val& value)
{
    const Kind kind = kind_of(value);
    if (kind == Kind::text) {
        float single = 0;
        refuse_unless_ok(platform::real_from_text(number_text_of(value), single));
        return single;
    }
    const std::optional<float> single = nearest_single(real_of(value, kind));
    if (!single) {
        refuse(overflow_result);
    }
    return *single;
}

int16_t int16_argument(const val& value) { return integer_argument<int16_t>(value); }

int32_t int32_argument(const val& value) { return integer_argument<int32_t>(value); }

int32_t colour_argument(const val& value)
{
    // Unsigned first, then signed: the same 32 bits either way.
    const auto [refused, colour] = integer_of<uint32_t>(value);
    if (refused == overflow_result) {
        return integer_argument<int32_t>(value);
    }
    if (refused != 0) {
        refuse(refused);
    }
    return static_cast<int32_t>(colour);
}

bool boolean_argument(const val& value)
{
    const Kind kind = kind_of(value);
    if (kind == Kind::boolean) {
        return value.isTrue();
    }
    if (kind == Kind::text) {
        std::u16string text = value.as<std::u16string>();
        text.resize(std::min(text.find(u'\0'), text.size()));
        const platform::TextBoolean word = platform::boolean_word(text);
        if (word != platform::TextBoolean::no) {
            return word == platform::TextBoolean::is_true;
        }
    }
    // Not-a-number is no zero, so it is true.
    return real_of(value, kind) != 0;
}

std::u16string text_argument(const val& value)
{
    switch (kind_of(value)) {
    case Kind::text:
        return value.as<std::u16string>();
    case Kind::real:
        // As a double is written: the shortest text of at most 15 digits.
        return platform::real_text(value.as<double>(), 15);
    case Kind::boolean:
        return value.isTrue() ? u"-1" : u"0";
    case Kind::missing:
        refuse(argument_not_optional_result);
    default:
        refuse(type_mismatch_result);
    }
}

const val& object_argument(const val& value)
{
    const Kind kind = kind_of(value);
    if (kind == Kind::missing) {
        refuse(argument_not_optional_result);
    }
    if (kind != Kind::null && kind != Kind::object) {
        refuse(type_mismatch_result);
    }
    return value;
}

} // namespace vellum::web
