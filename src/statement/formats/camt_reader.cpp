// The document is read as a stream of tags; the reader keeps the path of open elements
// (bounded in depth) and takes each value by its path below its Stmt or Ntry.
#include "statement/formats/camt_reader.h"

#include <optional>
#include <string>
#include <vector>

#include "statement/formats/accounts.h"
#include "statement/formats/cents.h"
#include "statement/formats/charset.h"
#include "statement/formats/dates.h"
#include "statement/formats/fields.h"
#include "statement/formats/markup_tokens.h"
#include "statement/formats/read_error.h"

namespace tally::statement {
namespace {

constexpr std::size_t DeepestNesting = 128;

// The account's type code (ISO 20022 cash account types): savings, money market and overnight
// deposits, loans and overdraft or lending facilities, and cards are no checking account;
// current, transacting, salary, cash payment and settlement accounts are; no code, OTHR or a
// code the list does not hold says nothing.
AccountKind camtAccountKind(std::string_view code) {
  const std::string upper = upperText(trimmedText(code));
  if (upper == "CACC" || upper == "TRAN" || upper == "SLRY" || upper == "CASH" || upper == "SACC") {
    return account_kinds::Checking;
  }
  if (upper == "SVGS" || upper == "LLSV" || upper == "MOMA" || upper == "ONDP") {
    return account_kinds::Savings;
  }
  if (upper == "LOAN") {
    return account_kinds::Loan;
  }
  if (upper == "ODFT" || upper == "MGLD") {
    return account_kinds::LineOfCredit;
  }
  if (upper == "CARD") {
    return account_kinds::CreditCard;
  }
  return account_kinds::NotSaid;
}

struct Balance {
  int line = 0;
  std::string code;
  std::string amount;
  int amountLine = 0;
  std::string sign;
  std::string date;
};

struct Entry {
  int line = 0;
  std::string amount;
  int amountLine = 0;
  std::string sign;
  std::string status;
  std::string bookingDate;
  std::string valueDate;
  int dateLine = 0;
  std::string servicerRef;
  std::string entryRef;
  std::string subFamily;
  std::string chequeNumber;
  std::string creditorName;
  std::string debtorName;
  std::string remittance;
  std::string entryInfo;
};

bool endsWith(std::string_view text, std::string_view end) {
  return text.ends_with(end);
}

class CamtReader {
 public:
  CamtReader(std::string_view fileName, std::string_view text)
      : fileName_(fileName), tokens_(fileName, text), gatherer_(std::string(fileName)) {}

  StatementFile read();

 private:
  // The path of the open elements from the one at `from` on, joined with "/".
  std::string_view pathFrom(std::size_t from) const;
  // The name of the open element at `depth` (0 for the outermost).
  std::string_view openElement(std::size_t depth) const;
  void push(std::string_view name);
  void pop();
  void start(const MarkupToken& token);
  void end(const MarkupToken& token);
  void text(const MarkupToken& token);
  void finishBalance();
  void finishEntry();
  void finishStatement();
  std::int64_t signedCents(const std::string& amount, const std::string& sign, int line,
                           std::string_view what) const;
  [[noreturn]] void fail(int line, const std::string& reason) const {
    throw ReadError(fileName_, line, reason);
  }

  std::string fileName_;
  MarkupTokenizer tokens_;
  AccountGatherer gatherer_;
  // The open elements joined with "/", kept as one text so that a value's path below its
  // Ntry is a view, not a new string, and where each element's name begins in it.
  std::string path_;
  std::vector<std::size_t> starts_;
  int statements_ = 0;
  std::optional<std::size_t> statementDepth_;
  std::optional<std::size_t> balanceDepth_;
  std::optional<std::size_t> entryDepth_;
  std::optional<SingleStatement> statement_;
  std::string statementId_;
  bool accountByIban_ = false;
  std::optional<Balance> balance_;
  std::optional<Balance> opening_;
  std::optional<Balance> closing_;
  std::optional<Entry> entry_;
};

std::string_view CamtReader::pathFrom(std::size_t from) const {
  return from < starts_.size() ? std::string_view(path_).substr(starts_[from]) : "";
}

std::string_view CamtReader::openElement(std::size_t depth) const {
  const std::size_t end = depth + 1 < starts_.size() ? starts_[depth + 1] - 1 : path_.size();
  return std::string_view(path_).substr(starts_[depth], end - starts_[depth]);
}

void CamtReader::push(std::string_view name) {
  if (!starts_.empty()) {
    path_ += '/';
  }
  starts_.push_back(path_.size());
  path_ += name;
}

void CamtReader::pop() {
  path_.resize(starts_.back() == 0 ? 0 : starts_.back() - 1);
  starts_.pop_back();
}

void CamtReader::start(const MarkupToken& token) {
  if (starts_.size() >= DeepestNesting) {
    fail(token.line, "the elements are nested too deeply");
  }
  push(token.name);
  const std::size_t depth = starts_.size() - 1;
  if (token.name == "Stmt" && !statementDepth_ && depth >= 1 &&
      openElement(depth - 1) == "BkToCstmrStmt") {
    statementDepth_ = depth;
    statement_.emplace();
    statement_->line = token.line;
    statementId_.clear();
    accountByIban_ = false;
    opening_.reset();
    closing_.reset();
  } else if (statementDepth_ && depth == *statementDepth_ + 1 && !entryDepth_) {
    if (token.name == "Bal") {
      balanceDepth_ = depth;
      balance_.emplace();
      balance_->line = token.line;
    } else if (token.name == "Ntry") {
      entryDepth_ = depth;
      entry_.emplace();
      entry_->line = token.line;
    }
  }
}

void CamtReader::end(const MarkupToken& token) {
  if (starts_.empty()) {
    fail(token.line, "</" + std::string(utf8Cut(token.name, 40)) + "> closes nothing");
  }
  const std::size_t depth = starts_.size() - 1;
  if (openElement(depth) != token.name) {
    fail(token.line, "</" + std::string(utf8Cut(token.name, 40)) + "> where </" +
                         std::string(utf8Cut(openElement(depth), 40)) + "> belongs");
  }
  if (balanceDepth_ && depth == *balanceDepth_) {
    finishBalance();
    balanceDepth_.reset();
  } else if (entryDepth_ && depth == *entryDepth_) {
    finishEntry();
    entryDepth_.reset();
  } else if (statementDepth_ && depth == *statementDepth_) {
    finishStatement();
    statementDepth_.reset();
  }
  pop();
}

void CamtReader::text(const MarkupToken& token) {
  if (!statementDepth_) {
    return;
  }
  const std::string_view value = token.text;
  if (entryDepth_ && entry_) {
    const std::string_view at = pathFrom(*entryDepth_ + 1);
    Entry& each = *entry_;
    if (at == "Amt") {
      each.amount = value;
      each.amountLine = token.line;
    } else if (at == "CdtDbtInd") {
      each.sign = value;
    } else if (at == "Sts" || at == "Sts/Cd") {
      each.status = value;
    } else if (at == "BookgDt/Dt" || at == "BookgDt/DtTm") {
      each.bookingDate = value;
      each.dateLine = token.line;
    } else if (at == "ValDt/Dt" || at == "ValDt/DtTm") {
      each.valueDate = value;
      if (each.dateLine == 0) {
        each.dateLine = token.line;
      }
    } else if (at == "AcctSvcrRef") {
      each.servicerRef = value;
    } else if (at == "NtryRef") {
      each.entryRef = value;
    } else if (at == "BkTxCd/Domn/Fmly/SubFmlyCd") {
      each.subFamily = value;
    } else if (at == "AddtlNtryInf") {
      appendText(each.entryInfo, value);
    } else if (at.starts_with("NtryDtls/")) {
      if (endsWith(at, "/Refs/ChqNb") && each.chequeNumber.empty()) {
        each.chequeNumber = value;
      } else if ((endsWith(at, "/RltdPties/Cdtr/Nm") || endsWith(at, "/RltdPties/Cdtr/Pty/Nm")) &&
                 each.creditorName.empty()) {
        each.creditorName = value;
      } else if ((endsWith(at, "/RltdPties/Dbtr/Nm") || endsWith(at, "/RltdPties/Dbtr/Pty/Nm")) &&
                 each.debtorName.empty()) {
        each.debtorName = value;
      } else if (endsWith(at, "/RmtInf/Ustrd")) {
        appendText(each.remittance, value);
      }
    }
    return;
  }
  if (balanceDepth_ && balance_) {
    const std::string_view at = pathFrom(*balanceDepth_ + 1);
    if (at == "Tp/CdOrPrtry/Cd") {
      balance_->code = value;
    } else if (at == "Amt") {
      balance_->amount = value;
      balance_->amountLine = token.line;
    } else if (at == "CdtDbtInd") {
      balance_->sign = value;
    } else if (at == "Dt/Dt" || at == "Dt/DtTm") {
      balance_->date = value;
    }
    return;
  }
  const std::string_view at = pathFrom(*statementDepth_ + 1);
  if (at == "Id") {
    statementId_ = value;
  } else if (at == "Acct/Id/IBAN") {
    statement_->accountId = value;
    accountByIban_ = true;
  } else if (at == "Acct/Id/Othr/Id" && !accountByIban_) {
    statement_->accountId = value;
  } else if (at == "Acct/Tp/Cd") {
    statement_->kind = camtAccountKind(value);
  }
}

std::int64_t CamtReader::signedCents(const std::string& amount, const std::string& sign, int line,
                                     std::string_view what) const {
  if (amount.empty()) {
    fail(line, std::string(what) + " has no Amt");
  }
  const CentsText cents = decimalCents(amount, '.');
  if (!cents.ok()) {
    fail(line, cents.error().message());
  }
  if (cents.value() < 0) {
    fail(line, "amount " + quotedForMessage(amount) + " has a sign: CdtDbtInd gives it");
  }
  if (sign == "CRDT") {
    return cents.value();
  }
  if (sign == "DBIT") {
    return -cents.value();
  }
  fail(line, std::string(what) + " has CdtDbtInd " + quotedForMessage(sign) + ", not CRDT or DBIT");
}

void CamtReader::finishBalance() {
  Balance each = std::move(*balance_);
  balance_.reset();
  if (each.code == "OPBD" || (each.code == "PRCD" && !opening_)) {
    opening_ = std::move(each);
  } else if (each.code == "CLBD") {
    closing_ = std::move(each);
  }
}

void CamtReader::finishEntry() {
  const Entry& each = *entry_;
  // Pending and information-only entries are not booked on the account.
  if (each.status == "PDNG" || each.status == "INFO") {
    entry_.reset();
    return;
  }
  StatementRow row;
  row.line = each.line;
  row.cents = signedCents(each.amount, each.sign,
                          each.amountLine == 0 ? each.line : each.amountLine, "the entry");
  const std::string& dateText = each.bookingDate.empty() ? each.valueDate : each.bookingDate;
  if (dateText.empty()) {
    fail(each.line, "the entry has no BookgDt");
  }
  const std::optional<std::chrono::year_month_day> date = isoDate(dateText);
  if (!date) {
    fail(each.dateLine, "date " + quotedForMessage(dateText) + " is no date");
  }
  row.date = *date;
  row.bankId = std::string(trimmedText(each.servicerRef));
  if (row.bankId.empty() || equalsIgnoringCase(row.bankId, "NONREF")) {
    row.bankId = std::string(trimmedText(each.entryRef));
  }
  if (equalsIgnoringCase(row.bankId, "NONREF")) {
    row.bankId.clear();
  }
  takeCheckNumber(row, each.chequeNumber);
  row.kind = plainKind(row);
  if (row.kind != RowKind::Check) {
    if (each.subFamily == "CHRG") {
      row.kind = RowKind::Fee;
    } else if (each.subFamily == "INTR") {
      row.kind = RowKind::Interest;
    }
  }
  const std::string& party = row.cents < 0 ? each.creditorName : each.debtorName;
  row.text = std::string(trimmedText(party));
  appendText(row.text, each.remittance);
  if (row.text.empty()) {
    row.text = each.entryInfo;
  }
  statement_->rows.push_back(std::move(row));
  entry_.reset();
}

void CamtReader::finishStatement() {
  SingleStatement statement = std::move(*statement_);
  statement_.reset();
  statement.name = "statement " + quotedForMessage(statementId_);
  if (opening_) {
    statement.openingCents = signedCents(
        opening_->amount, opening_->sign,
        opening_->amountLine == 0 ? opening_->line : opening_->amountLine, "the opening balance");
  }
  if (closing_) {
    const int line = closing_->amountLine == 0 ? closing_->line : closing_->amountLine;
    statement.closingCents =
        signedCents(closing_->amount, closing_->sign, line, "the closing balance");
    if (!closing_->date.empty()) {
      statement.closingDate = isoDate(closing_->date);
      if (!statement.closingDate) {
        fail(line, "date " + quotedForMessage(closing_->date) + " is no date");
      }
    }
  }
  ++statements_;
  gatherer_.add(std::move(statement));
}

StatementFile CamtReader::read() {
  while (true) {
    const MarkupToken token = tokens_.next();
    if (token.kind == TokenKind::Finished) {
      break;
    }
    if (token.kind == TokenKind::Start) {
      start(token);
    } else if (token.kind == TokenKind::End) {
      end(token);
    } else {
      text(token);
    }
  }
  if (!starts_.empty()) {
    fail(tokens_.line(), "the file ends inside <" +
                             std::string(utf8Cut(openElement(starts_.size() - 1), 40)) +
                             ">: it is cut short");
  }
  if (statements_ == 0) {
    fail(0, "the file holds no statement (Stmt)");
  }
  return gatherer_.finish(Format::Camt053);
}

}  // namespace

StatementFile readCamt(std::string_view fileName, std::string_view text) {
  CamtReader reader(fileName, text);
  return reader.read();
}

}  // namespace tally::statement
