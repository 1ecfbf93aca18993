// Calendar dates of statement rows: only real dates are made; the year rules of two-digit years.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tally::statement {

// The date, or nothing when it is not one (February 30, month 13, year 0).
std::optional<std::chrono::year_month_day> calendarDate(int year, int month, int day);

// Two-digit years 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068.
int yearOfTwoDigits(int twoDigitYear);

// The leading YYYYMMDD of an OFX date (time and zone after it are dropped), or the leading
// YYYY-MM-DD of an ISO date or date-time (CAMT); nothing when the text does not start with a
// real date.
std::optional<std::chrono::year_month_day> compactDate(std::string_view text);
std::optional<std::chrono::year_month_day> isoDate(std::string_view text);

// YYYY-MM-DD, as messages and reports show a date.
std::string isoText(std::chrono::year_month_day date);

}  // namespace tally::statement
