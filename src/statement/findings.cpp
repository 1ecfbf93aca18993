// The lines of the reports, and the words of each reason.
#include "statement/findings.h"

#include <algorithm>

#include "base/cp437.h"
#include "core/calendar.h"
#include "core/cents.h"
#include "core/document_number.h"
#include "core/number_formats.h"

namespace tally::statement {

namespace {

std::string joined(std::string first, const std::string& second) {
  if (first.empty()) {
    return second;
  }
  if (!second.empty()) {
    first += "; ";
    first += second;
  }
  return first;
}

// "101", "101 and 102", "101, 102 and 103".
std::string joinedNumbers(std::span<const float> numbers) {
  std::string text;
  for (std::size_t at = 0; at < numbers.size(); ++at) {
    text += at == 0 ? "" : (at + 1 == numbers.size() ? " and " : ", ");
    text += numberText(numbers[at]);
  }
  return text;
}

std::string daysText(long days) {
  return std::to_string(days) + (days == 1 ? " day" : " days");
}

std::string firstNumber(const Reason& reason) {
  return reason.documents.empty() ? std::string() : numberText(reason.documents.front());
}

// "CHK0324.ACV as 150004", "... or CHK0224.ACV as 150002".
std::string archiveHitsText(std::span<const ArchiveHit> hits) {
  std::string text;
  for (const ArchiveHit& hit : hits) {
    text += (text.empty() ? "" : " or ") + hit.archive + " as " + numberText(hit.number);
  }
  return text;
}

std::string reasonText(const RowRecord& record) {
  const StatementRow& row = *record.row;
  const Reason& reason = record.reason;
  const auto check = [&] { return "check " + std::to_string(row.checkNumber); };
  const bool one = reason.documents.size() == 1;
  const auto numbers = [&] { return joinedNumbers(reason.documents); };
  switch (reason.rule) {
    case Rule::None:
      break;
    case Rule::AppliedBefore:
      return "applied before";
    case Rule::AppliedUnderOtherKey:
      return "applied before under the key " + record.earlier->key +
             " (the bank changed its id); remembered by the new one too";
    case Rule::KeyAppliedWithOtherCents:
      return "this key was applied before for " + centsText(record.earlier->cents) + " on " +
             isoText(record.earlier->date) +
             ": the bank changed the row, or reuses its id; nothing is done with it (check "
             "the statement, and clear or enter by hand what is right)";
    case Rule::MaybeAnotherAccount:
      return "applied before as a row of the account " + record.earlier->account + " on " +
             isoText(record.earlier->date) +
             "? This download's account id need not be that one: nothing is done with it "
             "(check the statement, and clear or enter by hand what is right)";
    case Rule::CheckByNumber:
      return check();
    case Rule::CheckClearedByHand:
      return check() + ", cleared by hand already: only remembered";
    case Rule::CheckOfOtherAmount:
      return check() + " is in the register for " + centsText(centsOf(reason.registerAmount)) +
             ", the bank paid " + centsText(-row.cents) +
             ": find which is right; never cleared by this command (clear it by hand with "
             "Remove Returned Documents)";
    case Rule::CheckTakenByAnotherRow:
      return check() +
             " is already matched to another row of this statement: if the bank paid two "
             "checks " +
             std::to_string(row.checkNumber) + ", enter the other one with Enter Checks";
    case Rule::CheckAlreadyCleared:
      return check() +
             " is already cleared in the register: if this is another check, enter it with "
             "Enter Checks and run the command again";
    case Rule::NoOpenCheck:
      return "no open " + check() +
             " in the register: enter it with Enter Checks, then run the command again";
    case Rule::MayBeClearedByHand:
      return "cleared by hand already? " + numbers() + (one ? " has" : " have") +
             " this amount and no applied statement row: if it is this row, nothing is to be "
             "done; else clear or enter the right document by hand";
    case Rule::PossibleCheck:
      return "the bank gave no check number, and open check" + std::string(one ? " " : "s ") +
             numbers() + (one ? " has" : " have") +
             " this amount: if it is that check, clear it by hand with Remove Returned "
             "Documents; never cleared by this command";
    case Rule::WithdrawalByDate:
      return "withdrawal of " + withdrawalDateText(reason.documents.front()) + ", " +
             daysText(reason.days) + " from the bank date";
    case Rule::WithdrawalTie:
      return one ? "withdrawal " + numbers() +
                       " is as near to another row of this statement: clear the right one by "
                       "hand with Remove Returned Documents"
                 : "withdrawals " + numbers() +
                       " are as near to it (or to another row of this statement): clear the "
                       "right one by hand with Remove Returned Documents";
    case Rule::DepositByAmount:
      return "deposit " + firstNumber(reason);
    case Rule::ArchivedCheck:
      return check() + ", already in " + archiveHitsText(reason.archived) +
             ": reconciled and archived before; nothing is done";
    case Rule::ArchivedWithdrawal:
      return "withdrawal of " +
             withdrawalDateText(reason.archived.empty() ? 0 : reason.archived.front().number) +
             ", " + daysText(reason.days) + " from the bank date, already in " +
             (reason.archived.empty() ? std::string() : reason.archived.front().archive) +
             ": reconciled and archived before; nothing is done";
    case Rule::MayBeArchived:
      return "already in " + archiveHitsText(reason.archived) +
             "? If it is, nothing is to be done; else " +
             (reason.documents.empty()
                  ? std::string("enter it by hand")
                  : "clear " + numbers() + " or enter it by hand with the program's screens") +
             " (this command never books it, also with --book-all)";
    case Rule::ZeroAmount:
      return "an amount of 0.00 books nothing";
    case Rule::ServiceCharge:
      return "service charge";
    case Rule::Interest:
      return "automatic deposit (interest)";
    case Rule::BookedWithdrawal:
      return "cleared automatic withdrawal of " + withdrawalDateText(withdrawalNumber(row.date));
    case Rule::BookedDeposit:
      return "automatic deposit";
    case Rule::EnterWithdrawal:
      if (!reason.freeDate) {
        return "nothing in the register, and Enter Automatic Withdrawals takes no date near the "
               "bank date (one withdrawal a day, and every one within the window is taken): run "
               "the command with --book-all, which books it on the bank date";
      }
      return "nothing in the register: enter it with Enter Automatic Withdrawals (date " +
             withdrawalDateText(*reason.freeDate) +
             (*reason.freeDate == withdrawalNumber(row.date)
                  ? std::string()
                  : ", as the bank date already has a withdrawal") +
             ") and run the command again, or run it with --book-all";
    case Rule::EnterDeposit:
      return "nothing in the register: enter it with Enter Deposits and run the command "
             "again, or run it with --book-all";
    case Rule::RegisterFull:
      return "the register is full (" + std::to_string(MaxEntries) +
             " entries): nothing more is booked; archive the cleared documents with Output "
             "Archive File, then run the command again";
  }
  return {};
}

std::string outstandingNote(float docNumber) {
  switch (decodeDocumentNumber(docNumber).kind) {
    case DocumentKind::Check:
      return "check not yet paid by the bank";
    case DocumentKind::AutomaticWithdrawal:
      return "withdrawal not on the statement";
    case DocumentKind::Deposit:
      return "deposit not yet credited";
    default:
      return "not on the statement";
  }
}

}  // namespace

std::string_view statusWord(Status status) {
  switch (status) {
    case Status::Matched:
      return "matched";
    case Status::Booked:
      return "booked";
    case Status::Mismatch:
      return "mismatch";
    case Status::Ambiguous:
      return "ambiguous";
    case Status::Possible:
      return "possible";
    case Status::Enter:
      return "enter";
    case Status::Outstanding:
      return "outstanding";
    case Status::Seen:
      return "seen";
    case Status::Archived:
      return "archived";
  }
  return "";
}

bool needsTheUser(Status status) {
  return status == Status::Mismatch || status == Status::Ambiguous || status == Status::Possible ||
         status == Status::Enter;
}

std::vector<OutstandingDocument> outstandingDocuments(std::span<const RegisterEntry> entries) {
  std::vector<OutstandingDocument> open;
  for (const RegisterEntry& entry : entries) {
    if (isClearedNumber(entry.docNumber)) {
      continue;
    }
    std::string_view payee = entry.payee;
    payee = payee.substr(0, payee.find_last_not_of(' ') + 1);
    open.push_back({entry, cp437::toUtf8(payee)});
  }
  return open;
}

std::string noteOf(const RowRecord& record) {
  return joined(reasonText(record), record.row->note);
}

ReportLine Findings::lineAt(std::size_t at) const {
  if (at < rows.size()) {
    const RowRecord& record = rows[at];
    const StatementRow& row = *record.row;
    return {record.status, row.date, row.cents,       row.checkNumber,
            row.bankId,    row.text, record.document, noteOf(record)};
  }
  const OutstandingDocument& open = outstanding[at - rows.size()];
  const float number = open.entry.docNumber;
  const std::int64_t cents = centsOf(open.entry.amount);
  return {Status::Outstanding,
          std::nullopt,
          number > DepositBase ? cents : -cents,
          0,
          {},
          open.payee,
          static_cast<std::int64_t>(number),
          outstandingNote(number)};
}

std::optional<float> Findings::balanceError() const {
  if (!closingCents) {
    return std::nullopt;
  }
  return tally::balanceError(outstandingBalance(totals, typedAmount(*closingCents)), balance);
}

int exitStatusOf(const Findings& findings) {
  const bool left = std::ranges::any_of(
      findings.rows, [](const RowRecord& record) { return needsTheUser(record.status); });
  const std::optional<float> error = findings.balanceError();
  return left || (error && *error != 0) ? 3 : 0;
}

}  // namespace tally::statement
