// One check printed onto the continuous check forms in the printer.
#pragma once

#include <string_view>

#include "core/register_model.h"
#include "devices/printer.h"

namespace tally {

// The lines one check takes; the forms are expected this far apart.
inline constexpr int CheckFormLines = 17;

// Prints one check in 17 lines: the run date at column 47, the amount in figures ("####.##")
// at column 46, the words filled with "*" to 55 characters, the payee's name, address and
// city from column 8 and the memo after "  For: "; a control character in those fields is
// printed as a blank. A double-strike check begins with the escape sequence that switches
// double strike on; the sequence counts one position, so the date then stands one column
// further left. Fields are printed whole: the printer's own line
// break at 80 positions is all that splits a very long one.
void printCheckForm(Printer& printer, const AutoPayee& check, std::string_view checkRunDate,
                    std::string_view amountWords, bool doubleStrike);

}  // namespace tally
