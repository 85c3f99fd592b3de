/*
 * Splits a number text into sign, kind, significant digits and a power of ten, with no rounding.
 * Both public overloads run the same template, which moves a Reader once from left to right over
 * the text: sign, then a special word or digits with an optional point, then an exponent. The
 * Reader's position is the only state the steps share, so their order is the grammar. The written
 * exponent is stored first and then corrected for the fraction and the dropped zeros.
 */
#include "vellum/format/decimal_number.h"

#include <algorithm>

#include "vellum/tokens/code_units.h"
#include "vellum/tokens/error_codes.h"

namespace vellum {

namespace {

// Exponents are clamped here: far beyond any float or integer, yet far
// from overflowing once the text's digit count is added.
constexpr int64_t exponent_limit = 1'000'000'000'000'000;

template <CodeUnit Unit>
bool is_digit(Unit c)
{
    return c >= Unit{'0'} && c <= Unit{'9'};
}

template <CodeUnit Unit>
class Reader {
public:
    using Text = std::basic_string_view<Unit>;

    explicit Reader(Text text) : text_(text) {}

    bool at_end() const { return position_ == text_.size(); }

    bool take(char c)
    {
        if (!at_end() && text_[position_] == Unit(c)) {
            ++position_;
            return true;
        }
        return false;
    }

    // Compares the whole rest of the text, so a word with more behind it is not taken and the
    // position stays put.
    bool take_word(std::u16string_view word)
    {
        if (same_units(text_.substr(position_), word)) {
            position_ = text_.size();
            return true;
        }
        return false;
    }

    Text taken_digits()
    {
        const std::size_t start = position_;
        while (!at_end() && is_digit(text_[position_])) {
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

private:
    Text text_;
    std::size_t position_ = 0;
};

template <CodeUnit Unit>
bool taken_negative_sign(Reader<Unit>& reader)
{
    if (reader.take('-')) {
        return true;
    }
    reader.take('+');
    return false;
}

template <CodeUnit Unit>
int64_t clamped_exponent(bool negative, std::basic_string_view<Unit> digits)
{
    int64_t value = 0;
    for (const Unit c : digits) {
        // Clamping at each digit keeps the next product near ten times the limit, which int64_t
        // holds however many digits follow.
        value = std::min<int64_t>(value * 10 + (c - Unit{'0'}), exponent_limit);
    }
    return negative ? -value : value;
}

// Leading and trailing zeros are dropped so that the digit count measures
// the magnitude; the dropped trailing zeros move into the exponent.
template <CodeUnit Unit>
void set_significant_digits(DecimalNumber& number, std::basic_string_view<Unit> integer_part,
    std::basic_string_view<Unit> fraction)
{
    std::string all;
    all.reserve(integer_part.size() + fraction.size());
    for (const Unit c : integer_part) {
        all += static_cast<char>(c);
    }
    for (const Unit c : fraction) {
        all += static_cast<char>(c);
    }
    const std::size_t first = all.find_first_not_of('0');
    // All zeros: digits stays empty and a written exponent is dropped, so "0E5" ends up like "0";
    // the sign is kept.
    if (first == std::string::npos) {
        number.exponent = 0;
        return;
    }
    const std::size_t last = all.find_last_not_of('0');
    // For "12.300" all is "12300" and last is 2: two dropped zeros less three fraction digits give
    // exponent -1, and "123" times 10^-1 is 12.3.
    number.exponent += static_cast<int64_t>(all.size() - 1 - last) - static_cast<int64_t>(fraction.size());
    number.digits = all.substr(first, last - first + 1);
}

template <CodeUnit Unit>
DecimalNumber parsed(std::basic_string_view<Unit> text)
{
    Reader<Unit> reader(text);
    DecimalNumber number;
    number.negative = taken_negative_sign(reader);
    if (reader.take_word(u"Infinity")) {
        number.kind = DecimalNumber::Kind::infinity;
        return number;
    }
    if (reader.take_word(u"NaN")) {
        number.kind = DecimalNumber::Kind::not_a_number;
        return number;
    }
    const auto integer_part = reader.taken_digits();
    const auto fraction = reader.take('.') ? reader.taken_digits() : std::basic_string_view<Unit>();
    // One side of the point may be empty, but not both: "", "-" and "." end here.
    if (integer_part.empty() && fraction.empty()) {
        throw errors::type_mismatch_error();
    }
    if (reader.take('E') || reader.take('e')) {
        const bool negative_exponent = taken_negative_sign(reader);
        const auto exponent_digits = reader.taken_digits();
        if (exponent_digits.empty()) {
            throw errors::type_mismatch_error();
        }
        number.exponent = clamped_exponent(negative_exponent, exponent_digits);
    }
    if (!reader.at_end()) {
        throw errors::type_mismatch_error();
    }
    // Must come after the exponent is stored, since it adds to that value.
    set_significant_digits(number, integer_part, fraction);
    return number;
}

} // namespace

int64_t DecimalNumber::integer_digit_count() const
{
    // "123" with exponent -1 gives 2, the digits before the point in 12.3.
    return digits.empty() ? 0 : static_cast<int64_t>(digits.size()) + exponent;
}

DecimalNumber parsed_decimal(std::u16string_view text) { return parsed(text); }

DecimalNumber parsed_decimal(std::string_view text) { return parsed(text); }

} // namespace vellum
