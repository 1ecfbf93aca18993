// The key that names a statement row from one download of the statement to the next: the
// bank's own id, or, where the bank gives none, one made of what the row says and its place
// among the identical rows of its day.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "statement/formats/rows.h"

namespace tally::statement {

// "id:" and the bank's id; or, where the bank gives none or gives one to more than one row of
// the file (then it names neither), "made:" and the date, the cents, the check number, the text
// and the row's place (1 on) among the rows of its day that say all the same, joined by "|".
// A download is taken to cover whole days, so the same rows get the same places again, and
// two identical rows of one day stay two.
std::vector<std::string> rowKeys(std::span<const StatementRow> rows);

}  // namespace tally::statement
