// OFX is read tag by tag. An element's value is the text after its start tag; its closing tag
// may be missing. Aggregates are kept on a small stack of the ones the reader cares about; an
// aggregate whose closing tag is missing ends where one that cannot be inside it starts (a new
// STMTTRN ends the last), so all, some or no closing tags read the same.
#include "statement/formats/ofx_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "statement/formats/accounts.h"
#include "statement/formats/cents.h"
#include "statement/formats/dates.h"
#include "statement/formats/fields.h"
#include "statement/formats/markup_tokens.h"
#include "statement/formats/read_error.h"

namespace tally::statement {
namespace {

enum class Aggregate {
  Ofx,
  BankStatement,     // STMTRS
  CardStatement,     // CCSTMTRS
  BankAccountFrom,   // BANKACCTFROM
  CardAccountFrom,   // CCACCTFROM
  TransactionList,   // BANKTRANLIST
  Transaction,       // STMTTRN
  LedgerBalance,     // LEDGERBAL
  AvailableBalance,  // AVAILBAL
  AccountTo,         // BANKACCTTO, CCACCTTO
  Payee,             // PAYEE
  Currency,          // CURRENCY, ORIGCURRENCY
};

struct AggregateName {
  std::string_view tag;
  Aggregate aggregate;
};

constexpr std::array<AggregateName, 14> AggregateNames = {{
    {"OFX", Aggregate::Ofx},
    {"STMTRS", Aggregate::BankStatement},
    {"CCSTMTRS", Aggregate::CardStatement},
    {"BANKACCTFROM", Aggregate::BankAccountFrom},
    {"CCACCTFROM", Aggregate::CardAccountFrom},
    {"BANKTRANLIST", Aggregate::TransactionList},
    {"STMTTRN", Aggregate::Transaction},
    {"LEDGERBAL", Aggregate::LedgerBalance},
    {"AVAILBAL", Aggregate::AvailableBalance},
    {"BANKACCTTO", Aggregate::AccountTo},
    {"CCACCTTO", Aggregate::AccountTo},
    {"PAYEE", Aggregate::Payee},
    {"CURRENCY", Aggregate::Currency},
    {"ORIGCURRENCY", Aggregate::Currency},
}};

std::optional<Aggregate> aggregateOf(std::string_view tag) {
  for (const AggregateName& each : AggregateNames) {
    if (each.tag == tag) {
      return each.aggregate;
    }
  }
  return std::nullopt;
}

bool isStatement(Aggregate aggregate) {
  return aggregate == Aggregate::BankStatement || aggregate == Aggregate::CardStatement;
}

// The aggregates an aggregate is written inside, of those the reader keeps; empty for the
// outermost.
std::span<const Aggregate> parentsOf(Aggregate aggregate) {
  static constexpr Aggregate InOfx[] = {Aggregate::Ofx};
  static constexpr Aggregate InStatement[] = {Aggregate::BankStatement, Aggregate::CardStatement};
  static constexpr Aggregate InTransactionList[] = {Aggregate::TransactionList};
  static constexpr Aggregate InTransaction[] = {Aggregate::Transaction};
  switch (aggregate) {
    case Aggregate::Ofx:
      return {};
    case Aggregate::BankStatement:
    case Aggregate::CardStatement:
      return InOfx;
    case Aggregate::BankAccountFrom:
    case Aggregate::CardAccountFrom:
    case Aggregate::TransactionList:
    case Aggregate::LedgerBalance:
    case Aggregate::AvailableBalance:
      return InStatement;
    case Aggregate::Transaction:
      return InTransactionList;
    case Aggregate::AccountTo:
    case Aggregate::Payee:
    case Aggregate::Currency:
      return InTransaction;
  }
  return {};
}

// OFX's ACCTTYPE: CHECKING, SAVINGS, MONEYMRKT, CREDITLINE, CD; an empty one says nothing.
AccountKind accountKindOf(std::string_view type) {
  const std::string upper = upperText(trimmedText(type));
  if (upper == "CHECKING") {
    return account_kinds::Checking;
  }
  if (upper.empty()) {
    return account_kinds::NotSaid;
  }
  if (upper == "SAVINGS" || upper == "MONEYMRKT") {
    return account_kinds::Savings;
  }
  if (upper == "CREDITLINE") {
    return account_kinds::LineOfCredit;
  }
  if (upper == "CD") {
    return account_kinds::CertificateOfDeposit;
  }
  return account_kinds::Other;
}

struct Transaction {
  int line = 0;
  std::string type;
  std::optional<std::string> posted;
  int postedLine = 0;
  std::optional<std::string> amount;
  int amountLine = 0;
  std::string fitId;
  std::string checkNumber;
  std::string name;
  std::string payeeName;
  std::string memo;
};

class OfxReader {
 public:
  OfxReader(std::string_view fileName, std::string_view text)
      : fileName_(fileName), tokens_(fileName, text), gatherer_(std::string(fileName)) {
    gatherer_.expectRows(countOf(text, "STMTTRN>", '<'));
  }

  StatementFile read(Format format);

 private:
  void open(Aggregate aggregate, int line);
  void closeTop();
  void element(std::string_view tag, std::string_view value, int line);
  void finishTransaction();
  void finishStatement();
  [[noreturn]] void fail(int line, const std::string& reason) const {
    throw ReadError(fileName_, line, reason);
  }

  std::string fileName_;
  MarkupTokenizer tokens_;
  AccountGatherer gatherer_;
  std::vector<Aggregate> open_;
  bool sawAggregateEnd_ = false;
  bool sawOfxEnd_ = false;
  bool sawOfx_ = false;
  int statements_ = 0;
  std::optional<SingleStatement> statement_;
  std::optional<Transaction> transaction_;
  std::optional<std::string> ledgerAmount_;
  std::optional<std::string> ledgerDate_;
  int ledgerLine_ = 0;
};

void OfxReader::open(Aggregate aggregate, int line) {
  const std::span<const Aggregate> parents = parentsOf(aggregate);
  const bool parentOpen = std::any_of(open_.begin(), open_.end(), [&](Aggregate each) {
    return std::find(parents.begin(), parents.end(), each) != parents.end();
  });
  if (parentOpen) {
    while (std::find(parents.begin(), parents.end(), open_.back()) == parents.end()) {
      closeTop();
    }
  } else if (std::find(open_.begin(), open_.end(), aggregate) != open_.end()) {
    while (open_.back() != aggregate) {
      closeTop();
    }
    closeTop();
  }
  open_.push_back(aggregate);
  sawOfx_ = sawOfx_ || aggregate == Aggregate::Ofx;
  if (isStatement(aggregate)) {
    statement_.emplace();
    statement_->kind =
        aggregate == Aggregate::CardStatement ? account_kinds::CreditCard : account_kinds::NotSaid;
    statement_->line = line;
    gatherer_.makeRoom(*statement_);
    ledgerAmount_.reset();
    ledgerDate_.reset();
  } else if (aggregate == Aggregate::Transaction && statement_ &&
             std::find(open_.begin(), open_.end(), Aggregate::TransactionList) != open_.end()) {
    transaction_.emplace();
    transaction_->line = line;
  } else if (aggregate == Aggregate::LedgerBalance) {
    ledgerLine_ = line;
  }
}

void OfxReader::closeTop() {
  const Aggregate top = open_.back();
  open_.pop_back();
  if (top == Aggregate::Transaction) {
    finishTransaction();
  } else if (isStatement(top)) {
    finishStatement();
  }
}

void OfxReader::element(std::string_view tag, std::string_view value, int line) {
  if (open_.empty()) {
    return;
  }
  const Aggregate top = open_.back();
  if (top == Aggregate::Transaction && transaction_) {
    Transaction& each = *transaction_;
    if (tag == "TRNTYPE") {
      each.type = upperText(value);
    } else if (tag == "DTPOSTED") {
      each.posted = value;
      each.postedLine = line;
    } else if (tag == "TRNAMT") {
      each.amount = value;
      each.amountLine = line;
    } else if (tag == "FITID") {
      each.fitId = value;
    } else if (tag == "CHECKNUM") {
      each.checkNumber = value;
    } else if (tag == "NAME") {
      each.name = value;
    } else if (tag == "MEMO") {
      each.memo = value;
    }
  } else if (top == Aggregate::Payee && transaction_ && tag == "NAME") {
    transaction_->payeeName = value;
  } else if ((top == Aggregate::BankAccountFrom || top == Aggregate::CardAccountFrom) &&
             statement_) {
    if (tag == "ACCTID") {
      statement_->accountId = value;
    } else if (tag == "ACCTTYPE" && statement_->kind != account_kinds::CreditCard) {
      statement_->kind = accountKindOf(value);
    }
  } else if (top == Aggregate::LedgerBalance && statement_) {
    if (tag == "BALAMT") {
      ledgerAmount_ = value;
      ledgerLine_ = line;
    } else if (tag == "DTASOF") {
      ledgerDate_ = value;
    }
  }
}

void OfxReader::finishTransaction() {
  if (!transaction_ || !statement_) {
    transaction_.reset();
    return;
  }
  const Transaction& each = *transaction_;
  if (!each.posted) {
    fail(each.line, "the transaction has no DTPOSTED");
  }
  if (!each.amount) {
    fail(each.line, "the transaction has no TRNAMT");
  }
  StatementRow row;
  row.line = each.line;
  const std::optional<std::chrono::year_month_day> date = compactDate(*each.posted);
  if (!date) {
    fail(each.postedLine, "DTPOSTED " + quotedForMessage(*each.posted) + " is no date");
  }
  row.date = *date;
  const CentsText cents = eitherMarkCents(*each.amount);
  if (!cents.ok()) {
    fail(each.amountLine, "TRNAMT: " + cents.error().message());
  }
  row.cents = cents.value();
  row.bankId = trimmedText(each.fitId);
  takeCheckNumber(row, each.checkNumber);
  row.kind = plainKind(row);
  if (row.kind != RowKind::Check) {
    if (each.type == "FEE" || each.type == "SRVCHG") {
      row.kind = RowKind::Fee;
    } else if (each.type == "INT" || each.type == "DIV") {
      row.kind = RowKind::Interest;
    }
  }
  const std::string& name = each.name.empty() ? each.payeeName : each.name;
  if (each.memo.empty() || each.memo == name) {
    row.text = name;
  } else if (name.empty() || each.memo.starts_with(name)) {
    row.text = each.memo;
  } else {
    row.text = name;
    appendText(row.text, each.memo);
  }
  statement_->rows.push_back(std::move(row));
  transaction_.reset();
}

void OfxReader::finishStatement() {
  if (!statement_) {
    return;
  }
  SingleStatement statement = std::move(*statement_);
  statement_.reset();
  // A LEDGERBAL left empty (some banks write its elements without values) gives no balance;
  // one with a date but no amount is a broken file.
  const bool emptyLedger = (!ledgerAmount_ || trimmedText(*ledgerAmount_).empty()) &&
                           (!ledgerDate_ || trimmedText(*ledgerDate_).empty());
  if (ledgerAmount_ && !emptyLedger) {
    const CentsText cents = eitherMarkCents(*ledgerAmount_);
    if (!cents.ok()) {
      fail(ledgerLine_, "LEDGERBAL BALAMT: " + cents.error().message());
    }
    statement.closingCents = cents.value();
    if (ledgerDate_ && !trimmedText(*ledgerDate_).empty()) {
      statement.closingDate = compactDate(*ledgerDate_);
      if (!statement.closingDate) {
        fail(ledgerLine_, "LEDGERBAL DTASOF " + quotedForMessage(*ledgerDate_) + " is no date");
      }
    }
  }
  statement.name = "the statement of account " + quotedForMessage(statement.accountId);
  ++statements_;
  gatherer_.add(std::move(statement));
}

StatementFile OfxReader::read(Format format) {
  constexpr std::size_t DeepestNesting = 64;
  // The start tag whose value the next text is: a view into the file, or into upperTag, so it
  // is taken before the next tag is upper-cased there.
  std::optional<std::string_view> pendingTag;
  std::string upperTag;
  int pendingLine = 0;
  while (true) {
    const MarkupToken token = tokens_.next();
    if (token.kind == TokenKind::Finished) {
      break;
    }
    if (token.kind == TokenKind::Text) {
      if (pendingTag) {
        element(*pendingTag, token.text, token.line);
        pendingTag.reset();
      }
      continue;
    }
    if (pendingTag) {
      // A start tag followed by a tag is an empty element or an aggregate the reader does not
      // keep; as an element, an empty one.
      element(*pendingTag, "", pendingLine);
      pendingTag.reset();
    }
    // OFX writes its tags in upper case, and then the name is taken as it is, with no copy.
    std::string_view tag = token.name;
    if (std::any_of(tag.begin(), tag.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
      upperTag = upperText(tag);
      tag = upperTag;
    }
    const std::optional<Aggregate> aggregate = aggregateOf(tag);
    if (token.kind == TokenKind::Start) {
      if (aggregate) {
        if (open_.size() >= DeepestNesting) {
          fail(token.line, "the aggregates are nested too deeply");
        }
        open(*aggregate, token.line);
      } else {
        pendingTag = tag;
        pendingLine = token.line;
      }
      continue;
    }
    if (aggregate && std::find(open_.begin(), open_.end(), *aggregate) != open_.end()) {
      sawAggregateEnd_ = true;
      while (open_.back() != *aggregate) {
        closeTop();
      }
      closeTop();
      if (*aggregate == Aggregate::Ofx) {
        sawOfxEnd_ = true;
      }
    }
  }
  if (sawAggregateEnd_ && !sawOfxEnd_) {
    fail(tokens_.line(), "the file ends before </OFX>: it is cut short");
  }
  while (!open_.empty()) {
    closeTop();
  }
  if (!sawOfx_) {
    fail(0, "a damaged OFX file: an OFX header, but no <OFX> element after it");
  }
  if (statements_ == 0) {
    fail(0, "the file holds no bank or credit card statement");
  }
  StatementFile file = gatherer_.finish(format);
  // A file without closing tags is read whole, but one that ends before </OFX> and has given
  // neither a row nor a balance was cut before anything of it could be read.
  const bool nothingRead =
      std::all_of(file.accounts.begin(), file.accounts.end(), [](const AccountStatement& account) {
        return account.rows.empty() && !account.closingCents;
      });
  if (!sawOfxEnd_ && nothingRead) {
    fail(tokens_.line(), "the file ends before </OFX>: it is cut short");
  }
  return file;
}

}  // namespace

StatementFile readOfx(std::string_view fileName, std::string_view text, Format format) {
  OfxReader reader(fileName, text);
  return reader.read(format);
}

}  // namespace tally::statement
