// The lines of the reports, and the words of each reason.
#include "statement/findings.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/text_escape.h"
#include "core/calendar.h"
#include "core/cents.h"
#include "core/document_number.h"
#include "core/number_formats.h"

namespace tally::statement {

namespace {

// A note being made: the program's own words (printable ASCII) added as they are, and the
// texts from outside (the bank's, the applied rows', the folder's) escaped where asked, so that
// a note to be shown escaped is not looked through again byte by byte.
class NoteWriter {
 public:
  NoteWriter(std::string& out, OutsideTexts outside)
      : out_(out), escaped_(outside == OutsideTexts::Escaped) {}

  NoteWriter& operator+=(std::string_view words) {
    out_ += words;
    return *this;
  }
  void outside(std::string_view text) {
    if (escaped_) {
      appendEscaped(out_, text);
    } else {
      out_ += text;
    }
  }
  // Tells whether this writer has added anything, not whether the string is empty: the string may
  // have held text before the writer was made.
  bool empty() const { return out_.size() == start_; }

 private:
  std::string& out_;
  const bool escaped_;
  // Initialised from out_, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  const std::size_t start_ = out_.size();
};

// "101", "101 and 102", "101, 102 and 103".
void appendNumbers(NoteWriter& out, std::span<const float> numbers) {
  for (std::size_t at = 0; at < numbers.size(); ++at) {
    // Of three numbers, the second (at 1, and 2 is not 3) gets a comma before it and the last (at
    // 2, and 3 is 3) gets "and". Of two, the second is the last and gets "and" at once.
    out += at == 0 ? "" : (at + 1 == numbers.size() ? " and " : ", ");
    out += numberText(numbers[at]);
  }
}

// "101 has this amount", "101 and 102 have this amount".
void appendHaveThisAmount(NoteWriter& out, std::span<const float> documents) {
  appendNumbers(out, documents);
  out += documents.size() == 1 ? " has this amount" : " have this amount";
}

void appendDays(NoteWriter& out, long days) {
  out += std::to_string(days);
  out += days == 1 ? " day" : " days";
}

// "CHK0324.ACV as 150004", "... or CHK0224.ACV as 150002".
void appendArchiveHits(NoteWriter& out, std::span<const ArchiveHit> hits) {
  for (std::size_t at = 0; at < hits.size(); ++at) {
    out += at == 0 ? "" : " or ";
    // The archive's name comes from the folder and so goes through outside(); the number beside it
    // is formatted here and needs no escaping.
    out.outside(hits[at].archive);
    out += " as ";
    out += numberText(hits[at].number);
  }
}

void appendCheck(NoteWriter& out, const StatementRow& row) {
  out += "check ";
  out += std::to_string(row.checkNumber);
}

// What a row the applied rows may know under other cents or another account comes to.
constexpr std::string_view NothingIsDone =
    "nothing is done with it (check the statement, and clear or enter by hand what is right)";

// The words of the rule that decided the row, added to `out`: every piece is added in place,
// as a long statement has as many notes as rows.
void appendReason(NoteWriter& out, const RowRecord& record) {
  // The record must point to its row. The rules that quote an earlier applied row also need
  // record.earlier, which is read without a test.
  const StatementRow& row = *record.row;
  const Reason& reason = record.reason;
  // Picks the singular wording. An empty list counts as plural.
  const bool one = reason.documents.size() == 1;
  // Each case returns and there is no default, so a rule without a case here would add no words.
  switch (reason.rule) {
    case Rule::None:
      return;
    case Rule::AppliedBefore:
      out += "applied before";
      return;
    case Rule::AppliedUnderOtherKey:
      out += "applied before under the key ";
      out.outside(record.earlier->key);
      out += " (the bank changed its id); remembered by the new one too";
      return;
    case Rule::KeyAppliedWithOtherCents:
      out += "this key was applied before for ";
      out += centsText(record.earlier->cents);
      out += " on ";
      out += isoText(record.earlier->date);
      out += ": the bank changed the row, or reuses its id; ";
      out += NothingIsDone;
      return;
    case Rule::MaybeAnotherAccount:
      out += "applied before as a row of the account ";
      out.outside(record.earlier->account);
      out += " on ";
      out += isoText(record.earlier->date);
      out += "? This download's account id need not be that one: ";
      out += NothingIsDone;
      return;
    case Rule::CheckByNumber:
      appendCheck(out, row);
      return;
    case Rule::CheckClearedByHand:
      appendCheck(out, row);
      out += ", cleared by hand already: only remembered";
      return;
    case Rule::CheckOfOtherAmount:
      appendCheck(out, row);
      out += " is in the register for ";
      // The register keeps a check's amount positive while the statement row has it negative, so
      // the row's cents are negated below: a row of -2550 is told as 2550 cents paid, comparable
      // with the register's figure.
      out += centsText(centsOf(reason.registerAmount));
      out += ", the bank paid ";
      out += centsText(-row.cents);
      out +=
          ": find which is right; never cleared by this command (clear it by hand with Remove "
          "Returned Documents)";
      return;
    case Rule::CheckTakenByAnotherRow:
      appendCheck(out, row);
      out += " is already matched to another row of this statement: if the bank paid two checks ";
      out += std::to_string(row.checkNumber);
      out += ", enter the other one with Enter Checks";
      return;
    case Rule::CheckAlreadyCleared:
      appendCheck(out, row);
      out +=
          " is already cleared in the register: if this is another check, enter it with Enter "
          "Checks and run the command again";
      return;
    case Rule::NoOpenCheck:
      out += "no open ";
      appendCheck(out, row);
      out += " in the register: enter it with Enter Checks, then run the command again";
      return;
    case Rule::MayBeClearedByHand:
      out += "cleared by hand already? ";
      appendHaveThisAmount(out, reason.documents);
      out +=
          " and no applied statement row: if it is this row, nothing is to be done; else clear "
          "or enter the right document by hand";
      return;
    case Rule::PossibleCheck:
      out += "the bank gave no check number, and open check";
      out += one ? " " : "s ";
      appendHaveThisAmount(out, reason.documents);
      out +=
          ": if it is that check, clear it by hand with Remove Returned Documents; never cleared "
          "by this command";
      return;
    case Rule::WithdrawalByDate:
      out += "withdrawal of ";
      // This rule needs at least one document in its reason, as front() is read without a test;
      // the first one gives the date.
      out += withdrawalDateText(reason.documents.front());
      out += ", ";
      appendDays(out, reason.days);
      out += " from the bank date";
      return;
    case Rule::WithdrawalTie:
      out += one ? "withdrawal " : "withdrawals ";
      appendNumbers(out, reason.documents);
      // One document means that two rows compete for it; several mean that the row itself cannot
      // choose between them, so the sentence changes and not just its number.
      out += one ? " is as near to another row of this statement"
                 : " are as near to it (or to another row of this statement)";
      out += ": clear the right one by hand with Remove Returned Documents";
      return;
    case Rule::DepositByAmount:
      out += "deposit ";
      if (!reason.documents.empty()) {
        out += numberText(reason.documents.front());
      }
      return;
    case Rule::ArchivedCheck:
      appendCheck(out, row);
      out += ", already in ";
      appendArchiveHits(out, reason.archived);
      out += ": reconciled and archived before; nothing is done";
      return;
    case Rule::ArchivedWithdrawal:
      out += "withdrawal of ";
      // Just the first archive hit is told, for the date here and for the archive's name below,
      // unlike the check's note, which lists all its hits. Without a hit the date is made from 0
      // and the name is left out.
      out += withdrawalDateText(reason.archived.empty() ? 0 : reason.archived.front().number);
      out += ", ";
      appendDays(out, reason.days);
      out += " from the bank date, already in ";
      if (!reason.archived.empty()) {
        out.outside(reason.archived.front().archive);
      }
      out += ": reconciled and archived before; nothing is done";
      return;
    case Rule::MayBeArchived:
      out += "already in ";
      appendArchiveHits(out, reason.archived);
      out += "? If it is, nothing is to be done; else ";
      // The documents here are the register's own candidates beside the archived ones: with none
      // there is nothing to clear, so the advice is to enter the row.
      if (reason.documents.empty()) {
        out += "enter it by hand";
      } else {
        out += "clear ";
        appendNumbers(out, reason.documents);
        out += " or enter it by hand with the program's screens";
      }
      out += " (this command never books it, also with --book-all)";
      return;
    case Rule::ZeroAmount:
      out += "an amount of 0.00 books nothing";
      return;
    case Rule::ServiceCharge:
      out += "service charge";
      return;
    case Rule::Interest:
      out += "automatic deposit (interest)";
      return;
    case Rule::BookedWithdrawal:
      out += "cleared automatic withdrawal of ";
      // The date comes from the row and not from the reason: book() in apply.cpp numbers the new
      // entry with the same withdrawalNumber(row.date), so the note and the entry agree.
      out += withdrawalDateText(withdrawalNumber(row.date));
      return;
    case Rule::BookedDeposit:
      out += "automatic deposit";
      return;
    case Rule::EnterWithdrawal:
      // Without a free date, entering the withdrawal by hand is no way out, so the note offers
      // --book-all alone. That works because it books the entry already cleared, and the one-a-day
      // rule concerns open withdrawals.
      if (!reason.freeDate) {
        out +=
            "nothing in the register, and Enter Automatic Withdrawals takes no date near the "
            "bank date (one withdrawal a day, and every one within the window is taken): run the "
            "command with --book-all, which books it on the bank date";
        return;
      }
      out += "nothing in the register: enter it with Enter Automatic Withdrawals (date ";
      out += withdrawalDateText(*reason.freeDate);
      // The reason for another day is given when the proposed date is not the bank date; otherwise
      // the user would see an unexplained shift.
      if (*reason.freeDate != withdrawalNumber(row.date)) {
        out += ", as the bank date already has a withdrawal";
      }
      out += ") and run the command again, or run it with --book-all";
      return;
    case Rule::EnterDeposit:
      out +=
          "nothing in the register: enter it with Enter Deposits and run the command again, or "
          "run it with --book-all";
      return;
    case Rule::RegisterFull:
      out += "the register is full (";
      out += std::to_string(MaxEntries);
      out +=
          " entries): nothing more is booked; archive the cleared documents with Output Archive "
          "File, then run the command again";
      return;
  }
}

// Chooses the words by the kind decoded from the number; kinds without words of their own get the
// general sentence. The views returned are of literals and stay valid.
std::string_view outstandingNote(float docNumber) {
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

// These words are the status column of the CSV report, so changing one changes what a reader of
// that file has to look for.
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
  // Reached just for a value that none of the cases names.
  return "";
}

// A row with one of these statuses makes exitStatusOf return 3. Seen and archived rows are settled
// and do not.
bool needsTheUser(Status status) {
  return status == Status::Mismatch || status == Status::Ambiguous || status == Status::Possible ||
         status == Status::Enter;
}

// Collects the entries not cleared, in the order of the register. An empty result means that
// nothing is open.
std::vector<OutstandingDocument> outstandingDocuments(std::span<const RegisterEntry> entries) {
  std::vector<OutstandingDocument> open;
  for (const RegisterEntry& entry : entries) {
    if (isClearedNumber(entry.docNumber)) {
      continue;
    }
    std::string_view payee = entry.payee;
    // "AB  " has its last non-blank at 1, so two characters are kept. For an empty or blank payee
    // find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty view.
    payee = payee.substr(0, payee.find_last_not_of(' ') + 1);
    open.push_back({entry, cp437::toUtf8(payee)});
  }
  return open;
}

// Appends to `out` without clearing it, so a caller that reuses a string must empty it first.
void appendNote(std::string& out, const RowRecord& record, OutsideTexts outside) {
  NoteWriter note(out, outside);
  appendReason(note, record);
  if (!record.row->note.empty()) {
    // The separator is added when the rule gave words; a row without a reason shows the
    // statement's own note alone.
    note += note.empty() ? "" : "; ";
    note.outside(record.row->note);
  }
}

std::string noteOf(const RowRecord& record) {
  std::string note;
  appendNote(note, record);
  return note;
}

ReportLine Findings::lineAt(std::size_t at) const {
  ReportLine line;
  lineAt(at, line);
  return line;
}

// Fills `line` for an index that runs through the rows and then through the outstanding documents;
// it must be below the sum of both sizes. Every field is set in both branches, so a line can be
// reused in a loop without values left from the one before.
void Findings::lineAt(std::size_t at, ReportLine& line, OutsideTexts inNote) const {
  // The other fields are assigned, but the note is appended to: without this, each note would
  // begin with the previous ones.
  line.note.clear();
  if (at < rows.size()) {
    const RowRecord& record = rows[at];
    const StatementRow& row = *record.row;
    line.status = record.status;
    line.date = row.date;
    line.cents = row.cents;
    line.checkNumber = row.checkNumber;
    line.ref = row.bankId;
    line.text = row.text;
    line.document = record.document;
    appendNote(line.note, record, inNote);
    return;
  }
  // With 5 rows, index 7 is outstanding[2].
  const OutstandingDocument& open = outstanding[at - rows.size()];
  const float number = open.entry.docNumber;
  const std::int64_t cents = centsOf(open.entry.amount);
  line.status = Status::Outstanding;
  line.date = std::nullopt;
  // Register amounts carry no sign of direction, so the number decides it: above DepositBase the
  // amount counts as money in, else as money out. An open check of 2550 cents becomes -2550, the
  // sign a statement row for it would have.
  line.cents = number > DepositBase ? cents : -cents;
  line.checkNumber = 0;
  line.ref = {};
  line.text = open.payee;
  line.document = static_cast<std::int64_t>(number);
  line.note += outstandingNote(number);
}

// Keeps the text of the last day asked for, so a run of rows with the same date formats it once.
// The view returned points into text_ and holds until a call with another date: use it before the
// next call.
std::string_view DayTexts::of(std::chrono::year_month_day date) {
  if (date != day_) {
    day_ = date;
    text_ = isoText(date);
  }
  return text_;
}

// Gives nothing when there is no closing balance to compare with, which is not the same as an
// error of 0.
std::optional<float> Findings::balanceError() const {
  if (!closingCents) {
    return std::nullopt;
  }
  // Qualified because the member function of the same name would otherwise hide the free one.
  return tally::balanceError(outstandingBalance(totals, typedAmount(*closingCents)), balance);
}

// Gives 3 when a row needs the user or the balance is off, else 0. A missing closing balance does
// not count as an error, and outstanding documents by themselves do not either, as just the rows
// are searched. The status 1 of a failed run is set elsewhere, in StatementRun.
int exitStatusOf(const Findings& findings) {
  const bool left = std::ranges::any_of(
      findings.rows, [](const RowRecord& record) { return needsTheUser(record.status); });
  const std::optional<float> error = findings.balanceError();
  return left || (error && *error != 0) ? 3 : 0;
}

}  // namespace tally::statement
