// Matching the rows of a bank statement to the open documents of the register, one to one:
// each row and each document is used at most once, and nothing is cleared that has more than
// one answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/register_model.h"
#include "statement/formats/cents.h"
#include "statement/statement_rows.h"

namespace tally::statement {

inline constexpr int DefaultWindowDays = 4;
inline constexpr int LongestWindowDays = 14;

enum class Decision { Matched, Booked, Mismatch, Ambiguous, Possible, Enter, Seen };

// What a booked row becomes in the register.
enum class Booking {
  None,
  // A fee, as Remove Returned Documents books the service charge.
  ServiceCharge,
  // Interest, and with --book-all every other credit, as Remove Returned Documents books an
  // automatic deposit.
  AutoDeposit,
  // With --book-all, every other debit: a cleared automatic withdrawal on the bank date.
  Withdrawal,
  // A row of 0.00, which books nothing.
  Nothing,
};

struct RowMatch {
  Decision decision = Decision::Enter;
  // Matched: the entry (index into the register, 0 for entry 1) to clear. Mismatch: the check
  // of that number.
  std::optional<std::size_t> entry;
  // Ambiguous and possible: the documents it could be.
  std::vector<std::size_t> candidates;
  Booking booking = Booking::None;
  // What the report says of the row and what the user is to do about it.
  std::string note;
  // The row would be booked, but the register is full.
  bool noRoom = false;
  // Matched to a document that was cleared by hand already: the apply only remembers it.
  bool clearedBefore = false;
};

struct MatchOptions {
  int windowDays = DefaultWindowDays;
  bool bookAll = false;
  // For each entry of the register: a cleared document that no applied statement row names,
  // so cleared (or booked) by hand. A row it may stand for is never cleared or booked again.
  std::vector<bool> clearedByHand = {};
};

// `takesPart` tells the rows that are matched at all: a row the memory already knows (or knows
// with other cents) keeps the decision its caller gives it. `entries` is the register, entry
// 1 first; only open documents are matched. A row is booked only while the register has room
// for it.
std::vector<RowMatch> matchRows(std::span<const StatementRow> rows,
                                const std::vector<bool>& takesPart,
                                std::span<const RegisterEntry> entries,
                                const MatchOptions& options);

// The amount as the register holds it once written to its file and read back (seven
// significant digits, in single precision): what a register amount is compared with.
float registerAmount(std::int64_t cents);

// The date an automatic withdrawal's number (mmddyy) stands for, in the century that puts it
// nearest to `near`; nothing when the number is no date.
std::optional<std::chrono::year_month_day> withdrawalDate(float docNumber,
                                                          std::chrono::year_month_day near);
// The number an automatic withdrawal of this date is given: mmddyy.
float withdrawalNumber(std::chrono::year_month_day date);

}  // namespace tally::statement
