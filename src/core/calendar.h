// Dates of the register: the one date type, the two-digit years, the mmddyy date of an
// automatic withdrawal both ways, and the ISO form YYYY-MM-DD.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tally {

// A day of the calendar. It is made from the standard's civil date wherever one is given, so
// that code that reckons with std::chrono hands its dates on as they are.
struct CalendarDate {
  int year = 2000;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31

  constexpr CalendarDate() = default;
  constexpr CalendarDate(int y, int m, int d) : year(y), month(m), day(d) {}
  constexpr CalendarDate(std::chrono::year_month_day date)
      : year(static_cast<int>(date.year())),
        month(static_cast<int>(static_cast<unsigned>(date.month()))),
        day(static_cast<int>(static_cast<unsigned>(date.day()))) {}

  constexpr std::chrono::year_month_day chrono() const {
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
           std::chrono::day{static_cast<unsigned>(day)};
  }

  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// The date, or nothing when it is not one (February 30, month 13, year 0 or past 9999).
std::optional<CalendarDate> realDate(int year, int month, int day);

// Two-digit years 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068 (the POSIX rule): the
// year of a text that has no date beside it to be near to, such as an archive's mmyy.
int fullYear(int twoDigitYear);

// The last day of the month of `year`.
CalendarDate monthEnd(int year, int month);

CalendarDate nextDay(CalendarDate date);

// The date an automatic withdrawal's number mmddyy holds (31589 is March 15 of a year ending
// in 89), in the century that puts it nearest to `near`, the date it is compared with; of two
// equally near, the earlier. Nothing when the number is not a whole number in the withdrawal
// range or its digits are not a real date.
std::optional<CalendarDate> withdrawalDate(float docNumber, CalendarDate near);
// The number a withdrawal of this date is given: mmddyy, 31589 for March 15, 1989.
float withdrawalNumber(CalendarDate date);
// The number's digits as the entry screen shows a withdrawal's date: padded on the left with
// zeros to six (the last six when it has more), with a slash after the second and the fourth:
// 10588 is "01/05/88". A negative number shows the digits of its size and a fraction is first
// rounded to a whole number (halves to even), so every number gives eight characters.
std::string withdrawalDateText(float docNumber);

// YYYY-MM-DD.
std::string isoText(CalendarDate date);
// The date of a YYYY-MM-DD text; nothing for any other text or an impossible date.
std::optional<CalendarDate> dateOfIsoText(std::string_view text);

}  // namespace tally
