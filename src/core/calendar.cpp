// Calendar dates, two-digit years and withdrawal dates.
#include "core/calendar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/ascii.h"
#include "core/amounts.h"
#include "core/document_number.h"

namespace tally {

namespace {

namespace chrono = std::chrono;

constexpr int PivotYear = 69;
constexpr int LargestYear = 9999;

// The number the `count` digits at `pos` make, or -1 when they are not all digits.
int digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) {
    return -1;
  }
  int value = 0;
  for (std::size_t at = pos; at < pos + count; ++at) {
    if (!ascii::isDigit(text[at])) {
      return -1;
    }
    value = value * 10 + (text[at] - '0');
  }
  return value;
}

long daysBetween(CalendarDate a, CalendarDate b) {
  return std::labs((chrono::sys_days{a.chrono()} - chrono::sys_days{b.chrono()}).count());
}

}  // namespace

std::optional<CalendarDate> realDate(int year, int month, int day) {
  if (year < 1 || year > LargestYear || month < 1 || month > 12 || day < 1 || day > 31) {
    return std::nullopt;
  }
  const CalendarDate date{year, month, day};
  if (!date.chrono().ok()) {
    return std::nullopt;
  }
  return date;
}

int fullYear(int twoDigitYear) {
  return twoDigitYear >= PivotYear ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

CalendarDate monthEnd(int year, int month) {
  return chrono::year_month_day{chrono::year{year} / chrono::month{static_cast<unsigned>(month)} /
                                chrono::last};
}

CalendarDate nextDay(CalendarDate date) {
  return chrono::year_month_day{chrono::sys_days{date.chrono()} + chrono::days{1}};
}

std::optional<CalendarDate> withdrawalDate(float docNumber, CalendarDate near) {
  if (!(docNumber >= EarliestWithdrawalDate && docNumber <= LatestWithdrawalDate) ||
      docNumber != std::floor(docNumber)) {
    return std::nullopt;
  }
  const auto number = static_cast<int>(docNumber);
  const int month = number / 10000;
  const int day = number / 100 % 100;
  const int twoDigits = number % 100;
  const int century = near.year / 100 * 100;
  std::optional<CalendarDate> nearest;
  // In ascending order, so that of two equally near the earlier stays.
  for (const int year : {century - 100, century, century + 100}) {
    const auto date = realDate(year + twoDigits, month, day);
    if (date && (!nearest || daysBetween(*date, near) < daysBetween(*nearest, near))) {
      nearest = date;
    }
  }
  return nearest;
}

float withdrawalNumber(CalendarDate date) {
  const int twoDigits = (date.year % 100 + 100) % 100;
  return static_cast<float>(date.month * 10000 + date.day * 100 + twoDigits);
}

std::string withdrawalDateText(float docNumber) {
  constexpr std::size_t DateDigits = 6;
  const double size = std::isfinite(docNumber) ? std::fabs(static_cast<double>(docNumber)) : 0.0;
  // A single holds at most 39 whole digits.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0*.0f", static_cast<int>(DateDigits),
                roundHalfToEven(size));
  std::string digits = buffer;
  digits.erase(0, digits.size() - DateDigits);
  return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4, 2);
}

std::string isoText(CalendarDate date) {
  const auto within = [](int value, int largest) { return value >= 0 && value <= largest; };
  if (!within(date.year, 9999) || !within(date.month, 99) || !within(date.day, 99)) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
  }
  // The dates of every file: their digits put in place, as the reports write them by the
  // thousand.
  std::string text = "0000-00-00";
  const auto put = [&](std::size_t end, int value) {
    for (std::size_t at = end; value > 0; value /= 10) {
      text[--at] = static_cast<char>('0' + value % 10);
    }
  };
  put(4, date.year);
  put(7, date.month);
  put(10, date.day);
  return text;
}

std::optional<CalendarDate> dateOfIsoText(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const int year = digitsAt(text, 0, 4);
  const int month = digitsAt(text, 5, 2);
  const int day = digitsAt(text, 8, 2);
  if (year < 0 || month < 0 || day < 0) {
    return std::nullopt;
  }
  return realDate(year, month, day);
}

}  // namespace tally
