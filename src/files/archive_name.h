// The names of the monthly archives: "CHK", the month and year as mmyy, ".ACV".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/calendar.h"

namespace tally {

inline constexpr std::string_view ArchivePrefix = "CHK";
inline constexpr std::string_view ArchiveSuffix = ".ACV";
inline constexpr std::size_t MonthYearLength = 4;

// A month answer names an archive when it is exactly four letters or digits; whether they
// form a real month is not tested.
bool isMonthYear(std::string_view answer);
// "CHK" + mmyy + ".ACV".
std::string archiveName(std::string_view monthYear);

// The name Output Archive File gives the archive of the month of `date`: CHK0324.ACV for any
// day of March 2024.
std::string archiveNameOfMonth(CalendarDate date);

// "CHK" + four characters + ".ACV": the shape of an archive name, whether or not the four
// characters are a month, or even letters and digits.
bool isArchiveName(std::string_view name);
// An archive name the program itself can write: its four characters are a month answer.
bool isMonthArchiveName(std::string_view name);

// The last day of the month an archive name stands for; nothing when its four characters are
// not a month (CHKab12.ACV, CHK1326.ACV).
std::optional<CalendarDate> archiveMonthEnd(std::string_view archiveName);

}  // namespace tally
