// Matching the rows of a bank statement to the open documents of the register, one to one:
// each row and each document is used at most once, and nothing is cleared that has more than
// one answer.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/register_model.h"
#include "statement/applied_documents.h"
#include "statement/match_window.h"
#include "statement/row_record.h"

namespace tally::statement {

struct MatchOptions {
  int windowDays = DefaultWindowDays;
  bool bookAll = false;
  // For each entry of the register: a cleared document that no applied statement row names,
  // so cleared (or booked) by hand. A row it may stand for is never cleared or booked again.
  std::vector<bool> clearedByHand = {};
  // The documents of the archives a row may be in (those of the months of the rows and of the
  // months before and after). A row one of them may be is never cleared, booked or entered
  // again.
  std::vector<ArchivedDocument> archived = {};
};

// Decides every new record (one the applied rows know nothing of) and leaves the others as
// the recall decided them. `entries` is the register, entry 1 first; only open documents are
// matched. A row is booked only while the register has room for it.
void matchRows(std::span<RowRecord> records, std::span<const RegisterEntry> entries,
               const MatchOptions& options);

}  // namespace tally::statement
