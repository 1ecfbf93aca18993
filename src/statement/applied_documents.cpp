// Which cleared documents the applied rows name, and which were cleared by hand.
#include "statement/applied_documents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <span>

#include "core/cents.h"
#include "core/document_number.h"

namespace tally::statement {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Whether the applied row may name this document (numbered as the archive numbers it).
bool mayName(const AppliedRow& row, std::int64_t number, const RegisterEntry& entry) {
  if (row.document == 0 || row.document != number) {
    return false;
  }
  // A line written before the document's amount was kept: the row's own amount, as the
  // register would hold it.
  const std::int64_t cents =
      row.documentCents ? *row.documentCents : centsOf(registerAmount(std::llabs(row.cents)));
  if (cents != centsOf(entry.amount)) {
    return false;
  }
  return !row.accountCode || *row.accountCode == static_cast<int>(std::lround(entry.accountCode));
}

// Documents by their number as an archive keeps it, in their own order where alike, so that an
// applied row looks only at those of its number.
class ByArchiveNumber {
 public:
  template <typename NumberOf>
  ByArchiveNumber(std::size_t count, NumberOf numberOf) {
    order_.reserve(count);
    for (std::size_t at = 0; at < count; ++at) {
      order_.emplace_back(numberOf(at), at);
    }
    std::ranges::sort(order_);
  }

  // The documents of this number, each (number, place), in their order.
  std::span<const std::pair<std::int64_t, std::size_t>> of(std::int64_t number) const {
    const auto first =
        std::ranges::lower_bound(order_, number, {}, &std::pair<std::int64_t, std::size_t>::first);
    const auto last =
        std::ranges::upper_bound(order_, number, {}, &std::pair<std::int64_t, std::size_t>::first);
    return {first, last};
  }

 private:
  std::vector<std::pair<std::int64_t, std::size_t>> order_;
};

}  // namespace

std::int64_t archiveNumberOf(float docNumber) {
  return static_cast<std::int64_t>(decodeDocumentNumber(docNumber).archiveNumber);
}

std::vector<bool> clearedByHand(std::span<const RegisterEntry> entries,
                                std::span<const AppliedRow> appliedRows,
                                std::span<const ArchivedDocument> archived) {
  std::vector<bool> byHand(entries.size(), false);
  for (std::size_t at = 0; at < entries.size(); ++at) {
    byHand[at] = isCleared(entries[at]);
  }
  std::vector<bool> archiveTaken(archived.size(), false);
  // Rows that know the account code first, so that a row of an earlier line does not take
  // the document a row that knows it names.
  std::vector<const AppliedRow*> rows;
  for (const AppliedRow& row : appliedRows) {
    if (row.accountCode) {
      rows.push_back(&row);
    }
  }
  for (const AppliedRow& row : appliedRows) {
    if (!row.accountCode) {
      rows.push_back(&row);
    }
  }
  // Only a row of a number that a cleared document of the register has can name one.
  std::set<std::int64_t> clearedNumbers;
  for (const RegisterEntry& entry : entries) {
    if (isCleared(entry)) {
      clearedNumbers.insert(archiveNumberOf(entry.docNumber));
    }
  }
  const ByArchiveNumber archivedByNumber(archived.size(), [&](std::size_t at) {
    return archiveNumberOf(archived[at].entry.docNumber);
  });
  const ByArchiveNumber entriesByNumber(
      entries.size(), [&](std::size_t at) { return archiveNumberOf(entries[at].docNumber); });
  for (const AppliedRow* row : rows) {
    if (!clearedNumbers.contains(row->document)) {
      continue;
    }
    // An archive written on the day of the apply or later may hold the very document; one of a
    // row whose day is not known, any archive. A day's slack for the clock's time zone.
    bool archivedSince = false;
    for (const auto& [number, at] : archivedByNumber.of(row->document)) {
      const ArchivedDocument& document = archived[at];
      if (!archiveTaken[at] &&
          (!row->appliedOn || document.written >= sys_days{*row->appliedOn} - days{1}) &&
          mayName(*row, archiveNumberOf(document.entry.docNumber), document.entry)) {
        archiveTaken[at] = true;
        archivedSince = true;
        break;
      }
    }
    if (archivedSince) {
      continue;
    }
    for (const auto& [number, at] : entriesByNumber.of(row->document)) {
      if (byHand[at] && mayName(*row, archiveNumberOf(entries[at].docNumber), entries[at])) {
        byHand[at] = false;
        break;
      }
    }
  }
  return byHand;
}

}  // namespace tally::statement
