// One statement row on its way through the command: keyed, recalled from the applied rows,
// matched (or booked, or left for the user) with the reason why, and applied. Each step fills
// in its part of the same record, and both reports read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/compact_list.h"
#include "core/register_model.h"
#include "files/applied_rows.h"
#include "statement/formats/rows.h"
#include "statement/row_keys.h"

namespace tally::statement {

// The records are kept by the ten thousand: their small fields are a byte each.

// What the applied rows know of a row.
enum class Recall : std::uint8_t {
  New,
  // Its key and its cents were applied before.
  Seen,
  // The bank gave it another id than the one applied before: a row of the same account, day
  // and cents whose key this statement no longer holds.
  SeenUnderOtherKey,
  // Its key was applied before with other cents.
  OtherCents,
  // It may have been applied before under an account id that need not be this account's (its
  // key, or its day and cents where it has no key the applied rows know): it is never applied.
  Uncertain,
};

// Where a line of the report stands. Seen comes from the recall alone, Outstanding is a
// document of the register; the matcher gives the others.
enum class Status : std::uint8_t {
  Matched,
  Booked,
  Mismatch,
  Ambiguous,
  Possible,
  Enter,
  Seen,
  Outstanding,
  // A document an archive holds: done, like a seen row.
  Archived,
};

// What a booked row becomes in the register.
enum class Booking : std::uint8_t {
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

// The rule that decided a row; the reports word it.
enum class Rule : std::uint8_t {
  None,
  // The recall.
  AppliedBefore,
  AppliedUnderOtherKey,
  KeyAppliedWithOtherCents,
  MaybeAnotherAccount,
  // Checks by number.
  CheckByNumber,
  CheckClearedByHand,
  CheckOfOtherAmount,
  CheckTakenByAnotherRow,
  CheckAlreadyCleared,
  NoOpenCheck,
  // Rows without a check number.
  MayBeClearedByHand,
  PossibleCheck,
  WithdrawalByDate,
  WithdrawalTie,
  DepositByAmount,
  // Documents of the archives.
  ArchivedCheck,
  ArchivedWithdrawal,
  MayBeArchived,
  // Booked, or to be entered.
  ZeroAmount,
  ServiceCharge,
  Interest,
  BookedWithdrawal,
  BookedDeposit,
  EnterWithdrawal,
  EnterDeposit,
  RegisterFull,
};

// A document of an archive that a rule names.
struct ArchiveHit {
  std::string archive;
  // Numbered as the archive holds it.
  float number = 0;
  friend bool operator==(const ArchiveHit&, const ArchiveHit&) = default;
};

struct Reason {
  Rule rule = Rule::None;
  // A withdrawal by date: the days between its date and the bank date.
  std::int16_t days = 0;
  // A mismatch: the register's amount of the check.
  float registerAmount = 0;
  // A withdrawal to be entered: the date (mmddyy) nearest the bank date, within the window,
  // that Enter Automatic Withdrawals takes; nothing when every one there is taken.
  std::optional<float> freeDate = std::nullopt;
  // The documents the rule names, numbered as the register holds them: the one matched, the
  // check of a mismatch, the candidates of a tie or of a possible check.
  CompactList<float> documents = {};
  // The documents of the archives the row is, or may be.
  CompactList<ArchiveHit> archived = {};
};

// An index into the register (0 for entry 1): the register holds at most MaxEntries.
using EntryIndex = std::uint16_t;
static_assert(MaxEntries <= std::numeric_limits<EntryIndex>::max());

struct RowRecord {
  const StatementRow* row = nullptr;
  // The applied row it was recalled as (for every recall but New).
  const AppliedRow* earlier = nullptr;
  // Numbered as the archive numbers it (without ClearedOffset): the document cleared or
  // booked, the one the applied rows name for a row seen before, for a mismatch the check of
  // that number, for a possible check the one it may be.
  std::optional<std::int64_t> document;
  Reason reason;
  // Matched: the entry to clear.
  std::optional<EntryIndex> entry;
  // The key's text is made from the row: keyText().
  RowKey key;
  Recall recall = Recall::New;
  Status status = Status::Enter;
  Booking booking = Booking::None;
  // The row would be booked, but the register is full.
  bool noRoom = false;
  // Matched to a document that was cleared by hand already: the apply only remembers it.
  bool clearedBefore = false;

  // Whether the matching decides the row: the applied rows know nothing of it.
  bool isNew() const { return recall == Recall::New; }
  // The text of the row's key, as the applied rows keep it.
  std::string keyText() const { return tally::statement::keyText(*row, key); }
};

// One record for each row, in the statement's order, each pointing at its row.
std::vector<RowRecord> recordsOf(std::span<const StatementRow> rows);

}  // namespace tally::statement
