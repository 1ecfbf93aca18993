#include "statement/matching.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "core/typed_answers.h"

namespace tally::statement {

namespace {

using std::chrono::sys_days;

enum class DocumentKind { Check, Withdrawal, Deposit, Other };

DocumentKind kindOf(const RegisterEntry& entry) {
  const float number = entry.docNumber;
  if (number < CheckNumberLimit) {
    return DocumentKind::Check;
  }
  if (number < DepositBase) {
    return DocumentKind::Withdrawal;
  }
  if (number > DepositBase && number < OpenDepositsBound) {
    return DocumentKind::Deposit;
  }
  return DocumentKind::Other;
}

std::string documentText(float number) {
  return numberText(number);
}

// mm/dd/yy, as the entry screens show a withdrawal's date.
std::string withdrawalDateText(float number) {
  const auto value = static_cast<long>(number);
  char text[16];
  std::snprintf(text, sizeof text, "%02ld/%02ld/%02ld", value / 10000 % 100, value / 100 % 100,
                value % 100);
  return text;
}

std::string joinedNumbers(std::span<const RegisterEntry> entries,
                          std::span<const std::size_t> which) {
  std::string text;
  for (std::size_t at = 0; at < which.size(); ++at) {
    text += at == 0 ? "" : (at + 1 == which.size() ? " and " : ", ");
    text += documentText(entries[which[at]].docNumber);
  }
  return text;
}

std::string daysText(long days) {
  return std::to_string(days) + (days == 1 ? " day" : " days");
}

// The state of the matching: which rows are decided and which documents are taken.
class Matcher {
 public:
  Matcher(std::span<const StatementRow> rows, const std::vector<bool>& takesPart,
          std::span<const RegisterEntry> entries, const MatchOptions& options)
      : rows_(rows),
        entries_(entries),
        options_(options),
        matches_(rows.size()),
        open_(rows.size(), false),
        taken_(entries.size(), false),
        disputed_(entries.size(), false),
        amounts_(rows.size()),
        byHand_(entries.size(), false) {
    for (std::size_t entry = 0; entry < entries.size() && entry < options.clearedByHand.size();
         ++entry) {
      byHand_[entry] = options.clearedByHand[entry] && isCleared(entries[entry]);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
      open_[row] = takesPart[row];
      amounts_[row] = registerAmount(-rows[row].cents);
    }
    room_ = entries.size() < MaxEntries ? MaxEntries - static_cast<int>(entries.size()) : 0;
  }

  std::vector<RowMatch> run() {
    checksByNumber();
    clearedByHand();
    // Before the withdrawals: a debit that may be a check whose number the bank left out
    // clears nothing, even where a withdrawal of its amount is near.
    possibleChecks();
    withdrawalsByDate();
    depositsByNumber();
    bookTheRest();
    return std::move(matches_);
  }

 private:
  bool isOpenDocument(std::size_t entry) const { return !isCleared(entries_[entry]); }

  // The row is a debit of the document's amount: what a check or a withdrawal takes out. A
  // debit never clears a deposit (not even a deposit's negative correction), nor a credit a
  // negative withdrawal, so that a wrong entry stays open where Balance Statement shows it.
  bool sameOutgoing(std::size_t row, std::size_t entry) const {
    return rows_[row].cents < 0 && entries_[entry].amount == amounts_[row];
  }
  // The row is a credit of the document's amount: what a deposit brings in.
  bool sameIncoming(std::size_t row, std::size_t entry) const {
    return rows_[row].cents > 0 && entries_[entry].amount == -amounts_[row];
  }

  void decide(std::size_t row, Decision decision, std::string note) {
    matches_[row].decision = decision;
    matches_[row].note = std::move(note);
    open_[row] = false;
  }

  void match(std::size_t row, std::size_t entry, std::string note) {
    matches_[row].entry = entry;
    taken_[entry] = true;
    decide(row, Decision::Matched, std::move(note));
  }

  // Rule 1: a check number finds the open check of that number, in register order.
  void checksByNumber() {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!open_[row] || rows_[row].checkNumber == 0) {
        continue;
      }
      if (const auto entry = findCheck(row, true)) {
        match(row, *entry, "check " + std::to_string(rows_[row].checkNumber));
      }
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!open_[row] || rows_[row].checkNumber == 0) {
        continue;
      }
      const int number = rows_[row].checkNumber;
      const std::string check = "check " + std::to_string(number);
      if (const auto cleared = findHandClearedCheck(row)) {
        matches_[row].clearedBefore = true;
        match(row, *cleared, check + ", cleared by hand already: only remembered");
      } else if (const auto entry = findCheck(row, false)) {
        matches_[row].entry = *entry;
        decide(row, Decision::Mismatch,
               check + " is in the register for " + numberText(entries_[*entry].amount) +
                   ", the bank paid " + centsText(-rows_[row].cents) +
                   ": find which is right; never cleared by this command (clear it by hand "
                   "with Remove Returned Documents)");
      } else if (numberIsIn(static_cast<float>(number), true)) {
        decide(row, Decision::Enter,
               check +
                   " is already matched to another row of this statement: if the bank "
                   "paid two checks " +
                   std::to_string(number) + ", enter the other one with Enter Checks");
      } else if (numberIsIn(static_cast<float>(number) + ClearedOffset, false)) {
        decide(row, Decision::Enter,
               check +
                   " is already cleared in the register: if this is another check, enter "
                   "it with Enter Checks and run the command again");
      } else {
        decide(row, Decision::Enter,
               "no open " + check +
                   " in the register: enter it with Enter Checks, then run "
                   "the command again");
      }
    }
  }

  std::optional<std::size_t> findCheck(std::size_t row, bool sameAmount) const {
    const auto number = static_cast<float>(rows_[row].checkNumber);
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
      if (!taken_[entry] && entries_[entry].docNumber == number &&
          (!sameAmount || sameOutgoing(row, entry))) {
        return entry;
      }
    }
    return std::nullopt;
  }

  std::optional<std::size_t> findHandClearedCheck(std::size_t row) const {
    const float number = static_cast<float>(rows_[row].checkNumber) + ClearedOffset;
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
      if (byHand_[entry] && !taken_[entry] && entries_[entry].docNumber == number &&
          sameOutgoing(row, entry)) {
        return entry;
      }
    }
    return std::nullopt;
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
    const auto date = withdrawalDate(base, rows_[row].date);
    return date &&
           std::labs((sys_days{*date} - sys_days{rows_[row].date}).count()) <= options_.windowDays;
  }

  // A row a document cleared by hand may stand for is not cleared or booked once more.
  void clearedByHand() {
    if (std::ranges::none_of(byHand_, [](bool byHand) { return byHand; })) {
      return;
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!open_[row] || rows_[row].checkNumber != 0) {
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
      matches_[row].candidates = which;
      decide(row, Decision::Ambiguous,
             "cleared by hand already? " + joinedNumbers(entries_, which) +
                 (which.size() == 1 ? " has" : " have") +
                 " this amount and no applied statement row: if it is this row, nothing is to "
                 "be done; else clear or enter the right document by hand");
    }
  }

  bool numberIsIn(float number, bool takenOnly) const {
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
      if (entries_[entry].docNumber == number && (!takenOnly || taken_[entry])) {
        return true;
      }
    }
    return false;
  }

  struct Candidate {
    long days;
    std::size_t entry;
  };

  // The open withdrawals of the row's amount within the window, nearest first.
  std::vector<Candidate> withdrawalCandidates(std::size_t row) const {
    std::vector<Candidate> candidates;
    const sys_days bankDay{rows_[row].date};
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
      if (taken_[entry] || !sameOutgoing(row, entry) ||
          kindOf(entries_[entry]) != DocumentKind::Withdrawal || !isOpenDocument(entry)) {
        continue;
      }
      const auto date = withdrawalDate(entries_[entry].docNumber, rows_[row].date);
      if (!date) {
        continue;
      }
      const long days = std::labs((sys_days{*date} - bankDay).count());
      if (days <= options_.windowDays) {
        candidates.push_back({days, entry});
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
    std::vector<std::vector<Candidate>> candidates(rows_.size());
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (open_[row] && rows_[row].checkNumber == 0) {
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
        const StatementRow& first = rows_[group.rows.front()];
        return first.date == rows_[row].date && first.cents == rows_[row].cents;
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
          match(group.rows[at], entry,
                "withdrawal of " + withdrawalDateText(entries_[entry].docNumber) + ", " +
                    daysText(days) + " from the bank date");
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
    matches_[row].candidates = which;
    const std::string numbers = joinedNumbers(entries_, which);
    decide(row, Decision::Ambiguous,
           which.size() == 1
               ? "withdrawal " + numbers +
                     " is as near to another row of this statement: clear the right one by "
                     "hand with Remove Returned Documents"
               : "withdrawals " + numbers +
                     " are as near to it (or to another row of this statement): clear the right "
                     "one by hand with Remove Returned Documents");
  }

  // Which of several deposits of one amount is cleared changes no total, archive or
  // summary, so the lowest number is.
  void depositsByNumber() {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!open_[row] || rows_[row].checkNumber != 0) {
        continue;
      }
      std::optional<std::size_t> lowest;
      for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        if (!taken_[entry] && kindOf(entries_[entry]) == DocumentKind::Deposit &&
            sameIncoming(row, entry) &&
            (!lowest || entries_[entry].docNumber < entries_[*lowest].docNumber)) {
          lowest = entry;
        }
      }
      if (lowest) {
        match(row, *lowest, "deposit " + documentText(entries_[*lowest].docNumber));
      }
    }
  }

  // A debit without a check number whose amount is an open check's.
  void possibleChecks() {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!open_[row] || rows_[row].checkNumber != 0) {
        continue;
      }
      std::vector<std::size_t> checks;
      for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        if (!taken_[entry] && kindOf(entries_[entry]) == DocumentKind::Check &&
            sameOutgoing(row, entry)) {
          checks.push_back(entry);
        }
      }
      if (checks.empty()) {
        continue;
      }
      const std::string numbers = joinedNumbers(entries_, checks);
      matches_[row].candidates = checks;
      decide(row, Decision::Possible,
             "the bank gave no check number, and open check" +
                 std::string(checks.size() == 1 ? " " : "s ") + numbers +
                 (checks.size() == 1 ? " has" : " have") +
                 " this amount: if it is that check, clear it by hand with Remove Returned "
                 "Documents; never cleared by this command");
    }
  }

  // Last, fees and interest are booked; other rows with --book-all, else they are to be
  // entered.
  void bookTheRest() {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (!open_[row]) {
        continue;
      }
      const StatementRow& bankRow = rows_[row];
      Booking booking = Booking::None;
      std::string what;
      if (bankRow.cents == 0) {
        matches_[row].booking = Booking::Nothing;
        decide(row, Decision::Booked, "an amount of 0.00 books nothing");
        continue;
      }
      if (bankRow.kind == RowKind::Fee) {
        booking = Booking::ServiceCharge;
        what = "service charge";
      } else if (bankRow.kind == RowKind::Interest) {
        booking = Booking::AutoDeposit;
        what = "automatic deposit (interest)";
      } else if (options_.bookAll) {
        booking = bankRow.cents < 0 ? Booking::Withdrawal : Booking::AutoDeposit;
        what = bankRow.cents < 0 ? "cleared automatic withdrawal of " +
                                       withdrawalDateText(withdrawalNumber(bankRow.date))
                                 : "automatic deposit";
      } else {
        decide(row, Decision::Enter,
               bankRow.cents < 0
                   ? "nothing in the register: enter it with Enter Automatic Withdrawals (date " +
                         withdrawalDateText(withdrawalNumber(bankRow.date)) +
                         ") and run the command again, or run it with --book-all"
                   : "nothing in the register: enter it with Enter Deposits and run the command "
                     "again, or run it with --book-all");
        continue;
      }
      if (room_ == 0) {
        matches_[row].noRoom = true;
        decide(row, Decision::Enter,
               "the register is full (" + std::to_string(MaxEntries) +
                   " entries): nothing more is booked; archive the cleared documents with "
                   "Output Archive File, then run the command again");
        continue;
      }
      --room_;
      matches_[row].booking = booking;
      decide(row, Decision::Booked, what);
    }
  }

  std::span<const StatementRow> rows_;
  std::span<const RegisterEntry> entries_;
  MatchOptions options_;
  std::vector<RowMatch> matches_;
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
  int room_ = 0;
};

}  // namespace

float registerAmount(std::int64_t cents) {
  const float amount = toSingle(static_cast<double>(cents) / 100.0);
  return toSingle(numericValue(numberText(amount)));
}

std::optional<std::chrono::year_month_day> withdrawalDate(float docNumber,
                                                          std::chrono::year_month_day near) {
  if (docNumber < CheckNumberLimit || docNumber >= DepositBase ||
      docNumber != std::floor(docNumber)) {
    return std::nullopt;
  }
  const auto value = static_cast<int>(docNumber);
  const auto month = static_cast<unsigned>(value / 10000);
  const auto day = static_cast<unsigned>(value / 100 % 100);
  const int twoDigits = value % 100;
  const int century = static_cast<int>(near.year()) / 100 * 100;
  std::optional<std::chrono::year_month_day> nearest;
  long nearestDays = 0;
  for (const int year :
       {century - 100 + twoDigits, century + twoDigits, century + 100 + twoDigits}) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    if (!date.ok()) {
      continue;
    }
    const long days = std::labs((sys_days{date} - sys_days{near}).count());
    if (!nearest || days < nearestDays) {
      nearest = date;
      nearestDays = days;
    }
  }
  return nearest;
}

float withdrawalNumber(std::chrono::year_month_day date) {
  return static_cast<float>(
      static_cast<unsigned>(date.month()) * 10000 + static_cast<unsigned>(date.day()) * 100 +
      static_cast<unsigned>((static_cast<int>(date.year()) % 100 + 100) % 100));
}

std::vector<RowMatch> matchRows(std::span<const StatementRow> rows,
                                const std::vector<bool>& takesPart,
                                std::span<const RegisterEntry> entries,
                                const MatchOptions& options) {
  return Matcher(rows, takesPart, entries, options).run();
}

}  // namespace tally::statement
