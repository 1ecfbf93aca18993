// Merging statements by account, and the balance check of each statement.
#include "statement/formats/accounts.h"

#include <iterator>
#include <utility>

#include "statement/formats/cents.h"

namespace tally::statement {

void AccountGatherer::makeRoom(SingleStatement& statement) const {
  if (expectedRows_ > takenRows_) {
    statement.rows.reserve(expectedRows_ - takenRows_);
  }
}

void AccountGatherer::add(SingleStatement statement) {
  takenRows_ += statement.rows.size();
  if (statement.openingCents && statement.closingCents) {
    std::int64_t sum = 0;
    bool fits = true;
    for (const StatementRow& row : statement.rows) {
      fits = fits && addCents(sum, row.cents);
    }
    std::int64_t reached = *statement.openingCents;
    fits = fits && addCents(reached, sum);
    if (!fits || reached != *statement.closingCents) {
      std::string where = fileName_;
      if (statement.line > 0) {
        where += ", line " + std::to_string(statement.line);
      }
      std::string warning = where + ": " + statement.name + ": the opening balance " +
                            centsText(*statement.openingCents) + " and the rows (" +
                            (fits ? centsText(sum) : std::string("too large to add")) +
                            ") do not come to the closing balance " +
                            centsText(*statement.closingCents);
      file_.warnings.push_back(std::move(warning));
    }
  }
  // An account is its id and its kind: a QIF file's bank and card sections have no id.
  const std::string key = statement.accountId + '\0' +
                          std::to_string(static_cast<int>(statement.kind.isChecking)) + '\0' +
                          std::string(statement.kind.name);
  const auto [place, isNew] = accountIndex_.try_emplace(key, file_.accounts.size());
  if (isNew) {
    file_.accounts.emplace_back();
    file_.accounts.back().id = statement.accountId;
    file_.accounts.back().kind = statement.kind;
  }
  AccountStatement* account = &file_.accounts[place->second];
  for (StatementRow& row : statement.rows) {
    // A report shows each row on one line.
    for (char& ch : row.text) {
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
        ch = ' ';
      }
    }
  }
  // The first statement's rows are taken as they are, so that the rows of a large file are
  // never held twice.
  if (account->rows.empty()) {
    account->rows = std::move(statement.rows);
  } else {
    account->rows.insert(account->rows.end(), std::make_move_iterator(statement.rows.begin()),
                         std::make_move_iterator(statement.rows.end()));
  }
  // The newest statement gives the closing balance; of two on one day, the later in the file.
  if (statement.closingCents) {
    const bool newer = !account->closingCents || !account->closingDate || !statement.closingDate ||
                       *statement.closingDate >= *account->closingDate;
    if (newer) {
      account->closingCents = statement.closingCents;
      account->closingDate = statement.closingDate;
    }
  }
}

StatementFile AccountGatherer::finish(Format format) {
  file_.format = format;
  return std::move(file_);
}

}  // namespace tally::statement
