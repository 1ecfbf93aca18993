// Date texts of the statement formats to calendar dates.
#include "statement/formats/dates.h"

#include "base/ascii.h"
#include "core/calendar.h"

namespace tally::statement {
namespace {

using ascii::isDigit;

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
  const std::optional<CalendarDate> date = realDate(year, month, day);
  if (!date) {
    return std::nullopt;
  }
  return date->chrono();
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
  // A date-time goes on after the date with its time or its zone.
  if (text.size() > 10 && text[10] != 'T' && text[10] != ' ' && text[10] != 'Z' &&
      text[10] != '+' && text[10] != '-') {
    return std::nullopt;
  }
  const std::optional<CalendarDate> date = dateOfIsoText(text.substr(0, 10));
  if (!date) {
    return std::nullopt;
  }
  return date->chrono();
}

}  // namespace tally::statement
