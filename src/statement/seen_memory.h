// statement.seen, the memory of every statement row applied to the register, so that no row
// is cleared or booked twice: one line a row, written in the same commit as the register.
//
// The first line is "tallymate statement.seen 1"; then each line holds five fields separated
// by tabs and ends with a line feed: the account's id, the row's key (row_keys.h), its bank
// date as YYYY-MM-DD, its signed cents, and the number of the document it cleared or booked
// as that document is archived (without ClearedOffset). Tabs, line ends, backslashes and
// control characters inside the first two fields are escaped (text_escape.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/data_file_names.h"
#include "statement/statement_rows.h"

namespace tally::statement {

inline constexpr std::string_view SeenFileName = StatementSeenFileName;
inline constexpr std::string_view SeenFileHeader = "tallymate statement.seen 1";

struct SeenRow {
  std::string account;
  std::string key;
  std::chrono::year_month_day date{};
  std::int64_t cents = 0;
  std::int64_t document = 0;
  friend bool operator==(const SeenRow&, const SeenRow&) = default;
};

struct SeenFile {
  std::vector<SeenRow> rows;
  // Empty when the whole file was read; else the reason, on `errorLine`.
  std::string error;
  int errorLine = 0;
};

// A missing file (nothing) is an empty memory.
SeenFile parseSeenFile(const std::optional<std::string>& contents);

// The file with `added` after what it held (the header first when it held nothing).
std::string seenFileWith(const std::optional<std::string>& contents,
                         std::span<const SeenRow> added);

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
};
struct RowRecall {
  Recall recall = Recall::New;
  // The row of the memory it was found as (for every recall but New).
  std::optional<SeenRow> earlier;
};

// For each row of one account's statement, with its key.
std::vector<RowRecall> recallRows(std::string_view account, std::span<const StatementRow> rows,
                                  std::span<const std::string> keys,
                                  std::span<const SeenRow> memory);

}  // namespace tally::statement
