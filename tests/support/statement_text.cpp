// Rows as text for the statement reader tests.
#include "support/statement_text.h"

#include "core/calendar.h"
#include "statement/formats/cents.h"
#include "statement/formats/dates.h"
#include "statement/formats/read_error.h"

namespace tally::test {

using statement::RowKind;

std::string rowText(const statement::StatementRow& row) {
  std::string text = "L" + std::to_string(row.line) + " " + isoText(row.date) + " " +
                     statement::centsText(row.cents);
  switch (row.kind) {
    case RowKind::Check:
      text += " check " + std::to_string(row.checkNumber);
      break;
    case RowKind::Fee:
      text += " fee";
      break;
    case RowKind::Interest:
      text += " interest";
      break;
    case RowKind::OtherDebit:
      text += " debit";
      break;
    case RowKind::OtherCredit:
      text += " credit";
      break;
  }
  if (!row.bankId.empty()) {
    text += " [" + row.bankId + "]";
  }
  if (!row.text.empty()) {
    text += " " + row.text;
  }
  if (!row.note.empty()) {
    text += " {" + row.note + "}";
  }
  return text;
}

std::vector<std::string> rowTexts(const statement::AccountStatement& account) {
  std::vector<std::string> texts;
  for (const statement::StatementRow& row : account.rows) {
    texts.push_back(rowText(row));
  }
  return texts;
}

std::string accountText(const statement::AccountStatement& account) {
  std::string text = account.id;
  switch (account.kind.isChecking) {
    case statement::IsChecking::Yes:
      text += " checking";
      break;
    case statement::IsChecking::NotSaid:
      text += " not said";
      break;
    case statement::IsChecking::No:
      text += " " + std::string(account.kind.name);
      break;
  }
  if (account.closingCents) {
    text += " closing " + statement::centsText(*account.closingCents);
    if (account.closingDate) {
      text += " on " + isoText(*account.closingDate);
    }
  } else {
    text += " closing none";
  }
  return text;
}

std::string readError(std::string_view name, std::string_view contents,
                      const statement::RulesFile* rules) {
  try {
    statement::readStatement(name, contents, rules);
  } catch (const statement::ReadError& error) {
    return error.what();
  }
  return "(read)";
}

}  // namespace tally::test
