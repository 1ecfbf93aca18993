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

bool isArchiveName(std::string_view name) {
  return name.size() == ArchivePrefix.size() + MonthYearLength + ArchiveSuffix.size() &&
         name.starts_with(ArchivePrefix) && name.ends_with(ArchiveSuffix);
}

bool isMonthArchiveName(std::string_view name) {
  return isArchiveName(name) && isMonthYear(name.substr(ArchivePrefix.size(), MonthYearLength));
}

}  // namespace tally
