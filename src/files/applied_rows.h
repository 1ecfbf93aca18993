// statement.seen, the memory of every bank statement row applied to the register, so that no
// row is cleared or booked twice and the export can date a document by the bank's date: one
// line a row, written in the same commit as the register.
//
// The first line is "tallymate statement.seen 1"; then each line holds eight fields separated
// by tabs and ends with a line feed: the account's id, the row's key, its bank date as
// YYYY-MM-DD, its signed cents (money out negative), the number of the document it cleared or
// booked as that document is archived (without ClearedOffset), that document's amount in
// cents as the register holds it, its account code, and the day the row was applied. A
// number is reused (a deposit's or a service charge's index, a withdrawal's date), so only
// the number, amount and account code together, and the day, tell which document a row named.
// A ninth field keeps the bank's text of the row (its name and memo), cut to
// AppliedRowTextLength characters, which the export gives as the document's payee. Lines of
// five and of eight fields, written before the last fields were kept, are read as well. Tabs,
// line ends, backslashes and control characters inside the account, the key and the text are
// escaped.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/data_file_names.h"

namespace tally {

inline constexpr std::string_view AppliedRowsHeader = "tallymate statement.seen 1";
// The most characters of the bank's text the memory keeps of a row.
inline constexpr std::size_t AppliedRowTextLength = 120;

struct AppliedRow {
  std::string account;
  std::string key;
  std::chrono::year_month_day date{};
  std::int64_t cents = 0;
  std::int64_t document = 0;
  // Nothing on a line of five fields.
  std::optional<std::int64_t> documentCents;
  std::optional<int> accountCode;
  std::optional<std::chrono::year_month_day> appliedOn;
  // The bank's text; nothing on a line of five or eight fields.
  std::optional<std::string> text = std::nullopt;
  friend bool operator==(const AppliedRow&, const AppliedRow&) = default;
};

struct AppliedRowsFile {
  std::vector<AppliedRow> rows;
  // Empty when the whole file was read; else the reason, on `errorLine`.
  std::string error;
  int errorLine = 0;
};

// A missing file (nothing) is an empty memory.
AppliedRowsFile parseAppliedRows(const std::optional<std::string>& contents);

// The bank's text as the memory keeps it: its first AppliedRowTextLength characters (whole
// UTF-8 characters; a byte that is not one counts as one).
std::string appliedRowText(std::string_view text);

// The file with `added` after what it held (the header first when it held nothing).
std::string appliedRowsWith(const std::optional<std::string>& contents,
                            std::span<const AppliedRow> added);

// A backslash, a tab, a line feed and a carriage return become \\, \t, \n and \r, every other
// control byte (below 32, and 127) \xHH; all other bytes stay as they are.
std::string escapeField(std::string_view text);
// The text escapeField was given; nothing for an escape it never writes.
std::optional<std::string> unescapeField(std::string_view field);

}  // namespace tally
