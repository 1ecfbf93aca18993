// Dates of the export: the mmddyy date of an automatic withdrawal, the month of an archive
// named CHKmmyy.ACV, and the ISO form the accounting tools read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "devices/clock.h"

namespace tally {

// Two-digit years 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068 (the POSIX rule).
int fullYear(int twoDigitYear);

int daysInMonth(int year, int month);

// The date a withdrawal's document number holds as mmddyy (31589 is March 15, 1989);
// nothing when the number is not a whole number or not a real date.
std::optional<CalendarDate> withdrawalDate(double documentNumber);

// The last day of the month an archive name "CHK" + mmyy + ".ACV" stands for; nothing when
// the four characters are not a month (CHKab12.ACV, CHK1326.ACV).
std::optional<CalendarDate> archiveMonthEnd(std::string_view archiveName);

// The day after `date`, a real date.
CalendarDate nextDay(CalendarDate date);

// YYYY-MM-DD.
std::string isoDate(CalendarDate date);

}  // namespace tally
