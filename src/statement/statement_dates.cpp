// Date texts of the statement formats to calendar dates.
#include "statement/statement_dates.h"

#include <cstdio>

namespace tally::statement {
namespace {

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The number the `count` digits at `pos` make, or -1 when they are not all digits.
int digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) {
    return -1;
  }
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!isDigit(text[i])) {
      return -1;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> calendarDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) {
    return std::nullopt;
  }
  return date;
}

int yearOfTwoDigits(int twoDigitYear) {
  return twoDigitYear >= 69 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

std::optional<std::chrono::year_month_day> compactDate(std::string_view text) {
  const int year = digitsAt(text, 0, 4);
  const int month = digitsAt(text, 4, 2);
  const int day = digitsAt(text, 6, 2);
  if (year < 0 || month < 0 || day < 0) {
    return std::nullopt;
  }
  return calendarDate(year, month, day);
}

std::optional<std::chrono::year_month_day> isoDate(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  if (text.size() > 10 && text[10] != 'T' && text[10] != ' ' && text[10] != 'Z' &&
      text[10] != '+' && text[10] != '-') {
    return std::nullopt;
  }
  const int year = digitsAt(text, 0, 4);
  const int month = digitsAt(text, 5, 2);
  const int day = digitsAt(text, 8, 2);
  if (year < 0 || month < 0 || day < 0) {
    return std::nullopt;
  }
  return calendarDate(year, month, day);
}

std::string isoText(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace tally::statement
