#include "export/calendar.h"

#include <cmath>
#include <cstdio>

#include "base/ascii.h"
#include "core/register_model.h"
#include "files/archive_name.h"

namespace tally {

namespace {

constexpr int PivotYear = 69;

int twoDigits(std::string_view text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

int fullYear(int twoDigitYear) {
  return twoDigitYear >= PivotYear ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

int daysInMonth(int year, int month) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Days[month - 1];
}

std::optional<CalendarDate> withdrawalDate(double documentNumber) {
  if (!(documentNumber >= EarliestWithdrawalDate && documentNumber <= LatestWithdrawalDate) ||
      documentNumber != std::floor(documentNumber)) {
    return std::nullopt;
  }
  const int number = static_cast<int>(documentNumber);
  const CalendarDate date{fullYear(number % 100), number / 10000, number / 100 % 100};
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > daysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

std::optional<CalendarDate> archiveMonthEnd(std::string_view archiveName) {
  if (!isArchiveName(archiveName)) {
    return std::nullopt;
  }
  const std::string_view monthYear = archiveName.substr(ArchivePrefix.size(), MonthYearLength);
  for (const char ch : monthYear) {
    if (!ascii::isDigit(ch)) {
      return std::nullopt;
    }
  }
  const int month = twoDigits(monthYear);
  if (month < 1 || month > 12) {
    return std::nullopt;
  }
  const int year = fullYear(twoDigits(monthYear.substr(2)));
  return CalendarDate{year, month, daysInMonth(year, month)};
}

CalendarDate firstOfNextMonth(CalendarDate date) {
  return date.month == 12 ? CalendarDate{date.year + 1, 1, 1}
                          : CalendarDate{date.year, date.month + 1, 1};
}

std::string isoDate(CalendarDate date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace tally
