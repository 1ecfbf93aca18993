#include "export/calendar.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "base/ascii.h"
#include "core/register_model.h"
#include "files/archive_name.h"

namespace tally {

namespace {

namespace chrono = std::chrono;

constexpr int PivotYear = 69;

int twoDigits(std::string_view text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

chrono::year_month_day toChrono(CalendarDate date) {
  return chrono::year{date.year} / chrono::month{static_cast<unsigned>(date.month)} /
         chrono::day{static_cast<unsigned>(date.day)};
}

CalendarDate fromChrono(chrono::year_month_day date) {
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

}  // namespace

int fullYear(int twoDigitYear) {
  return twoDigitYear >= PivotYear ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

int daysInMonth(int year, int month) {
  const chrono::year_month_day_last last =
      chrono::year{year} / chrono::month{static_cast<unsigned>(month)} / chrono::last;
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::optional<CalendarDate> withdrawalDate(double documentNumber) {
  if (!(documentNumber >= EarliestWithdrawalDate && documentNumber <= LatestWithdrawalDate) ||
      documentNumber != std::floor(documentNumber)) {
    return std::nullopt;
  }
  const int number = static_cast<int>(documentNumber);
  const chrono::year_month_day date = chrono::year{fullYear(number % 100)} /
                                      chrono::month{static_cast<unsigned>(number / 10000)} /
                                      chrono::day{static_cast<unsigned>(number / 100 % 100)};
  if (!date.ok()) {
    return std::nullopt;
  }
  return fromChrono(date);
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
  const chrono::year_month month{chrono::year{fullYear(twoDigits(monthYear.substr(2)))},
                                 chrono::month{static_cast<unsigned>(twoDigits(monthYear))}};
  if (!month.ok()) {
    return std::nullopt;
  }
  return fromChrono(month / chrono::last);
}

CalendarDate nextDay(CalendarDate date) {
  return fromChrono(chrono::sys_days{toChrono(date)} + chrono::days{1});
}

std::string isoDate(CalendarDate date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace tally
