// The recall: which rows of a statement the applied rows (files/applied_rows.h) already know.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/applied_rows.h"
#include "statement/row_record.h"

namespace tally::statement {

using tally::AppliedRow;

// Whether two ids the banks give may name one account: equal once their masks (X, *, #,
// blanks and the like) are left out, or one the end of the other; an empty id (QIF, CSV) may
// be any.
bool mayBeOneAccount(std::string_view one, std::string_view other);

// Fills in the recall of each record of one account's statement, and decides the rows the
// applied rows know: seen, or (its key with other cents, or under an account id that need not be
// this one) left for the user. The applied rows of a folder are of the folder's one account,
// whatever id a download gave it: a row known under another id that may be this account's, or from
// a download of another format (by its day and cents where the key differs), is seen; under an id
// that need not be this account's, uncertain. The records point into `appliedRows`.
void recallRows(std::string_view account, std::span<RowRecord> records,
                std::span<const AppliedRow> appliedRows);

}  // namespace tally::statement
