// OFX is read tag by tag. An element's value is the text after its start tag; its closing tag
// may be missing. Aggregates are kept on a small stack of the ones the reader cares about; an
// aggregate whose closing tag is missing ends where one that cannot be inside it starts (a new
// STMTTRN ends the last), so all, some or no closing tags read the same.
#include "statement/formats/ofx_reader.h"

#include <algorithm>
#include <cstdint>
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

// The elements whose values the reader takes.
enum class Field : std::uint8_t {
  None,
  TransactionType,  // TRNTYPE
  Posted,           // DTPOSTED
  Amount,           // TRNAMT
  FitId,            // FITID
  CheckNumber,      // CHECKNUM
  Name,             // NAME
  Memo,             // MEMO
  AccountId,        // ACCTID
  AccountType,      // ACCTTYPE
  BalanceAmount,    // BALAMT
  BalanceDate,      // DTASOF
};

// What a tag is to the reader: one of the aggregates it keeps, one of the elements it takes,
// or neither.
struct TagMeaning {
  std::optional<Aggregate> aggregate;
  Field field = Field::None;
};

// The meaning of an upper-case tag name, looked up by its length first, as every tag is.
TagMeaning meaningOf(std::string_view tag) {
  using enum Aggregate;
  using enum Field;
  const auto aggregate = [](Aggregate each) { return TagMeaning{each, None}; };
  const auto field = [](Field each) { return TagMeaning{std::nullopt, each}; };
  switch (tag.size()) {
    case 3:
      return tag == "OFX" ? aggregate(Ofx) : TagMeaning{};
    case 4:
      return tag == "NAME" ? field(Name) : tag == "MEMO" ? field(Memo) : TagMeaning{};
    case 5:
      return tag == "FITID" ? field(FitId) : tag == "PAYEE" ? aggregate(Payee) : TagMeaning{};
    case 6:
      return tag == "TRNAMT"   ? field(Amount)
             : tag == "STMTRS" ? aggregate(BankStatement)
             : tag == "ACCTID" ? field(AccountId)
             : tag == "BALAMT" ? field(BalanceAmount)
             : tag == "DTASOF" ? field(BalanceDate)
                               : TagMeaning{};
    case 7:
      return tag == "STMTTRN"   ? aggregate(Transaction)
             : tag == "TRNTYPE" ? field(TransactionType)
                                : TagMeaning{};
    case 8:
      return tag == "DTPOSTED"   ? field(Posted)
             : tag == "CHECKNUM" ? field(CheckNumber)
             : tag == "ACCTTYPE" ? field(AccountType)
             : tag == "CCSTMTRS" ? aggregate(CardStatement)
             : tag == "AVAILBAL" ? aggregate(AvailableBalance)
             : tag == "CURRENCY" ? aggregate(Currency)
             : tag == "CCACCTTO" ? aggregate(AccountTo)
                                 : TagMeaning{};
    case 9:
      return tag == "LEDGERBAL" ? aggregate(LedgerBalance) : TagMeaning{};
    case 10:
      return tag == "CCACCTFROM"   ? aggregate(CardAccountFrom)
             : tag == "BANKACCTTO" ? aggregate(AccountTo)
                                   : TagMeaning{};
    case 12:
      return tag == "BANKTRANLIST"   ? aggregate(TransactionList)
             : tag == "BANKACCTFROM" ? aggregate(BankAccountFrom)
             : tag == "ORIGCURRENCY" ? aggregate(Currency)
                                     : TagMeaning{};
    default:
      return {};
  }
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
  void element(Field field, std::string_view value, int line);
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

void OfxReader::element(Field field, std::string_view value, int line) {
  if (open_.empty() || field == Field::None) {
    return;
  }
  const Aggregate top = open_.back();
  if (top == Aggregate::Transaction && transaction_) {
    Transaction& each = *transaction_;
    switch (field) {
      case Field::TransactionType:
        each.type = upperText(value);
        break;
      case Field::Posted:
        each.posted = value;
        each.postedLine = line;
        break;
      case Field::Amount:
        each.amount = value;
        each.amountLine = line;
        break;
      case Field::FitId:
        each.fitId = value;
        break;
      case Field::CheckNumber:
        each.checkNumber = value;
        break;
      case Field::Name:
        each.name = value;
        break;
      case Field::Memo:
        each.memo = value;
        break;
      default:
        break;
    }
  } else if (top == Aggregate::Payee && transaction_ && field == Field::Name) {
    transaction_->payeeName = value;
  } else if ((top == Aggregate::BankAccountFrom || top == Aggregate::CardAccountFrom) &&
             statement_) {
    if (field == Field::AccountId) {
      statement_->accountId = value;
    } else if (field == Field::AccountType && statement_->kind != account_kinds::CreditCard) {
      statement_->kind = accountKindOf(value);
    }
  } else if (top == Aggregate::LedgerBalance && statement_) {
    if (field == Field::BalanceAmount) {
      ledgerAmount_ = value;
      ledgerLine_ = line;
    } else if (field == Field::BalanceDate) {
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
  gatherer_.add(std::move(statement));
}

StatementFile OfxReader::read(Format format) {
  constexpr std::size_t DeepestNesting = 64;
  // The element whose value the next text is.
  std::optional<Field> pendingField;
  int pendingLine = 0;
  while (true) {
    const MarkupToken token = tokens_.next();
    if (token.kind == TokenKind::Finished) {
      break;
    }
    if (token.kind == TokenKind::Text) {
      if (pendingField) {
        element(*pendingField, token.text, token.line);
        pendingField.reset();
      }
      continue;
    }
    if (pendingField) {
      // A start tag followed by a tag is an empty element or an aggregate the reader does not
      // keep; as an element, an empty one.
      element(*pendingField, "", pendingLine);
      pendingField.reset();
    }
    // OFX writes its tags in upper case; a name the reader does not know as it is written is
    // looked up again in upper case.
    TagMeaning meaning = meaningOf(token.name);
    if (!meaning.aggregate && meaning.field == Field::None &&
        std::any_of(token.name.begin(), token.name.end(),
                    [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
      meaning = meaningOf(upperText(token.name));
    }
    const std::optional<Aggregate> aggregate = meaning.aggregate;
    if (token.kind == TokenKind::Start) {
      if (aggregate) {
        if (open_.size() >= DeepestNesting) {
          fail(token.line, "the aggregates are nested too deeply");
        }
        open(*aggregate, token.line);
      } else {
        pendingField = meaning.field;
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
  if (gatherer_.empty()) {
    // Without </OFX> the file may have been cut before its statement began.
    if (!sawOfxEnd_) {
      fail(tokens_.line(), "the file ends before </OFX>: it is cut short");
    }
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
