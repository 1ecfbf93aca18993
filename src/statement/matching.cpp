// The matching of statement rows to the register's open documents, rule by rule.
#include "statement/matching.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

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

// The state of the matching: which rows are decided and which documents are taken.
// Entries of the register by a float they hold (equal floats share a key, as == compares them).
using EntryIndex = std::unordered_map<float, std::vector<std::size_t>>;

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
        amounts_(records.size()),
        byHand_(entries.size(), false),
        openKinds_(entries.size()),
        withdrawalDays_(entries.size()),
        archiveTaken_(options.archived.size(), false) {
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
      openKinds_[entry] = openKindOf(entries[entry]);
      byAmount_[entries[entry].amount].push_back(entry);
      byNumber_[entries[entry].docNumber].push_back(entry);
    }
    for (std::size_t entry = 0; entry < entries.size() && entry < options.clearedByHand.size();
         ++entry) {
      byHand_[entry] = options.clearedByHand[entry] && isCleared(entries[entry]);
    }
    // A statement repeats few amounts many times, and each one's conversion goes through text.
    std::unordered_map<std::int64_t, float> amountOfCents;
    for (std::size_t row = 0; row < records.size(); ++row) {
      open_[row] = records[row].isNew();
      const std::int64_t cents = -records[row].row->cents;
      const auto known = amountOfCents.try_emplace(cents, 0.0f);
      if (known.second) {
        known.first->second = registerAmount(cents);
      }
      amounts_[row] = known.first->second;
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

  const StatementRow& rowAt(std::size_t row) const { return *records_[row].row; }

  // The entries of the register that hold this amount, or this number, in register order.
  static std::span<const std::size_t> entriesOf(const EntryIndex& index, float key) {
    const auto found = index.find(key);
    return found == index.end() ? std::span<const std::size_t>() : found->second;
  }
  // The entries a debit of the row's amount may be.
  std::span<const std::size_t> outgoingOf(std::size_t row) const {
    return entriesOf(byAmount_, amounts_[row]);
  }
  // The entries a credit of the row's amount may be.
  std::span<const std::size_t> incomingOf(std::size_t row) const {
    return entriesOf(byAmount_, -amounts_[row]);
  }

  bool isOpen(std::size_t entry, DocumentKind kind) const { return openKinds_[entry] == kind; }

  // The days between `near` and the date of an open withdrawal nearest to it; nothing where
  // the withdrawal gives no date. The rows of a statement come day by day, so each document
  // keeps what it last gave, for the day it gave it.
  std::optional<long> withdrawalDaysFrom(std::size_t entry, std::chrono::year_month_day near) {
    WithdrawalDay& known = withdrawalDays_[entry];
    if (!known.asked || known.near != near) {
      const std::optional<CalendarDate> date = withdrawalDate(entries_[entry].docNumber, near);
      known = {true, near, date ? std::optional(daysApart(*date, near)) : std::nullopt};
    }
    return known.days;
  }

  // The row is a debit of the document's amount: what a check or a withdrawal takes out. A
  // debit never clears a deposit (not even a deposit's negative correction), nor a credit a
  // negative withdrawal, so that a wrong entry stays open where Balance Statement shows it.
  bool sameOutgoing(std::size_t row, std::size_t entry) const {
    return rowAt(row).cents < 0 && entries_[entry].amount == amounts_[row];
  }
  // The row is a credit of the document's amount: what a deposit brings in.
  bool sameIncoming(std::size_t row, std::size_t entry) const {
    return rowAt(row).cents > 0 && entries_[entry].amount == -amounts_[row];
  }

  void decide(std::size_t row, Status status, Reason reason) {
    records_[row].status = status;
    records_[row].reason = std::move(reason);
    open_[row] = false;
  }

  void decide(std::size_t row, Status status, Rule rule) {
    decide(row, status, Reason{rule, {}, 0, 0});
  }

  const ArchivedDocument& archivedAt(std::size_t at) const { return options_.archived[at]; }

  DocumentKind archivedKind(std::size_t at) const {
    const RegisterEntry& entry = archivedAt(at).entry;
    return documentKindOf(decodeArchivedNumber(entry.docNumber), entry.payee);
  }

  // The row moves the document's amount the way the document's kind does.
  bool sameAmountAs(std::size_t row, const RegisterEntry& entry) const {
    const std::int64_t cents = rowAt(row).cents;
    return (cents < 0 && entry.amount == amounts_[row]) ||
           (cents > 0 && entry.amount == -amounts_[row]);
  }

  ArchiveHit hitOf(std::size_t at) const {
    return {archivedAt(at).archive, archivedAt(at).entry.docNumber};
  }

  // The row is the archived document: done, nothing is cleared.
  void archive(std::size_t row, std::size_t at, Rule rule, long days = 0) {
    archiveTaken_[at] = true;
    records_[row].document = static_cast<std::int64_t>(archivedAt(at).entry.docNumber);
    decide(row, Status::Archived, Reason{rule, {}, 0, days, {hitOf(at)}});
  }

  void match(std::size_t row, std::size_t entry, Rule rule, long days = 0) {
    records_[row].entry = entry;
    taken_[entry] = true;
    decide(row, Status::Matched, {rule, {entries_[entry].docNumber}, 0, days});
  }

  // The documents' numbers, as a reason names them.
  std::vector<float> numbersOf(std::span<const std::size_t> which) const {
    std::vector<float> numbers;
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
      if (const auto entry = findCheck(row, true)) {
        match(row, *entry, Rule::CheckByNumber);
      }
    }
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber == 0) {
        continue;
      }
      const auto number = static_cast<float>(rowAt(row).checkNumber);
      if (const auto cleared = findHandClearedCheck(row)) {
        records_[row].clearedBefore = true;
        match(row, *cleared, Rule::CheckClearedByHand);
      } else if (const auto archived = findArchivedCheck(row)) {
        archive(row, *archived, Rule::ArchivedCheck);
      } else if (const auto entry = findCheck(row, false)) {
        records_[row].entry = *entry;
        records_[row].document = static_cast<std::int64_t>(entries_[*entry].docNumber);
        decide(
            row, Status::Mismatch,
            {Rule::CheckOfOtherAmount, {entries_[*entry].docNumber}, entries_[*entry].amount, 0});
      } else if (numberIsIn(number, true)) {
        decide(row, Status::Enter, Rule::CheckTakenByAnotherRow);
      } else if (numberIsIn(clearedNumber(number), false)) {
        decide(row, Status::Enter, Rule::CheckAlreadyCleared);
      } else {
        decide(row, Status::Enter, Rule::NoOpenCheck);
      }
    }
  }

  std::optional<std::size_t> findCheck(std::size_t row, bool sameAmount) const {
    const auto number = static_cast<float>(rowAt(row).checkNumber);
    for (const std::size_t entry : entriesOf(byNumber_, number)) {
      if (!taken_[entry] && (!sameAmount || sameOutgoing(row, entry))) {
        return entry;
      }
    }
    return std::nullopt;
  }

  std::optional<std::size_t> findHandClearedCheck(std::size_t row) const {
    const float number = clearedNumber(static_cast<float>(rowAt(row).checkNumber));
    for (const std::size_t entry : entriesOf(byNumber_, number)) {
      if (byHand_[entry] && !taken_[entry] && sameOutgoing(row, entry)) {
        return entry;
      }
    }
    return std::nullopt;
  }

  std::optional<std::size_t> findArchivedCheck(std::size_t row) const {
    for (std::size_t at = 0; at < options_.archived.size(); ++at) {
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
    for (std::size_t at = 0; at < options_.archived.size(); ++at) {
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
      std::vector<ArchiveHit> hits;
      // The open documents the row may be as well.
      std::vector<std::size_t> openToo;
      if (const auto withdrawal = nearestArchivedWithdrawal(row)) {
        const std::vector<Candidate> open = withdrawalCandidates(row);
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
      for (std::size_t at = 0; at < options_.archived.size(); ++at) {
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
        for (const std::size_t entry : incomingOf(row)) {
          if (!taken_[entry] && sameIncoming(row, entry) && isOpen(entry, DocumentKind::Deposit)) {
            openToo.push_back(entry);
          }
        }
      }
      decide(row, Status::Ambiguous,
             Reason{Rule::MayBeArchived, numbersOf(openToo), 0, 0, std::move(hits)});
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
    if (std::ranges::none_of(byHand_, [](bool byHand) { return byHand; })) {
      return;
    }
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber != 0) {
        continue;
      }
      std::vector<std::size_t> which;
      for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        if (byHand_[entry] && !taken_[entry] && mayBeClearedByHand(row, entry)) {
          which.push_back(entry);
        }
      }
      if (which.empty()) {
        continue;
      }
      decide(row, Status::Ambiguous, {Rule::MayBeClearedByHand, numbersOf(which), 0, 0});
    }
  }

  bool numberIsIn(float number, bool takenOnly) const {
    return std::ranges::any_of(entriesOf(byNumber_, number),
                               [&](std::size_t entry) { return !takenOnly || taken_[entry]; });
  }

  // The open withdrawals of the row's amount within the window, nearest first.
  std::vector<Candidate> withdrawalCandidates(std::size_t row) {
    std::vector<Candidate> candidates;
    for (const std::size_t entry : outgoingOf(row)) {
      if (taken_[entry] || !sameOutgoing(row, entry) ||
          !isOpen(entry, DocumentKind::AutomaticWithdrawal)) {
        continue;
      }
      const auto days = withdrawalDaysFrom(entry, rowAt(row).date);
      if (days && *days <= options_.windowDays) {
        candidates.push_back({*days, entry});
      }
    }
    std::ranges::stable_sort(candidates, {}, &Candidate::days);
    return candidates;
  }

  // Rule 2, nearest date first, one distance at a time, so that a pair at a nearer distance is
  // settled before any farther one. At each distance the rows of one day and amount share
  // their candidates, and are interchangeable: as many of them as there are candidates clear
  // those candidates all (the rest go on to farther dates). Fewer rows than candidates, or
  // candidates that rows of another day reach at the same distance, are a tie: nothing of it
  // is cleared, and its documents are taken by no farther row either (they may be its own).
  void withdrawalsByDate() {
    std::vector<std::size_t> rowsHere;
    std::vector<std::vector<Candidate>> candidates(records_.size());
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (open_[row] && rowAt(row).checkNumber == 0) {
        candidates[row] = withdrawalCandidates(row);
        if (!candidates[row].empty()) {
          rowsHere.push_back(row);
        }
      }
    }
    for (long days = 0; days <= options_.windowDays; ++days) {
      settleDistance(rowsHere, candidates, days);
    }
    // A row whose documents went into a tie at a nearer distance of another row.
    for (const std::size_t row : rowsHere) {
      if (open_[row] && std::ranges::any_of(candidates[row], [this](const Candidate& candidate) {
            return disputed_[candidate.entry];
          })) {
        tie(row, candidates[row]);
      }
    }
  }

  void settleDistance(const std::vector<std::size_t>& rowsHere,
                      const std::vector<std::vector<Candidate>>& candidates, long days) {
    // The rows of one day and amount, in statement order, and the documents they reach at
    // this distance (the same for all of them).
    struct Group {
      std::vector<std::size_t> rows;
      std::vector<std::size_t> documents;
    };
    std::vector<Group> groups;
    std::vector<int> groupsReaching(entries_.size(), 0);
    std::vector<std::size_t> disputedByTies;
    for (const std::size_t row : rowsHere) {
      if (!open_[row]) {
        continue;
      }
      std::vector<std::size_t> atDistance;
      bool nearerDisputed = false;
      for (const Candidate& candidate : candidates[row]) {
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
        tie(row, candidates[row]);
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
        tie(row, candidates[row]);
      }
    }
    for (const std::size_t entry : newlyDisputed) {
      disputed_[entry] = true;
    }
  }

  void tie(std::size_t row, const std::vector<Candidate>& candidates) {
    std::vector<std::size_t> which;
    for (const Candidate& candidate : candidates) {
      if (!taken_[candidate.entry]) {
        which.push_back(candidate.entry);
      }
    }
    decide(row, Status::Ambiguous, {Rule::WithdrawalTie, numbersOf(which), 0, 0});
  }

  // Which of several deposits of one amount is cleared changes no total, archive or
  // summary, so the lowest number is.
  void depositsByNumber() {
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber != 0) {
        continue;
      }
      std::optional<std::size_t> lowest;
      for (const std::size_t entry : incomingOf(row)) {
        if (!taken_[entry] && sameIncoming(row, entry) && isOpen(entry, DocumentKind::Deposit) &&
            (!lowest || entries_[entry].docNumber < entries_[*lowest].docNumber)) {
          lowest = entry;
        }
      }
      if (lowest) {
        match(row, *lowest, Rule::DepositByAmount);
      }
    }
  }

  // A debit without a check number whose amount is an open check's.
  void possibleChecks() {
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (!open_[row] || rowAt(row).checkNumber != 0) {
        continue;
      }
      std::vector<std::size_t> checks;
      for (const std::size_t entry : outgoingOf(row)) {
        if (!taken_[entry] && sameOutgoing(row, entry) && isOpen(entry, DocumentKind::Check)) {
          checks.push_back(entry);
        }
      }
      if (checks.empty()) {
        continue;
      }
      if (checks.size() == 1) {
        records_[row].document = static_cast<std::int64_t>(entries_[checks.front()].docNumber);
      }
      decide(row, Status::Possible, {Rule::PossibleCheck, numbersOf(checks), 0, 0});
    }
  }

  // The free date nearest the bank date within the window, the earlier of two as near; each
  // row to be entered is given a date of its own.
  std::optional<float> freeWithdrawalDate(std::chrono::year_month_day bankDate) {
    if (!takenDates_) {
      // Enter Automatic Withdrawals refuses a date the register holds (one withdrawal a day),
      // and one of a cleared withdrawal would give two documents of one number once cleared.
      takenDates_.emplace();
      for (const RegisterEntry& entry : entries_) {
        takenDates_->insert(entry.docNumber);
        takenDates_->insert(entry.docNumber - ClearedOffset);
      }
    }
    for (int days = 0; days <= options_.windowDays; ++days) {
      for (const int sign : {-1, 1}) {
        const float number =
            withdrawalNumber(CalendarDate(sys_days{bankDate} + std::chrono::days{sign * days}));
        if (takenDates_->insert(number).second) {
          return number;
        }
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
        Reason reason{Rule::EnterWithdrawal, {}, 0, 0};
        reason.freeDate = freeWithdrawalDate(bankRow.date);
        decide(row, Status::Enter, std::move(reason));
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
  MatchOptions options_;
  // Rows still to be decided.
  std::vector<bool> open_;
  // Documents matched to a row.
  std::vector<bool> taken_;
  // Documents of a tie.
  std::vector<bool> disputed_;
  // Each row's money out, as the register would hold it.
  std::vector<float> amounts_;
  // Documents cleared by hand.
  std::vector<bool> byHand_;
  // The entries of each amount and of each number, so that a row looks only at those.
  EntryIndex byAmount_;
  EntryIndex byNumber_;
  // The kind of each open document of the register.
  std::vector<std::optional<DocumentKind>> openKinds_;
  struct WithdrawalDay {
    bool asked = false;
    std::chrono::year_month_day near{};
    std::optional<long> days;
  };
  std::vector<WithdrawalDay> withdrawalDays_;
  // Archived documents a row was found to be.
  std::vector<bool> archiveTaken_;
  // The numbers a withdrawal to be entered may not take: the register's, and the dates given
  // to rows before; made when first asked.
  std::optional<std::unordered_set<float>> takenDates_;
  int room_ = 0;
};

}  // namespace

void matchRows(std::span<RowRecord> records, std::span<const RegisterEntry> entries,
               const MatchOptions& options) {
  Matcher(records, entries, options).run();
}

}  // namespace tally::statement
