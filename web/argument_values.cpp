#include "web/argument_values.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "conversions/single.h"
#include "platform/values/invariant_text.h"
#include "tokens/error.h"
#include "tokens/error_codes.h"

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
        refuse_unless_ok(platform::number_from_text(value.as<std::u16string>(), real));
        return real;
    }
    case Kind::missing:
        refuse(argument_not_optional_result);
    default:
        refuse(type_mismatch_result);
    }
}

// Rounded half to even, as the automation conversions round, and refused
// beyond lowest to highest; not-a-number overflows.
template <class Integer>
Integer integer_of(const val& value, double lowest, double highest)
{
    const Kind kind = kind_of(value);
    if (kind == Kind::text) {
        // A whole number is read exactly; only a fraction or an exponent goes through a double.
        int64_t whole = 0;
        if (const auto exact = platform::integer_from_text(value.as<std::u16string>(), whole)) {
            refuse_unless_ok(*exact);
            if (!(whole >= lowest && whole <= highest)) {
                refuse(overflow_result);
            }
            return static_cast<Integer>(whole);
        }
    }
    const double rounded = std::nearbyint(real_of(value, kind));
    if (!(rounded >= lowest && rounded <= highest)) {
        refuse(overflow_result);
    }
    return static_cast<Integer>(static_cast<int64_t>(rounded));
}

} // namespace

float single_argument(const val& value)
{
    const Kind kind = kind_of(value);
    if (kind == Kind::text) {
        float single = 0;
        refuse_unless_ok(platform::number_from_text(value.as<std::u16string>(), single));
        return single;
    }
    const std::optional<float> single = nearest_single(real_of(value, kind));
    if (!single) {
        refuse(overflow_result);
    }
    return *single;
}

int16_t int16_argument(const val& value)
{
    return integer_of<int16_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

int32_t int32_argument(const val& value)
{
    return integer_of<int32_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int32_t colour_argument(const val& value)
{
    // The same 32 bits as the unsigned value a colour also is.
    return static_cast<int32_t>(static_cast<uint32_t>(
        integer_of<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max())));
}

bool boolean_argument(const val& value)
{
    const Kind kind = kind_of(value);
    if (kind == Kind::boolean) {
        return value.isTrue();
    }
    if (kind == Kind::text) {
        const std::u16string text = value.as<std::u16string>();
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
