// Calendar dates of statement rows: only real dates are made; the year rules of two-digit years.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace tally::statement {

// The date as the readers keep it, or nothing when it is not one (February 30, month 13,
// year 0).
std::optional<std::chrono::year_month_day> calendarDate(int year, int month, int day);

// The leading YYYYMMDD of an OFX date (time and zone after it are dropped), or the leading
// YYYY-MM-DD of an ISO date or date-time (CAMT); nothing when the text does not start with a
// real date.
std::optional<std::chrono::year_month_day> compactDate(std::string_view text);
std::optional<std::chrono::year_month_day> isoDate(std::string_view text);

}  // namespace tally::statement
