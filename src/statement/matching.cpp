// The matching of statement rows to the register's open documents, rule by rule.
#include "statement/matching.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "core/calendar.h"
#include "core/cents.h"
#include "core/document_number.h"
#include "files/archive_name.h"

namespace tally::statement {

namespace {

using std::chrono::sys_days;

// The kind of an open document; nothing for a cleared one.
std::optional<DocumentKind> openKindOf(const RegisterEntry& entry) {
  const DocumentNumber number = decodeDocumentNumber(entry.docNumber);
  return number.cleared ? std::nullopt : std::optional(number.kind);
}

long daysApart(CalendarDate one, std::chrono::year_month_day other) {
  return std::labs((sys_days{one.chrono()} - sys_days{other}).count());
}

// Entries (of the register, of the archives) ordered by a float they hold (an amount, a
// number), in their own order where they hold the same, so that a row looks only at those it
// may be. Equal floats are one key, as == compares them; a NaN equals nothing, and is left out.
class EntryOrder {
 public:
  // Of `count` entries, by what `keyOf` gives each (nothing to leave it out).
  template <typename KeyOf>
  EntryOrder(std::size_t count, KeyOf keyOf) {
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(count);
    for (std::size_t entry = 0; entry < count; ++entry) {
      const std::optional<float> key = keyOf(entry);
      if (key && !std::isnan(*key)) {
        order.emplace_back(*key, entry);
      }
    }
    std::ranges::sort(order, [](const auto& one, const auto& other) {
      return one.first < other.first || (!(other.first < one.first) && one.second < other.second);
    });
    keys_.reserve(order.size());
    entries_.reserve(order.size());
    for (const auto& [key, entry] : order) {
      keys_.push_back(key);
      entries_.push_back(entry);
    }
  }

  // The entries that hold `key`, in register order.
  std::span<const std::size_t> of(float key) const {
    const auto first = std::ranges::lower_bound(keys_, key);
    const auto last = std::ranges::upper_bound(keys_, key);
    return std::span(entries_).subspan(static_cast<std::size_t>(first - keys_.begin()),
                                       static_cast<std::size_t>(last - first));
  }

 private:
  std::vector<float> keys_;
  std::vector<std::size_t> entries_;
};

// Flags the matching tests again and again, a byte each: quicker to read than the bits of a
// std::vector<bool>.
using Flags = std::vector<char>;

// The state of the matching: which rows are decided and which documents are taken.
class Matcher {
 public:
  Matcher(std::span<RowRecord> records, std::span<const RegisterEntry> entries,
          const MatchOptions& options)
      : records_(records),
        entries_(entries),
        options_(options),
        open_(records.size(), false),
        taken_(entries.size(), false),
        disputed_(entries.size(), false),
        amountOf_(records.size()),
        byHand_(entries.size(), false),
        openKinds_(openKindsOf(entries)),
        openChecksByAmount_(entries.size(), openAmountOf(DocumentKind::Check)),
        openWithdrawalsByAmount_(entries.size(), openAmountOf(DocumentKind::AutomaticWithdrawal)),
        openDepositsByAmount_(entries.size(), openAmountOf(DocumentKind::Deposit)),
        byNumber_(entries.size(),
                  [entries](std::size_t entry) { return std::optional(entries[entry].docNumber); }),
        archivedKinds_(archivedKindsOf(options.archived)),
        archivedByAmount_(options.archived.size(),
                          [&archived = options.archived](std::size_t at) {
                            return std::optional(archived[at].entry.amount);
                          }),
        archiveTaken_(options.archived.size(), false) {
    for (std::size_t entry = 0; entry < entries.size() && entry < options.clearedByHand.size();
         ++entry) {
      byHand_[entry] = options.clearedByHand[entry] && isCleared(entries[entry]);
      if (byHand_[entry]) {
        handCleared_.push_back(entry);
      }
    }
    // A statement repeats few amounts many times, and each one's conversion goes through text:
    // each is converted and looked up once.
    std::unordered_map<std::int64_t, std::uint32_t> amountOfCents;
    for (std::size_t row = 0; row < records.size(); ++row) {
      open_[row] = records[row].isNew();
      const std::int64_t cents = -records[row].row->cents;
      const auto known =
          amountOfCents.try_emplace(cents, static_cast<std::uint32_t>(amounts_.size()));
      if (known.second) {
        amounts_.push_back(documentsOfAmount(registerAmount(cents)));
      }
      amountOf_[row] = known.first->second;
    }
    room_ = entries.size() < MaxEntries ? MaxEntries - static_cast<int>(entries.size()) : 0;
  }

  void run() {
    checksByNumber();
    clearedByHand();
    // Before the open documents are matched by amount: a row an archive may hold was already
    // reconciled, and is no open document's.
    archivedRows();
    // Before the withdrawals: a debit that may be a check whose number the bank left out
    // clears nothing, even where a withdrawal of its amount is near.
    possibleChecks();
    withdrawalsByDate();
    depositsByNumber();
    bookTheRest();
  }

 private:
  // A document a row may be, and the days between their dates.
  struct Candidate {
    long days;
    std::size_t entry;
  };
  // An amount rows move, and the documents of it they may be (each in its own order).
  struct AmountDocuments {
    // Money out, as the register would hold it.
    float moneyOut;
    std::span<const std::size_t> openChecks;
    std::span<const std::size_t> openWithdrawals;
    // Those of the money in.
    std::span<const std::size_t> openDeposits;
    std::span<const std::size_t> archivedOut;
    std::span<const std::size_t> archivedIn;
    // The open deposits, lowest number first, and how many of the first are known taken.
    std::vector<std::size_t> depositsLowestFirst = {};
    std::size_t depositsPassed = 0;
  };
  // A row that withdrawals may be, and where its candidates are among those of all the rows.
  struct RowCandidates {
    std::size_t row;
    std::size_t first;
    std::size_t count;
    std::span<const Candidate> of(std::span<const Candidate> all) const {
      return all.subspan(first, count);
    }
  };

  const StatementRow& rowAt(std::size_t row) const { return *records_[row].row; }

  static std::vector<std::optional<DocumentKind>> openKindsOf(
      std::span<const RegisterEntry> entries) {
    std::vector<std::optional<DocumentKind>> kinds;
    kinds.reserve(entries.size());
    for (const RegisterEntry& entry : entries) {
      kinds.push_back(openKindOf(entry));
    }
    return kinds;
  }
  static std::vector<DocumentKind> archivedKindsOf(std::span<const ArchivedDocument> archived) {
    std::vector<DocumentKind> kinds;
    kinds.reserve(archived.size());
    for (const ArchivedDocument& document : archived) {
      kinds.push_back(
          documentKindOf(decodeArchivedNumber(document.entry.docNumber), document.entry.payee));
    }
    return kinds;
  }
  // The amount of an entry that is an open document of this kind.
  std::function<std::optional<float>(std::size_t)> openAmountOf(DocumentKind kind) const {
    return [this, kind](std::size_t entry) {
      return openKinds_[entry] == kind ? std::optional(entries_[entry].amount) : std::nullopt;
    };
  }
  AmountDocuments documentsOfAmount(float moneyOut) const {
    AmountDocuments documents{moneyOut,
                              openChecksByAmount_.of(moneyOut),
                              openWithdrawalsByAmount_.of(moneyOut),
                              openDepositsByAmount_.of(-moneyOut),
                              archivedByAmount_.of(moneyOut),
                              archivedByAmount_.of(-moneyOut)};
    documents.depositsLowestFirst.assign(documents.openDeposits.begin(),
                                         documents.openDeposits.end());
    std::ranges::stable_sort(documents.depositsLowestFirst, {},
                             [this](std::size_t entry) { return entries_[entry].docNumber; });
    return documents;
  }
  // The row's money out, as the register would hold it.
  float amountOf(std::size_t row) const { return amounts_[amountOf_[row]].moneyOut; }
  // The archived documents of the amount the row moves (out or in), in their order.
  std::span<const std::size_t> archivedOfAmount(std::size_t row) const {
    const AmountDocuments& documents = amounts_[amountOf_[row]];
    return rowAt(row).cents < 0 ? documents.archivedOut : documents.archivedIn;
  }
  // The open checks a debit of the row's amount may be.
  std::span<const std::size_t> openChecksOf(std::size_t row) const {
    return amounts_[amountOf_[row]].openChecks;
  }
  // The open deposits a credit of the row's amount may be.
  std::span<const std::size_t> openDepositsOf(std::size_t row) const {
    return amounts_[amountOf_[row]].openDeposits;
  }

  bool isOpen(std::size_t entry, DocumentKind kind) const { return openKinds_[entry] == kind; }

  // The open withdrawals of any amount whose dates are within the window of `near`, nearest
  // first (in register order where as near). The date of a withdrawal within the window is one
  // of the window's days, so only the numbers of those days are looked up. The rows of a
  // statement come day by day: the last day's are kept.
  std::span<const Candidate> withdrawalsNear(std::chrono::year_month_day near) {
    if (withdrawalsNearDay_ == near && withdrawalsNearKnown_) {
      return withdrawalsNear_;
    }
    withdrawalsNearKnown_ = true;
    withdrawalsNearDay_ = near;
    withdrawalsNear_.clear();
    for (int offset = -options_.windowDays; offset <= options_.windowDays; ++offset) {
      const CalendarDate day(sys_days{near} + std::chrono::days{offset});
      for (const std::size_t entry : byNumber_.of(withdrawalNumber(day))) {
        if (!isOpen(entry, DocumentKind::AutomaticWithdrawal)) {
          continue;
        }
        // Its number names that day in other centuries too: the date nearest the bank date is
        // the withdrawal's.
        const std::optional<CalendarDate> date = withdrawalDate(entries_[entry].docNumber, near);
        if (date && daysApart(*date, near) <= options_.windowDays) {
          withdrawalsNear_.push_back({daysApart(*date, near), entry});
        }
      }
    }
    // A window longer than a year would find a number twice.
    std::ranges::sort(withdrawalsNear_, {}, [](const Candidate& candidate) {
      return std::pair(candidate.days, candidate.entry);
    });
    withdrawalsNear_.erase(std::unique(withdrawalsNear_.begin(), withdrawalsNear_.end(),
                                       [](const Candidate& one, const Candidate& other) {
                                         return one.days == other.days && one.entry == other.entry;
                                       }),
                           withdrawalsNear_.end());
    return withdrawalsNear_;
  }

  // The row is a debit of the document's amount: what a check or a withdrawal takes out. A
  // debit never clears a deposit (not even a deposit's negative correction), nor a credit a
  // negative withdrawal, so that a wrong entry stays open where Balance Statement shows it.
  bool sameOutgoing(std::size_t row, std::size_t entry) const {
    return rowAt(row).cents < 0 && entries_[entry].amount == amountOf(row);
  }
  // The row is a credit of the document's amount: what a deposit brings in.
  bool sameIncoming(std::size_t row, std::size_t entry) const {
    return rowAt(row).cents > 0 && entries_[entry].amount == -amountOf(row);
  }

  void decide(std::size_t row, Status status, Reason reason) {
    records_[row].status = status;
    records_[row].reason = std::move(reason);
    open_[row] = false;
  }

  void decide(std::size_t row, Status status, Rule rule) {
    decide(row, status, Reason{.rule = rule});
  }

  const ArchivedDocument& archivedAt(std::size_t at) const { return options_.archived[at]; }

  DocumentKind archivedKind(std::size_t at) const { return archivedKinds_[at]; }

  // The row moves the document's amount the way the document's kind does.
  bool sameAmountAs(std::size_t row, const RegisterEntry& entry) const {
    const std::int64_t cents = rowAt(row).cents;
    return (cents < 0 && entry.amount == amountOf(row)) ||
           (cents > 0 && entry.amount == -amountOf(row));
  }

  ArchiveHit hitOf(std::size_t at) const {
    return {archivedAt(at).archive, archivedAt(at).entry.docNumber};
  }

  // The row is the archived document: done, nothing is cleared.
  void archive(std::size_t row, std::size_t at, Rule rule, long days = 0) {
    archiveTaken_[at] = true;
    records_[row].document = static_cast<std::int64_t>(archivedAt(at).entry.docNumber);
    decide(row, Status::Archived,
           Reason{.rule = rule, .days = static_cast<std::int16_t>(days), .archived = {hitOf(at)}});
  }

  void match(std::size_t row, std::size_t entry, Rule rule, long days = 0) {
    records_[row].entry = static_cast<EntryIndex>(entry);
    taken_[entry] = true;
    decide(row, Status::Matched,
           Reason{.rule = rule,
                  .days = static_cast<std::int16_t>(days),
                  .documents = {entries_[entry].docNumber}});
  }

  // The documents' numbers, as a reason names them.
  CompactList<float> numbersOf(std::span<const std::size_t> which) const {
    CompactList<float> numbers;
    numbers.reserve(which.size());
    for (const std::size_t entry : which) {
      numbers.push_back(entries_[entry].docNumber);
    }
    return numbers;
  }

  // Rule 1: a check number finds the open check of that number, in register order.
  void checksByNumber() {
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber == 0) {
        continue;
      }
      if (const auto entry = findCheck(row, numbered(row), true)) {
        match(row, *entry, Rule::CheckByNumber);
      }
    }
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber == 0) {
        continue;
      }
      const auto number = static_cast<float>(rowAt(row).checkNumber);
      const std::span<const std::size_t> ofItsNumber = numbered(row);
      if (const auto cleared = findHandClearedCheck(row)) {
        records_[row].clearedBefore = true;
        match(row, *cleared, Rule::CheckClearedByHand);
      } else if (const auto archived = findArchivedCheck(row)) {
        archive(row, *archived, Rule::ArchivedCheck);
      } else if (const auto entry = findCheck(row, ofItsNumber, false)) {
        records_[row].entry = static_cast<EntryIndex>(*entry);
        records_[row].document = static_cast<std::int64_t>(entries_[*entry].docNumber);
        decide(row, Status::Mismatch,
               Reason{.rule = Rule::CheckOfOtherAmount,
                      .registerAmount = entries_[*entry].amount,
                      .documents = {entries_[*entry].docNumber}});
      } else if (anyTaken(ofItsNumber)) {
        decide(row, Status::Enter, Rule::CheckTakenByAnotherRow);
      } else if (!byNumber_.of(clearedNumber(number)).empty()) {
        decide(row, Status::Enter, Rule::CheckAlreadyCleared);
      } else {
        decide(row, Status::Enter, Rule::NoOpenCheck);
      }
    }
  }

  // The entries numbered as the row's check.
  std::span<const std::size_t> numbered(std::size_t row) const {
    return byNumber_.of(static_cast<float>(rowAt(row).checkNumber));
  }

  // The first of the check's entries no row has taken (of the row's amount, if asked).
  std::optional<std::size_t> findCheck(std::size_t row, std::span<const std::size_t> numbered,
                                       bool sameAmount) const {
    for (const std::size_t entry : numbered) {
      if (!taken_[entry] && (!sameAmount || sameOutgoing(row, entry))) {
        return entry;
      }
    }
    return std::nullopt;
  }

  std::optional<std::size_t> findHandClearedCheck(std::size_t row) const {
    if (handCleared_.empty()) {
      return std::nullopt;
    }
    const float number = clearedNumber(static_cast<float>(rowAt(row).checkNumber));
    for (const std::size_t entry : byNumber_.of(number)) {
      if (byHand_[entry] && !taken_[entry] && sameOutgoing(row, entry)) {
        return entry;
      }
    }
    return std::nullopt;
  }

  std::optional<std::size_t> findArchivedCheck(std::size_t row) const {
    for (const std::size_t at : archivedOfAmount(row)) {
      if (!archiveTaken_[at] && archivedKind(at) == DocumentKind::Check &&
          archivedAt(at).entry.docNumber == static_cast<float>(rowAt(row).checkNumber) &&
          rowAt(row).cents < 0 && sameAmountAs(row, archivedAt(at).entry)) {
        return at;
      }
    }
    return std::nullopt;
  }

  // The archived withdrawal of the row's amount nearest its date within the window, of those
  // no other row is.
  std::optional<Candidate> nearestArchivedWithdrawal(std::size_t row) const {
    std::optional<Candidate> nearest;
    for (const std::size_t at : archivedOfAmount(row)) {
      if (archiveTaken_[at] || archivedKind(at) != DocumentKind::AutomaticWithdrawal ||
          rowAt(row).cents >= 0 || !sameAmountAs(row, archivedAt(at).entry)) {
        continue;
      }
      const auto date = withdrawalDate(archivedAt(at).entry.docNumber, rowAt(row).date);
      if (!date) {
        continue;
      }
      const long days = daysApart(*date, rowAt(row).date);
      if (days <= options_.windowDays && (!nearest || days < nearest->days)) {
        nearest = Candidate{days, at};
      }
    }
    return nearest;
  }

  // An archived document without a date of its own (a deposit, an automatic deposit, a
  // service charge) was on a statement of its archive's month: a row of that month or before,
  // or of the first days after it as a statement that ends early in the next month has them.
  // A row later than that is the next month's, such as the same fee a month on.
  bool mayBeInItsMonth(std::size_t row, std::size_t at) const {
    const auto monthEnd = archiveMonthEnd(archivedAt(at).archive);
    return !monthEnd || sys_days{rowAt(row).date} <=
                            sys_days{monthEnd->chrono()} + std::chrono::days{LongestWindowDays};
  }

  // A row without a check number that a document of the archives may be. An archived
  // withdrawal within the window is the row, unless an open one is as near or nearer; an
  // archived service charge, deposit or automatic deposit of its amount may be the row, which
  // is then left to the user.
  void archivedRows() {
    if (options_.archived.empty()) {
      return;
    }
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber != 0 || rowAt(row).cents == 0) {
        continue;
      }
      CompactList<ArchiveHit> hits;
      // The open documents the row may be as well.
      std::vector<std::size_t> openToo;
      if (const auto withdrawal = nearestArchivedWithdrawal(row)) {
        std::vector<Candidate>& open = scratchCandidates_;
        open.clear();
        withdrawalCandidates(row, open);
        if (open.empty() || open.front().days > withdrawal->days) {
          archive(row, withdrawal->entry, Rule::ArchivedWithdrawal, withdrawal->days);
          continue;
        }
        if (open.front().days < withdrawal->days) {
          continue;
        }
        hits.push_back(hitOf(withdrawal->entry));
        for (const Candidate& candidate : open) {
          if (candidate.days == withdrawal->days) {
            openToo.push_back(candidate.entry);
          }
        }
      }
      const bool debit = rowAt(row).cents < 0;
      for (const std::size_t at : archivedOfAmount(row)) {
        const DocumentKind kind = archivedKind(at);
        const bool mayBe =
            debit ? kind == DocumentKind::ServiceCharge
                  : kind == DocumentKind::Deposit || kind == DocumentKind::AutomaticDeposit;
        if (mayBe && sameAmountAs(row, archivedAt(at).entry) && mayBeInItsMonth(row, at)) {
          hits.push_back(hitOf(at));
        }
      }
      if (hits.empty()) {
        continue;
      }
      if (!debit) {
        for (const std::size_t entry : openDepositsOf(row)) {
          if (!taken_[entry] && sameIncoming(row, entry)) {
            openToo.push_back(entry);
          }
        }
      }
      decide(row, Status::Ambiguous,
             Reason{.rule = Rule::MayBeArchived,
                    .documents = numbersOf(openToo),
                    .archived = std::move(hits)});
    }
  }

  // Whether a document cleared by hand may be this row: one the bank's file would give the
  // row without a check number (a check whose number it lost, a withdrawal within the window,
  // a service charge, a deposit or automatic deposit) of its amount.
  bool mayBeClearedByHand(std::size_t row, std::size_t entry) const {
    const float number = entries_[entry].docNumber;
    const float base = number - ClearedOffset;
    if (number > AutoDepositBase) {
      return sameIncoming(row, entry);
    }
    if (!sameOutgoing(row, entry)) {
      return false;
    }
    if (number > ServiceChargeBase || base < CheckNumberLimit) {
      return true;
    }
    const auto date = withdrawalDate(base, rowAt(row).date);
    return date && daysApart(*date, rowAt(row).date) <= options_.windowDays;
  }

  // A row a document cleared by hand may stand for is not cleared or booked once more.
  void clearedByHand() {
    if (handCleared_.empty()) {
      return;
    }
    std::vector<std::size_t> which;
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber != 0) {
        continue;
      }
      which.clear();
      for (const std::size_t entry : handCleared_) {
        if (!taken_[entry] && mayBeClearedByHand(row, entry)) {
          which.push_back(entry);
        }
      }
      if (which.empty()) {
        continue;
      }
      decide(row, Status::Ambiguous,
             Reason{.rule = Rule::MayBeClearedByHand, .documents = numbersOf(which)});
    }
  }

  bool anyTaken(std::span<const std::size_t> which) const {
    return std::ranges::any_of(which, [&](std::size_t entry) { return taken_[entry] != 0; });
  }

  // The open withdrawals of the row's amount within the window, nearest first: added to `into`.
  void withdrawalCandidates(std::size_t row, std::vector<Candidate>& into) {
    if (amounts_[amountOf_[row]].openWithdrawals.empty()) {
      return;
    }
    for (const Candidate& candidate : withdrawalsNear(rowAt(row).date)) {
      if (!taken_[candidate.entry] && sameOutgoing(row, candidate.entry)) {
        into.push_back(candidate);
      }
    }
  }

  // Rule 2, nearest date first, one distance at a time, so that a pair at a nearer distance is
  // settled before any farther one. At each distance the rows of one day and amount share
  // their candidates, and are interchangeable: as many of them as there are candidates clear
  // those candidates all (the rest go on to farther dates). Fewer rows than candidates, or
  // candidates that rows of another day reach at the same distance, are a tie: nothing of it
  // is cleared, and its documents are taken by no farther row either (they may be its own).
  void withdrawalsByDate() {
    // The rows that have candidates, and their candidates one row after the other.
    std::vector<RowCandidates> rowsHere;
    std::vector<Candidate> candidates;
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (open_[row] && rowAt(row).checkNumber == 0) {
        const std::size_t first = candidates.size();
        withdrawalCandidates(row, candidates);
        if (candidates.size() > first) {
          rowsHere.push_back({row, first, candidates.size() - first});
        }
      }
    }
    for (long days = 0; days <= options_.windowDays; ++days) {
      settleDistance(rowsHere, candidates, days);
    }
    // A row whose documents went into a tie at a nearer distance of another row.
    for (const RowCandidates& here : rowsHere) {
      const std::span<const Candidate> its = here.of(candidates);
      if (open_[here.row] && std::ranges::any_of(its, [this](const Candidate& candidate) {
            return disputed_[candidate.entry];
          })) {
        tie(here.row, its);
      }
    }
  }

  void settleDistance(std::span<const RowCandidates> rowsHere,
                      std::span<const Candidate> candidates, long days) {
    // The rows of one day and amount, in statement order, and the documents they reach at
    // this distance (the same for all of them).
    struct Group {
      std::vector<std::size_t> rows;
      std::vector<std::size_t> documents;
    };
    std::vector<Group> groups;
    std::vector<int> groupsReaching(entries_.size(), 0);
    std::vector<std::size_t> disputedByTies;
    std::vector<std::size_t> atDistance;
    for (const RowCandidates& here : rowsHere) {
      const std::size_t row = here.row;
      if (!open_[row]) {
        continue;
      }
      atDistance.clear();
      bool nearerDisputed = false;
      for (const Candidate& candidate : here.of(candidates)) {
        if (candidate.days > days || taken_[candidate.entry]) {
          continue;
        }
        if (disputed_[candidate.entry]) {
          nearerDisputed = true;
        } else if (candidate.days == days) {
          atDistance.push_back(candidate.entry);
        }
      }
      if (nearerDisputed) {
        tie(row, here.of(candidates));
        disputedByTies.insert(disputedByTies.end(), atDistance.begin(), atDistance.end());
        continue;
      }
      if (atDistance.empty()) {
        continue;
      }
      const auto same = std::ranges::find_if(groups, [&](const Group& group) {
        const StatementRow& first = rowAt(group.rows.front());
        return first.date == rowAt(row).date && first.cents == rowAt(row).cents;
      });
      if (same != groups.end()) {
        same->rows.push_back(row);
        continue;
      }
      for (const std::size_t entry : atDistance) {
        ++groupsReaching[entry];
      }
      groups.push_back({{row}, std::move(atDistance)});
    }
    // A document that a row of a tie reaches is contested too.
    for (const std::size_t entry : disputedByTies) {
      groupsReaching[entry] += 2;
    }
    std::vector<std::size_t> newlyDisputed = disputedByTies;
    for (const Group& group : groups) {
      const bool contested = std::ranges::any_of(
          group.documents, [&](std::size_t entry) { return groupsReaching[entry] > 1; });
      if (!contested && group.rows.size() >= group.documents.size()) {
        for (std::size_t at = 0; at < group.documents.size(); ++at) {
          const std::size_t entry = group.documents[at];
          match(group.rows[at], entry, Rule::WithdrawalByDate, days);
        }
        continue;
      }
      newlyDisputed.insert(newlyDisputed.end(), group.documents.begin(), group.documents.end());
      for (const std::size_t row : group.rows) {
        tie(row, candidatesOf(row, rowsHere, candidates));
      }
    }
    for (const std::size_t entry : newlyDisputed) {
      disputed_[entry] = true;
    }
  }

  // The candidates of a row of `rowsHere` (which is in statement order).
  static std::span<const Candidate> candidatesOf(std::size_t row,
                                                 std::span<const RowCandidates> rowsHere,
                                                 std::span<const Candidate> candidates) {
    const auto here = std::ranges::lower_bound(rowsHere, row, {}, &RowCandidates::row);
    return here->of(candidates);
  }

  void tie(std::size_t row, std::span<const Candidate> candidates) {
    CompactList<float> which;
    for (const Candidate& candidate : candidates) {
      if (!taken_[candidate.entry]) {
        which.push_back(entries_[candidate.entry].docNumber);
      }
    }
    decide(row, Status::Ambiguous,
           Reason{.rule = Rule::WithdrawalTie, .documents = std::move(which)});
  }

  // Which of several deposits of one amount is cleared changes no total, archive or
  // summary, so the lowest number is (of two of one number, the first in the register).
  void depositsByNumber() {
    for (std::size_t row = 0; row < records_.size(); ++row) {
      // Only a credit is a deposit.
      if (!open_[row] || rowAt(row).checkNumber != 0 || rowAt(row).cents <= 0) {
        continue;
      }
      // A deposit once taken stays taken: the rows of one amount pass each taken one once.
      AmountDocuments& documents = amounts_[amountOf_[row]];
      const std::vector<std::size_t>& lowestFirst = documents.depositsLowestFirst;
      while (documents.depositsPassed < lowestFirst.size() &&
             taken_[lowestFirst[documents.depositsPassed]]) {
        ++documents.depositsPassed;
      }
      if (documents.depositsPassed < lowestFirst.size()) {
        match(row, lowestFirst[documents.depositsPassed], Rule::DepositByAmount);
      }
    }
  }

  // A debit without a check number whose amount is an open check's.
  void possibleChecks() {
    std::vector<std::size_t> checks;
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber != 0) {
        continue;
      }
      checks.clear();
      for (const std::size_t entry : openChecksOf(row)) {
        if (!taken_[entry] && sameOutgoing(row, entry)) {
          checks.push_back(entry);
        }
      }
      if (checks.empty()) {
        continue;
      }
      if (checks.size() == 1) {
        records_[row].document = static_cast<std::int64_t>(entries_[checks.front()].docNumber);
      }
      decide(row, Status::Possible,
             Reason{.rule = Rule::PossibleCheck, .documents = numbersOf(checks)});
    }
  }

  // Marks a number a withdrawal to be entered may not take. Only a whole number in the range
  // of the dates can be one a withdrawal is given.
  void takeNumber(float number) {
    if (number >= 0 && number <= LatestWithdrawalDate && number == std::floor(number)) {
      takenNumbers_[static_cast<std::size_t>(number)] = true;
    }
  }

  // The free date nearest the bank date within the window, the earlier of two as near; each
  // row to be entered is given a date of its own.
  std::optional<float> freeWithdrawalDate(std::chrono::year_month_day bankDate) {
    if (takenNumbers_.empty()) {
      // Enter Automatic Withdrawals refuses a date the register holds (one withdrawal a day),
      // and one of a cleared withdrawal would give two documents of one number once cleared.
      takenNumbers_.assign(static_cast<std::size_t>(LatestWithdrawalDate) + 1, false);
      for (const RegisterEntry& entry : entries_) {
        takeNumber(entry.docNumber);
        takeNumber(entry.docNumber - ClearedOffset);
      }
    }
    // The numbers of the dates in the order they are tried, made once for the rows of a day.
    // A number once taken stays taken, so a row tries only those the rows before it of its day
    // did not find taken.
    if (datesTriedDay_ != bankDate || datesTried_.empty()) {
      datesTriedDay_ = bankDate;
      datesTried_.clear();
      datesTriedFrom_ = 0;
      for (int days = 0; days <= options_.windowDays; ++days) {
        for (const int sign : {-1, 1}) {
          datesTried_.push_back(
              withdrawalNumber(CalendarDate(sys_days{bankDate} + std::chrono::days{sign * days})));
        }
      }
    }
    for (; datesTriedFrom_ < datesTried_.size(); ++datesTriedFrom_) {
      const float number = datesTried_[datesTriedFrom_];
      const auto at = static_cast<std::size_t>(number);
      if (!takenNumbers_[at]) {
        takenNumbers_[at] = true;
        return number;
      }
    }
    return std::nullopt;
  }

  // Last, fees and interest are booked; other rows with --book-all, else they are to be
  // entered.
  void bookTheRest() {
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row]) {
        continue;
      }
      const StatementRow& bankRow = rowAt(row);
      Booking booking = Booking::None;
      Rule rule = Rule::None;
      if (bankRow.cents == 0) {
        records_[row].booking = Booking::Nothing;
        decide(row, Status::Booked, Rule::ZeroAmount);
        continue;
      }
      if (bankRow.kind == RowKind::Fee) {
        booking = Booking::ServiceCharge;
        rule = Rule::ServiceCharge;
      } else if (bankRow.kind == RowKind::Interest) {
        booking = Booking::AutoDeposit;
        rule = Rule::Interest;
      } else if (options_.bookAll) {
        booking = bankRow.cents < 0 ? Booking::Withdrawal : Booking::AutoDeposit;
        rule = bankRow.cents < 0 ? Rule::BookedWithdrawal : Rule::BookedDeposit;
      } else if (bankRow.cents < 0) {
        decide(row, Status::Enter,
               Reason{.rule = Rule::EnterWithdrawal, .freeDate = freeWithdrawalDate(bankRow.date)});
        continue;
      } else {
        decide(row, Status::Enter, Rule::EnterDeposit);
        continue;
      }
      if (room_ == 0) {
        records_[row].noRoom = true;
        decide(row, Status::Enter, Rule::RegisterFull);
        continue;
      }
      --room_;
      records_[row].booking = booking;
      decide(row, Status::Booked, rule);
    }
  }

  std::span<RowRecord> records_;
  std::span<const RegisterEntry> entries_;
  const MatchOptions& options_;
  // Rows still to be decided.
  Flags open_;
  // Documents matched to a row.
  Flags taken_;
  // Documents of a tie.
  Flags disputed_;
  // Each amount the rows move, and for each row which.
  std::vector<AmountDocuments> amounts_;
  std::vector<std::uint32_t> amountOf_;
  // Documents cleared by hand.
  std::vector<bool> byHand_;
  // The documents cleared by hand, in register order.
  std::vector<std::size_t> handCleared_;
  // The kind of each open document of the register.
  std::vector<std::optional<DocumentKind>> openKinds_;
  // The open checks, withdrawals and deposits of each amount, and the entries of each number,
  // so that a row looks only at those.
  EntryOrder openChecksByAmount_;
  EntryOrder openWithdrawalsByAmount_;
  EntryOrder openDepositsByAmount_;
  EntryOrder byNumber_;
  // The open withdrawals near the last day asked for.
  bool withdrawalsNearKnown_ = false;
  std::chrono::year_month_day withdrawalsNearDay_{};
  std::vector<Candidate> withdrawalsNear_;
  // The candidates of one row at a time, kept for their room.
  std::vector<Candidate> scratchCandidates_;
  // The kinds of the documents of the archives, and the documents by amount.
  std::vector<DocumentKind> archivedKinds_;
  EntryOrder archivedByAmount_;
  // Archived documents a row was found to be.
  std::vector<bool> archiveTaken_;
  // By number (mmddyy), the dates a withdrawal to be entered may not take: the register's,
  // and the dates given to rows before; made when first asked.
  Flags takenNumbers_;
  // The numbers of the dates tried for a row of the last bank date.
  std::chrono::year_month_day datesTriedDay_{};
  std::vector<float> datesTried_;
  std::size_t datesTriedFrom_ = 0;
  int room_ = 0;
};

}  // namespace

void matchRows(std::span<RowRecord> records, std::span<const RegisterEntry> entries,
               const MatchOptions& options) {
  if (entries.size() > std::numeric_limits<EntryIndex>::max()) {
    throw std::length_error("a register longer than the program keeps");
  }
  Matcher(records, entries, options).run();
}

}  // namespace tally::statement
