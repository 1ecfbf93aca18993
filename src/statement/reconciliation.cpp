#include "statement/reconciliation.h"

#include "base/cp437.h"
#include "core/amounts.h"
#include "statement/applied_documents.h"
#include "statement/row_keys.h"

namespace tally::statement {

namespace {

LineStatus statusOf(Decision decision) {
  switch (decision) {
    case Decision::Matched:
      return LineStatus::Matched;
    case Decision::Booked:
      return LineStatus::Booked;
    case Decision::Mismatch:
      return LineStatus::Mismatch;
    case Decision::Ambiguous:
      return LineStatus::Ambiguous;
    case Decision::Possible:
      return LineStatus::Possible;
    case Decision::Seen:
      return LineStatus::Seen;
    case Decision::Enter:
      break;
  }
  return LineStatus::Enter;
}

std::string joined(std::string first, const std::string& second) {
  if (first.empty()) {
    return second;
  }
  return second.empty() ? first : first + "; " + second;
}

std::string recallNote(const RowRecall& recall) {
  const SeenRow& earlier = *recall.earlier;
  switch (recall.recall) {
    case Recall::Seen:
      return "applied before";
    case Recall::SeenUnderOtherKey:
      return "applied before under the key " + earlier.key +
             " (the bank changed its id); remembered by the new one too";
    case Recall::OtherCents:
      return "this key was applied before for " + centsText(earlier.cents) + " on " +
             isoDate(earlier.date) +
             ": the bank changed the row, or reuses its id; nothing is done with it (check "
             "the statement, and clear or enter by hand what is right)";
    case Recall::Uncertain:
      return "applied before as a row of the account " + earlier.account + " on " +
             isoDate(earlier.date) +
             "? This download's account id need not be that one: nothing is done with it "
             "(check the statement, and clear or enter by hand what is right)";
    case Recall::New:
      break;
  }
  return {};
}

}  // namespace

std::string_view statusWord(LineStatus status) {
  switch (status) {
    case LineStatus::Matched:
      return "matched";
    case LineStatus::Booked:
      return "booked";
    case LineStatus::Mismatch:
      return "mismatch";
    case LineStatus::Ambiguous:
      return "ambiguous";
    case LineStatus::Possible:
      return "possible";
    case LineStatus::Enter:
      return "enter";
    case LineStatus::Outstanding:
      return "outstanding";
    case LineStatus::Seen:
      return "seen";
  }
  return "";
}

bool needsTheUser(LineStatus status) {
  return status == LineStatus::Mismatch || status == LineStatus::Ambiguous ||
         status == LineStatus::Possible || status == LineStatus::Enter;
}

std::string payeeText(std::string_view payee) {
  while (!payee.empty() && payee.back() == ' ') {
    payee.remove_suffix(1);
  }
  std::string text;
  for (const char c : payee) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      cp437::appendCharacter(text, byte);
    }
  }
  return text;
}

std::vector<ReportLine> reportLines(const ReconciledRows& statement,
                                    const AppliedStatement& applied) {
  std::vector<ReportLine> lines;
  lines.reserve(statement.rows.size());
  for (std::size_t at = 0; at < statement.rows.size(); ++at) {
    const StatementRow& row = statement.rows[at];
    const RowRecall& recall = statement.recalls[at];
    ReportLine line;
    line.date = row.date;
    line.cents = row.cents;
    line.checkNumber = row.checkNumber;
    line.ref = row.bankId;
    line.text = row.text;
    line.document = applied.documents[at];
    if (recall.recall == Recall::Seen || recall.recall == Recall::SeenUnderOtherKey) {
      line.status = LineStatus::Seen;
      line.note = recallNote(recall);
    } else if (recall.recall == Recall::OtherCents) {
      line.status = LineStatus::Mismatch;
      line.document.reset();
      line.note = recallNote(recall);
    } else if (recall.recall == Recall::Uncertain) {
      line.status = LineStatus::Ambiguous;
      line.document.reset();
      line.note = recallNote(recall);
    } else {
      const RowMatch& match = statement.matches[at];
      line.status = statusOf(match.decision);
      line.note = match.note;
      if (match.decision == Decision::Mismatch && match.entry) {
        line.document = static_cast<std::int64_t>(statement.entries[*match.entry].docNumber);
      } else if (match.decision == Decision::Possible && match.candidates.size() == 1) {
        line.document =
            static_cast<std::int64_t>(statement.entries[match.candidates.front()].docNumber);
      }
    }
    line.note = joined(line.note, row.note);
    lines.push_back(std::move(line));
  }
  for (const RegisterEntry& entry : applied.entries) {
    if (isCleared(entry)) {
      continue;
    }
    ReportLine line;
    line.status = LineStatus::Outstanding;
    line.cents = entry.docNumber > DepositBase ? heldCents(entry.amount) : -heldCents(entry.amount);
    line.text = payeeText(entry.payee);
    line.document = static_cast<std::int64_t>(entry.docNumber);
    line.note = entry.docNumber < CheckNumberLimit    ? "check not yet paid by the bank"
                : entry.docNumber < DepositBase       ? "withdrawal not on the statement"
                : entry.docNumber < OpenDepositsBound ? "deposit not yet credited"
                                                      : "not on the statement";
    lines.push_back(std::move(line));
  }
  return lines;
}

float statementBalanceOf(std::int64_t closingCents) {
  return roundToCents(toSingle(static_cast<double>(closingCents) / 100.0));
}

int exitStatusOf(const Reconciliation& reconciliation) {
  for (const ReportLine& line : reconciliation.lines) {
    if (needsTheUser(line.status)) {
      return 3;
    }
  }
  return 0;
}

}  // namespace tally::statement
