// Gathers the statements a file holds into its accounts: several statements of one account
// (a month of MT940 day statements, several CAMT statements of one IBAN) are read as one, and
// a statement whose opening balance and rows do not come to its closing balance is warned of.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "statement/formats/rows.h"

namespace tally::statement {

// One statement as a reader found it.
struct SingleStatement {
  std::string accountId;
  AccountKind kind = account_kinds::NotSaid;
  // How a warning names it ("statement 19321/1"), and the line it starts on.
  std::string name;
  int line = 0;
  std::vector<StatementRow> rows;
  std::optional<std::int64_t> openingCents;
  std::optional<std::int64_t> closingCents;
  std::optional<std::chrono::year_month_day> closingDate;
};

class AccountGatherer {
 public:
  explicit AccountGatherer(std::string fileName) : fileName_(std::move(fileName)) {}

  // The rows the file holds, as the reader counted them ahead of the reading: each new
  // statement is then given room for those not taken yet, so that its rows are never moved as
  // they grow. A count too small only costs that room.
  void expectRows(std::size_t rows) { expectedRows_ = rows; }
  void makeRoom(SingleStatement& statement) const;

  void add(SingleStatement statement);
  // Whether no statement has been added.
  bool empty() const { return file_.accounts.empty(); }

  // The accounts in the order the file first names them; warnings in file order.
  StatementFile finish(Format format);

 private:
  std::string fileName_;
  StatementFile file_;
  std::unordered_map<std::string, std::size_t> accountIndex_;
  std::size_t expectedRows_ = 0;
  std::size_t takenRows_ = 0;
};

}  // namespace tally::statement
