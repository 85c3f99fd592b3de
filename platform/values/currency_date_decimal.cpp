/*
 * Converts a VARIANT to a currency, a decimal or a date. Each conversion splits on whether the
 * source is a text: number texts go through number_text_of and date texts through date_from_text,
 * while other sources go through number_of. Currency and decimal results are built as a
 * DecimalValue, so a text's digits never pass through a double. A source that cannot be read gives
 * DISP_E_TYPEMISMATCH, one that is read but does not fit gives DISP_E_OVERFLOW, and result is
 * written only on success.
 */
#include "vellum/platform/values/currency_date_decimal.h"

#include "vellum/platform/values/calendar_date.h"
#include "vellum/platform/values/variant_number.h"
#include "vellum/platform_api/result_codes.h"

namespace vellum::platform {

HRESULT to_currency(const VARIANT& value, CY& result)
{
    std::optional<CY> currency;
    if (value.vt == VT_BSTR) {
        const auto number = number_text_of(read_text_of(value));
        if (!number) {
            return DISP_E_TYPEMISMATCH;
        }
        // radix_value means something only while radix_overflow is unset, so the flag is tested
        // first.
        if (number->radix) {
            currency =
                number->radix_overflow ? std::nullopt : DecimalValue::of_whole(false, number->radix_value).currency();
        } else if (const auto exact = DecimalValue::of_digits(number->negative, number->digits, number->exponent, 4)) {
            // of_digits has already rounded to four decimals, so the rounding inside currency()
            // changes nothing here.
            currency = exact->currency();
        }
    } else {
        const auto number = number_of(value);
        if (!number) {
            return DISP_E_TYPEMISMATCH;
        }
        switch (number->kind) {
        case Number::Kind::signed_integer:
        case Number::Kind::unsigned_integer: {
            const bool negative = number->signed_value < 0;
            // Negating in unsigned arithmetic gives the lowest 64-bit integer its magnitude of
            // 2^63, which a signed negation could not hold.
            const uint64_t magnitude = number->kind == Number::Kind::unsigned_integer ? number->unsigned_value
                                       : negative ? 0 - static_cast<uint64_t>(number->signed_value)
                                                  : static_cast<uint64_t>(number->signed_value);
            currency = DecimalValue::of_whole(negative, magnitude).currency();
            break;
        }
        case Number::Kind::exact:
            currency = number->exact.currency();
            break;
        default:
            // The double's exact value, rounded to four decimals, ties to even.
            if (const auto exact = DecimalValue::of_real_exactly(number->real_value, 4)) {
                currency = exact->currency();
            }
        }
    }
    // An empty currency here means the number was read but was too large, since unreadable sources
    // have already returned.
    if (!currency) {
        return DISP_E_OVERFLOW;
    }
    result = *currency;
    return S_OK;
}

HRESULT to_decimal(const VARIANT& value, DECIMAL& result)
{
    std::optional<DecimalValue> decimal;
    if (value.vt == VT_BSTR) {
        const auto number = number_text_of(read_text_of(value));
        if (!number) {
            return DISP_E_TYPEMISMATCH;
        }
        if (number->radix) {
            decimal = number->radix_overflow ? std::nullopt
                                             : std::optional(DecimalValue::of_whole(false, number->radix_value));
        } else {
            // Without a max_scale, up to 28 decimals are kept, against the four that to_currency
            // asks for.
            decimal = DecimalValue::of_digits(number->negative, number->digits, number->exponent);
        }
    } else {
        const auto number = number_of(value);
        if (!number) {
            return DISP_E_TYPEMISMATCH;
        }
        switch (number->kind) {
        case Number::Kind::signed_integer: {
            const bool negative = number->signed_value < 0;
            decimal = DecimalValue::of_whole(negative, negative ? 0 - static_cast<uint64_t>(number->signed_value)
                                                                : static_cast<uint64_t>(number->signed_value));
            break;
        }
        case Number::Kind::unsigned_integer:
            decimal = DecimalValue::of_whole(false, number->unsigned_value);
            break;
        case Number::Kind::exact:
            // An exact number is taken over as it is, so its scale and trailing zeros survive.
            decimal = number->exact;
            break;
        case Number::Kind::single:
            // A single has 7 significant digits, a double 15: no more are kept.
            decimal = DecimalValue::of_real(number->real_value, 7);
            break;
        case Number::Kind::real:
            decimal = DecimalValue::of_real(number->real_value, 15);
            break;
        }
    }
    if (!decimal) {
        return DISP_E_OVERFLOW;
    }
    result = decimal->decimal();
    return S_OK;
}

HRESULT to_date(const VARIANT& value, DATE& result)
{
    if (value.vt == VT_BSTR) {
        // A text such as "31/31/1999" is a type mismatch and not an overflow, because
        // date_from_text gives the same empty answer for a field out of range as for any
        // unreadable text.
        const auto date = date_from_text(read_text_of(value));
        if (!date) {
            return DISP_E_TYPEMISMATCH;
        }
        result = *date;
        return S_OK;
    }
    const auto number = number_of(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    const double date = number->real();
    // Only numbers need this range check; the text branch has returned by now.
    if (!is_calendar_date(date)) {
        return DISP_E_OVERFLOW;
    }
    result = date;
    return S_OK;
}

} // namespace vellum::platform
