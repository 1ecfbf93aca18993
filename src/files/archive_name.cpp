#include "files/archive_name.h"

#include <algorithm>

#include "base/ascii.h"

namespace tally {

bool isMonthYear(std::string_view answer) {
  return answer.size() == MonthYearLength &&
         std::all_of(answer.begin(), answer.end(), ascii::isLetterOrDigit);
}

std::string archiveName(std::string_view monthYear) {
  return std::string(ArchivePrefix) + std::string(monthYear) + std::string(ArchiveSuffix);
}

std::string archiveNameOfMonth(CalendarDate date) {
  const auto twoDigits = [](int value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  };
  return archiveName(twoDigits(date.month) + twoDigits(((date.year % 100) + 100) % 100));
}

bool isArchiveName(std::string_view name) {
  return name.size() == ArchivePrefix.size() + MonthYearLength + ArchiveSuffix.size() &&
         name.starts_with(ArchivePrefix) && name.ends_with(ArchiveSuffix);
}

bool isMonthArchiveName(std::string_view name) {
  return isArchiveName(name) && isMonthYear(name.substr(ArchivePrefix.size(), MonthYearLength));
}

std::optional<CalendarDate> archiveMonthEnd(std::string_view archiveName) {
  if (!isArchiveName(archiveName)) {
    return std::nullopt;
  }
  const std::string_view monthYear = archiveName.substr(ArchivePrefix.size(), MonthYearLength);
  if (!std::all_of(monthYear.begin(), monthYear.end(), ascii::isDigit)) {
    return std::nullopt;
  }
  const int month = (monthYear[0] - '0') * 10 + (monthYear[1] - '0');
  const int year = fullYear((monthYear[2] - '0') * 10 + (monthYear[3] - '0'));
  if (!realDate(year, month, 1)) {
    return std::nullopt;
  }
  return monthEnd(year, month);
}

}  // namespace tally
