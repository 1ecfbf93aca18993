// QIF statements: the transactions of the bank (!Type:Bank), card (!Type:CCard) and cash or
// other-account sections; the sections of other kinds (categories, classes, investments,
// securities) are passed over. A section after an !Account record belongs to the account that
// record names (its N); other sections have no account id.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "statement/formats/rows.h"

namespace tally::statement {

StatementFile readQif(std::string_view fileName, std::string_view text);

// Quicken writes the month first; some banks, the day.
enum class QifDayOrder { MonthFirst, DayFirst };

// A QIF date: M/D/YY, M/D/YYYY, M/D'YY and M/D'YYYY (the apostrophe years are 2000 on, and
// may be padded with a blank: 2/10' 5), or D/M in their place where `order` says so;
// D.M.YYYY; YYYY-MM-DD. Two-digit years after "/" are 1969 to 2068.
std::optional<std::chrono::year_month_day> qifDate(std::string_view text,
                                                   QifDayOrder order = QifDayOrder::MonthFirst);

// The order of a file's dates: day first when some date can only be day first (25/12/2023)
// and none can only be month first; else month first.
QifDayOrder qifDayOrder(std::string_view text);

}  // namespace tally::statement
