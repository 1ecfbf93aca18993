// Which rows of a statement the memory of applied rows (files/statement_seen.h) already knows.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/statement_seen.h"
#include "statement/statement_rows.h"

namespace tally::statement {

inline constexpr std::string_view SeenFileName = StatementSeenFileName;
using tally::SeenFile;
using tally::SeenRow;

// What the memory knows of one row of the statement.
enum class Recall {
  New,
  // Its key and its cents were applied before.
  Seen,
  // The bank gave it another id than the one applied before: a row of the same account, day
  // and cents whose key this statement no longer holds.
  SeenUnderOtherKey,
  // Its key was applied before with other cents.
  OtherCents,
  // It may have been applied before under an account id that need not be this account's (its
  // key, or its day and cents where it has no key the memory knows): it is never applied.
  Uncertain,
};
struct RowRecall {
  Recall recall = Recall::New;
  // The row of the memory it was found as (for every recall but New).
  std::optional<SeenRow> earlier;
};

// Whether two ids the banks give may name one account: equal once their masks (X, *, #,
// blanks and the like) are left out, or one the end of the other; an empty id (QIF, CSV) may
// be any.
bool mayBeOneAccount(std::string_view one, std::string_view other);

// For each row of one account's statement, with its key. The memory of a folder is of the
// folder's one account, whatever id a download gave it: a row known under another id that
// may be this account's, or from a download of another format (by its day and cents where
// the key differs), is seen; under an id that need not be this account's, uncertain.
std::vector<RowRecall> recallRows(std::string_view account, std::span<const StatementRow> rows,
                                  std::span<const std::string> keys,
                                  std::span<const SeenRow> memory);

}  // namespace tally::statement
