#pragma once

// Dates (DATE: days since midnight, 30 December 1899, the time of day as
// the fraction's absolute value) as calendar fields and as the invariant
// locale's texts.

#include <optional>
#include <string>
#include <string_view>

namespace vellum::platform {

struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day_of_week = 0; // 0 for Sunday
};

// Whether date lies in the dates the calendar covers: from 1 January 100
// up to the end of 31 December 9999.
bool is_calendar_date(double date);
// The date of fields in range (years 100 to 9999, the day in its month,
// 24-hour times); nothing otherwise. The day of the week is not looked at.
std::optional<double> date_of(const CalendarTime& time);
// The calendar time of a date, to the nearest second (through the nearest
// millisecond); nothing outside the calendar's dates.
std::optional<CalendarTime> calendar_of(double date);

// "MM/dd/yyyy HH:mm:ss"; the date alone for a whole number of days, the
// time alone on day 0 (30 December 1899); nothing outside the calendar's dates.
std::optional<std::u16string> date_text(double date);
// A date, a time, or a date and a time after it, between optional white
// space. Dates: month/day/year or month-day-year, year-month-day (a year of
// three or four digits first), "31 December 1999", "December 31, 1999"
// (months by name or their first three letters, any case). Times:
// hours:minutes[:seconds] with an optional AM or PM. Years of one or two
// digits are 2000 to 2029 below 30, else 1930 to 1999. Nothing for any
// other text or a field out of range.
std::optional<double> date_from_text(std::u16string_view text);

} // namespace vellum::platform
