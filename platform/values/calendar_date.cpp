/*
 * Converts between a date kept as a double, calendar fields and text. The whole part counts days
 * from 30 December 1899 and the size of the fraction is the time of day, also for negative dates.
 * Fields and days meet in days_from_civil and civil_from_days, which count from 1970, so
 * days_to_1970 is added or taken off around them. Text goes through tokens_of and DateReader into
 * a CalendarTime whose ranges only date_of checks; the other way, date_text formats what
 * calendar_of returns. Input outside the years 100 to 9999 gives none.
 */
#include "vellum/platform/values/calendar_date.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "vellum/platform/values/invariant_text.h"

namespace vellum::platform {

namespace {

// 1 January 100 and 1 January 10000 as dates.
constexpr double first_day = -657434;
constexpr double beyond_last_day = 2958466;
// 1 January 1970 as a date, where 0 is 30 December 1899.
constexpr int days_to_1970 = 25569;
constexpr long long milliseconds_a_day = 86'400'000;

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month)
{
    static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : lengths[static_cast<size_t>(month - 1)];
}

// Days from 1 January 1970 in the proleptic Gregorian calendar, and back
// (the classic era-based algorithm).
long long days_from_civil(long long year, int month, int day)
{
    // Years are taken to start in March, which puts the leap day at the very end of a year;
    // January and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives -400 / 400, era -1.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long year_of_era = year - era * 400;
    // March is month 0 here, and the expression with 153 yields the days before each month.
    const long long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era is 400 years or 146097 days, and 719468 moves the origin to 1970. For 1 January 1970
    // the year is 1969, era 4, year 369 of it and day 306, which makes 584388 + 135080 - 719468 =
    // 0.
    return era * 146097 + day_of_era - 719468;
}

void civil_from_days(long long days, CalendarTime& time)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long day_of_era = days - era * 146097;
    // The leap days passed so far are taken out before dividing by 365; the last term matters only
    // on the final day of an era, which would otherwise count as year 400.
    const long long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long long month_index = (5 * day_of_year + 2) / 153;
    time.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
    // Index 0 is March and 9 is December; 10 and 11 are January and February, which belong to the
    // next calendar year, hence the 1 added to the year below.
    time.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
    time.year = static_cast<int>(year_of_era + era * 400 + (time.month <= 2 ? 1 : 0));
}

} // namespace

// The fraction of a negative date counts away from zero, so -657434.75 is still 1 January 100, at
// 18:00; that is why the lower limit lies one day further down. NaN fails both comparisons.
bool is_calendar_date(double date) { return date > first_day - 1 && date < beyond_last_day; }

std::optional<double> date_of(const CalendarTime& time)
{
    // The month is tested before days_in_month uses it as an index, so the order of these
    // conditions matters. The hour 99 that read_time sets is refused here.
    if (time.year < 100 || time.year > 9999 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > days_in_month(time.year, time.month) || time.hour < 0 || time.hour > 23 || time.minute < 0 ||
        time.minute > 59 || time.second < 0 || time.second > 59) {
        return std::nullopt;
    }
    const double day = static_cast<double>(days_from_civil(time.year, time.month, time.day) + days_to_1970);
    // Hours, minutes and seconds added one by one, as the system adds them,
    // so that the same fields make the same double; before 1899 the time
    // counts away from zero.
    const double sign = day < 0 ? -1 : 1;
    // 29 December 1899 at 06:00 is day -1 with sign -1, which gives -1.25, not -0.75.
    return day + sign * time.hour / 24.0 + sign * time.minute / 1440.0 + sign * time.second / 86400.0;
}

std::optional<CalendarTime> calendar_of(double date)
{
    if (!is_calendar_date(date)) {
        return std::nullopt;
    }
    // Truncating toward zero, not down, matches that layout: -1.25 splits into day -1 and a
    // fraction of 0.25, or 06:00.
    long long day = static_cast<long long>(std::trunc(date));
    const double fraction = std::fabs(date - static_cast<double>(day));
    // Rounds to milliseconds first and then to seconds, halves up: 12:00:00.4996 becomes 43200500
    // ms and then 12:00:01.
    long long seconds = (std::llround(fraction * milliseconds_a_day) + 500) / 1000;
    // For example, -1.999999 rounds to 86400 seconds and becomes day 0 at 00:00:00.
    if (seconds == 86400) {
        // A time that rounds up to midnight is the next day's: days before
        // 1899 too count their time forward from their own midnight.
        ++day;
        seconds = 0;
    }
    CalendarTime time;
    civil_from_days(day - days_to_1970, time);
    time.hour = static_cast<int>(seconds / 3600);
    time.minute = static_cast<int>(seconds / 60 % 60);
    time.second = static_cast<int>(seconds % 60);
    // 1 January 1970 was a Thursday.
    time.day_of_week = static_cast<int>(((day - days_to_1970) % 7 + 11) % 7);
    // Rounding up on the last evening of 9999 can reach the year 10000, which the test of date
    // above lets through.
    if (time.year < 100 || time.year > 9999) {
        return std::nullopt;
    }
    return time;
}

std::optional<std::u16string> date_text(double date)
{
    const auto time = calendar_of(date);
    if (!time) {
        return std::nullopt;
    }
    char text[32];
    // Which parts show is decided by the date itself, before its time is
    // rounded to the second, but for a time of day 0 that rounds up to the
    // next midnight: that is the next day, whose date must show.
    const bool no_date = std::trunc(date) == 0 && time->year == 1899 && time->month == 12 && time->day == 30;
    // Only an exact whole number hides the time: 1.000001 still shows 00:00:00. Date 0 itself
    // shows as a time, since no_date is tested first.
    const bool no_time = std::trunc(date) == date;
    if (no_date) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", time->hour, time->minute, time->second);
    } else if (no_time) {
        std::snprintf(text, sizeof text, "%02d/%02d/%d", time->month, time->day, time->year);
    } else {
        std::snprintf(text, sizeof text, "%02d/%02d/%d %02d:%02d:%02d", time->month, time->day, time->year, time->hour,
            time->minute, time->second);
    }
    const std::string_view written(text);
    return std::u16string(written.begin(), written.end());
}

namespace {

// The text as numbers, words and single signs, white space between them dropped.
struct Token {
    enum class Kind { number, word, sign } kind;
    // Words are held in lowercase, and numbers keep their digits because their count, not their
    // value, tells a year written in full.
    std::u16string text;
    int value = 0;
};

std::optional<std::vector<Token>> tokens_of(std::u16string_view text)
{
    std::vector<Token> tokens;
    size_t i = 0;
    const auto is_letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    while (i < text.size()) {
        const char16_t c = text[i];
        if (is_space(c)) {
            ++i;
        } else if (c >= u'0' && c <= u'9') {
            Token token{Token::Kind::number, u"", 0};
            while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
                token.text += text[i];
                // More than four digits fit no field, and stopping here also keeps value from
                // overflowing.
                if (token.text.size() > 4) {
                    return std::nullopt;
                }
                token.value = token.value * 10 + (text[i] - u'0');
                ++i;
            }
            tokens.push_back(token);
        } else if (is_letter(c)) {
            Token token{Token::Kind::word, u"", 0};
            while (i < text.size() && is_letter(text[i])) {
                token.text += static_cast<char16_t>(text[i] >= u'A' && text[i] <= u'Z' ? text[i] + 32 : text[i]);
                ++i;
            }
            tokens.push_back(token);
        } else if (c == u'/' || c == u'-' || c == u':' || c == u',') {
            tokens.push_back({Token::Kind::sign, std::u16string(1, c), 0});
            ++i;
        } else {
            // Any other character, a full stop included, makes the whole text unreadable as a
            // date.
            return std::nullopt;
        }
    }
    return tokens;
}

// 1 to 12 for a month's name or its first three letters.
int month_named(const std::u16string& word)
{
    static constexpr std::array<std::u16string_view, 12> names = {u"january", u"february", u"march", u"april", u"may",
        u"june", u"july", u"august", u"september", u"october", u"november", u"december"};
    for (size_t i = 0; i < names.size(); ++i) {
        // Only the full name or exactly three letters match, so "sept" gives 0.
        if (word == names[i] || (word.size() == 3 && names[i].substr(0, 3) == word)) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

int full_year(const Token& year)
{
    // Two digits below 30 fall in the 2000s, the others in the 1900s: "29" is 2029 and "30" is
    // 1930. "0099" has four digits and stays 99, which date_of refuses.
    return year.text.size() > 2 ? year.value : year.value + (year.value < 30 ? 2000 : 1900);
}

// Walks the tokens with one position, at_. Each read function looks ahead without moving and skips
// tokens only once they match, so a failed one leaves the position for the next to try. Values are
// stored without a range check.
class DateReader {
public:
    explicit DateReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
    bool at_end() const { return at_ == tokens_.size(); }
    const Token* peek(size_t ahead = 0) const { return at_ + ahead < tokens_.size() ? &tokens_[at_ + ahead] : nullptr; }
    // An empty text accepts any token of the kind; a position past the end matches nothing.
    bool is(size_t ahead, Token::Kind kind, std::u16string_view text = {}) const
    {
        const Token* token = peek(ahead);
        return token != nullptr && token->kind == kind && (text.empty() || token->text == text);
    }
    void skip(size_t count) { at_ += count; }

    // The date part, if the tokens start with one.
    bool read_date(CalendarTime& time)
    {
        using Kind = Token::Kind;
        // Both signs must be the same, so "1/2-2000" does not match. The tests run in order, and
        // the earlier ones make sure that peek(1) is not null when its text is read.
        if (is(0, Kind::number) && (is(1, Kind::sign, u"/") || is(1, Kind::sign, u"-")) && is(2, Kind::number) &&
            is(3, Kind::sign, peek(1)->text) && is(4, Kind::number)) {
            const Token& first = *peek(0);
            // A first number of three or four digits is the year, as in 2024-03-05; otherwise the
            // month comes first, so 3/5/24 is 5 March 2024 and 31/12/1999 fails later on its
            // month.
            if (first.text.size() > 2) {
                time = {first.value, peek(2)->value, peek(4)->value};
            } else {
                time = {full_year(*peek(4)), first.value, peek(2)->value};
            }
            skip(5);
            return true;
        }
        // "31 December 1999"
        if (is(0, Kind::number) && is(1, Kind::word) && month_named(peek(1)->text) != 0 && is(2, Kind::number)) {
            time = {full_year(*peek(2)), month_named(peek(1)->text), peek(0)->value};
            skip(3);
            return true;
        }
        // "December 31, 1999", "Dec 31 1999"
        if (is(0, Kind::word) && month_named(peek(0)->text) != 0 && is(1, Kind::number)) {
            // The comma is optional, so the year is the third or the fourth token.
            const size_t year_at = is(2, Kind::sign, u",") ? 3 : 2;
            if (is(year_at, Kind::number)) {
                time = {full_year(*peek(year_at)), month_named(peek(0)->text), peek(1)->value};
                skip(year_at + 1);
                return true;
            }
        }
        return false;
    }

    // The time part, if the tokens start with one.
    bool read_time(CalendarTime& time)
    {
        using Kind = Token::Kind;
        if (!(is(0, Kind::number) && is(1, Kind::sign, u":") && is(2, Kind::number))) {
            return false;
        }
        time.hour = peek(0)->value;
        time.minute = peek(2)->value;
        skip(3);
        if (is(0, Kind::sign, u":") && is(1, Kind::number)) {
            time.second = peek(1)->value;
            skip(2);
        }
        if (is(0, Kind::word, u"am") || is(0, Kind::word, u"pm")) {
            if (time.hour < 1 || time.hour > 12) {
                // A 12-hour clock has no hour 0 or 13; 99 makes date_of refuse the whole text.
                time.hour = 99;
            } else {
                // 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13.
                time.hour = time.hour % 12 + (peek(0)->text == u"pm" ? 12 : 0);
            }
            skip(1);
        }
        return true;
    }

private:
    std::vector<Token> tokens_;
    size_t at_ = 0;
};

} // namespace

std::optional<double> date_from_text(std::u16string_view text)
{
    auto tokens = tokens_of(text);
    if (!tokens) {
        return std::nullopt;
    }
    DateReader reader(std::move(*tokens));
    // Starts from day 0, so a time alone gives just the fraction: "06:00" is 0.25.
    CalendarTime time{1899, 12, 30};
    const bool has_date = reader.read_date(time);
    const bool has_time = reader.read_time(time);
    // The date must come before the time, and a token left over, such as a date after the time,
    // makes the text invalid.
    if ((!has_date && !has_time) || !reader.at_end()) {
        return std::nullopt;
    }
    return date_of(time);
}

} // namespace vellum::platform
