// The document is read as a stream of tags; the reader keeps the path of open elements
// (bounded in depth) and takes each value by its path below its Stmt or Ntry.
#include "statement/formats/camt_reader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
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

// A document may hold 128 open elements at once; the 129th start tag is refused, so open_ cannot
// grow without bound on a file that only opens tags.
constexpr std::size_t DeepestNesting = 128;

// The account's type code (ISO 20022 cash account types): savings, money market and overnight
// deposits, loans and overdraft or lending facilities, and cards are no checking account;
// current, transacting, salary, cash payment and settlement accounts are; no code, OTHR or a
// code the list does not hold says nothing.
AccountKind camtAccountKind(std::string_view code) {
  // The code is trimmed and upper-cased first, so " cacc " is read as CACC. The signs, statuses
  // and balance codes below are compared exactly as they stand.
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

// The texts of one Bal as they were read. finishBalance decides by the code whether the balance is
// kept, and only finishStatement turns its texts into cents and a date, so a bad amount in a
// balance of no interest does not fail the file.
struct Balance {
  int line = 0;
  std::string code;
  std::string amount;
  // 0 until an Amt text is read; messages then name the line of the Bal itself.
  int amountLine = 0;
  std::string sign;
  std::string date;
};

// The texts of one Ntry, gathered in whatever order the tags come. Nothing is checked until
// finishEntry, because the status that makes an entry be skipped may come after its amount.
struct Entry {
  int line = 0;
  std::string amount;
  int amountLine = 0;
  std::string sign;
  std::string status;
  std::string bookingDate;
  std::string valueDate;
  // The line of the date that finishEntry uses: a booking date sets it even after a value date,
  // while a value date sets it only if no date came before.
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

// The elements whose place the reader looks at; every other name is Other. Each tag's name is
// looked up once, so that the paths are matched by these and not by their texts.
enum class Element : std::uint8_t {
  Other,
  Acct,
  AcctSvcrRef,
  AddtlNtryInf,
  Amt,
  Bal,
  BkToCstmrStmt,
  BkTxCd,
  BookgDt,
  Cd,
  CdOrPrtry,
  CdtDbtInd,
  Cdtr,
  ChqNb,
  Dbtr,
  Domn,
  Dt,
  DtTm,
  Fmly,
  IBAN,
  Id,
  Nm,
  Ntry,
  NtryDtls,
  NtryRef,
  Othr,
  Pty,
  Refs,
  RltdPties,
  RmtInf,
  Stmt,
  Sts,
  SubFmlyCd,
  Tp,
  Ustrd,
  ValDt,
};

// The element a tag's local name is; looked up by its length first, as most names are short.
Element elementOf(std::string_view name) {
  using enum Element;
  // A name is compared only with those of its own length. A new element needs its enumerator and a
  // test under the right length, or it stays Other and no path with it can match.
  switch (name.size()) {
    case 2:
      return name == "Dt"   ? Dt
             : name == "Cd" ? Cd
             : name == "Nm" ? Nm
             : name == "Id" ? Id
             : name == "Tp" ? Tp
                            : Other;
    case 3:
      return name == "Amt"   ? Amt
             : name == "Sts" ? Sts
             : name == "Bal" ? Bal
             : name == "Pty" ? Pty
                             : Other;
    case 4:
      return name == "Ntry"   ? Ntry
             : name == "Refs" ? Refs
             : name == "Cdtr" ? Cdtr
             : name == "Dbtr" ? Dbtr
             : name == "DtTm" ? DtTm
             : name == "Stmt" ? Stmt
             : name == "Acct" ? Acct
             : name == "IBAN" ? IBAN
             : name == "Othr" ? Othr
             : name == "Domn" ? Domn
             : name == "Fmly" ? Fmly
                              : Other;
    case 5:
      return name == "ChqNb" ? ChqNb : name == "Ustrd" ? Ustrd : name == "ValDt" ? ValDt : Other;
    case 6:
      return name == "RmtInf" ? RmtInf : name == "BkTxCd" ? BkTxCd : Other;
    case 7:
      return name == "BookgDt" ? BookgDt : name == "NtryRef" ? NtryRef : Other;
    case 8:
      return name == "NtryDtls" ? NtryDtls : Other;
    case 9:
      return name == "CdtDbtInd"   ? CdtDbtInd
             : name == "RltdPties" ? RltdPties
             : name == "SubFmlyCd" ? SubFmlyCd
             : name == "CdOrPrtry" ? CdOrPrtry
                                   : Other;
    case 11:
      return name == "AcctSvcrRef" ? AcctSvcrRef : Other;
    case 12:
      return name == "AddtlNtryInf" ? AddtlNtryInf : Other;
    case 13:
      return name == "BkToCstmrStmt" ? BkToCstmrStmt : Other;
    default:
      return Other;
  }
}

// An open element: its name, a view into the file, which outlives the reader, and which of the
// reader's elements it is.
struct OpenElement {
  std::string_view name;
  Element element = Element::Other;
};

// The open elements below one of them: where a value stands, as the reader matches it. A path
// holding an Other element matches none of the reader's paths.
class PathBelow {
 public:
  explicit PathBelow(std::span<const OpenElement> open) : open_(open) {}

  // Whether the path is `elements`, one inside the other.
  bool is(std::initializer_list<Element> elements) const {
    // Both ends are given to std::equal, so the lengths must agree too: {Amt} matches an Amt
    // directly below the entry, not one deeper inside it.
    return std::equal(open_.begin(), open_.end(), elements.begin(), elements.end(), sameElement);
  }

  // Whether the path starts with `first` and goes on below it.
  bool below(Element first) const { return open_.size() > 1 && open_.front().element == first; }

  // Whether the path ends with `last`, and has an element before them.
  bool endsWith(std::initializer_list<Element> last) const {
    // The size test comes first because stepping back from the end is valid only with enough
    // elements. Just the tail is compared, so an Other element before it does no harm: NtryDtls,
    // TxDtls, Refs, ChqNb ends with {Refs, ChqNb} although TxDtls is Other.
    return open_.size() > last.size() &&
           std::equal(open_.end() - static_cast<std::ptrdiff_t>(last.size()), open_.end(),
                      last.begin(), sameElement);
  }

 private:
  static bool sameElement(const OpenElement& open, Element each) { return open.element == each; }

  // A view of the reader's open_, to be used before the next tag changes that vector.
  std::span<const OpenElement> open_;
};

// Turns the stream of tags into statements. start opens a statement, balance or entry and notes
// its depth, text files values under whichever is open, and end finishes it at the same depth and
// hands it on: entries to statement_, balances to opening_ or closing_, statements to gatherer_. A
// balance and an entry are both direct children of Stmt, so they are never open together.
class CamtReader {
 public:
  CamtReader(std::string_view fileName, std::string_view text)
      : fileName_(fileName), tokens_(fileName, text), gatherer_(std::string(fileName)) {
    // An entry has "Ntry>" twice, in its start tag and its end tag, whatever its prefix.
    gatherer_.expectRows(countOf(text, "Ntry>") / 2);
  }

  StatementFile read();

 private:
  // The open elements inside the one at `depth`.
  PathBelow pathBelow(std::size_t depth) const {
    // With Stmt at depth 2 and Ntry at depth 3, an Amt at depth 4 gives the path {Amt}. Text
    // directly inside the element gives an empty path, which matches nothing.
    return PathBelow(std::span<const OpenElement>(open_).subspan(depth + 1));
  }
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
  // The open elements, the outermost first.
  std::vector<OpenElement> open_;
  // These depths are indexes into open_, set from the element's start tag to its end tag and empty
  // otherwise.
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

void CamtReader::start(const MarkupToken& token) {
  if (open_.size() >= DeepestNesting) {
    fail(token.line, "the elements are nested too deeply");
  }
  const Element element = elementOf(token.name);
  open_.push_back({token.name, element});
  const std::size_t depth = open_.size() - 1;
  // A Stmt counts only directly inside BkToCstmrStmt and while no other is open. The test of depth
  // keeps depth - 1 from wrapping when Stmt is the outermost element.
  if (element == Element::Stmt && !statementDepth_ && depth >= 1 &&
      open_[depth - 1].element == Element::BkToCstmrStmt) {
    statementDepth_ = depth;
    statement_.emplace();
    statement_->line = token.line;
    gatherer_.makeRoom(*statement_);
    // What belongs to one statement is cleared here. Otherwise a second statement without an
    // opening balance would be checked against that of the first.
    statementId_.clear();
    accountByIban_ = false;
    opening_.reset();
    closing_.reset();
  } else if (statementDepth_ && depth == *statementDepth_ + 1 && !entryDepth_) {
    // Only direct children of the statement get here, so a Bal or Ntry nested deeper opens
    // nothing.
    if (element == Element::Bal) {
      balanceDepth_ = depth;
      balance_.emplace();
      balance_->line = token.line;
    } else if (element == Element::Ntry) {
      entryDepth_ = depth;
      entry_.emplace();
      entry_->line = token.line;
    }
  }
}

void CamtReader::end(const MarkupToken& token) {
  if (open_.empty()) {
    fail(token.line, "</" + std::string(utf8Cut(token.name, 40)) + "> closes nothing");
  }
  const std::size_t depth = open_.size() - 1;
  // The names themselves are compared, not their Element values: two different unknown names are
  // both Other and would seem to match.
  if (open_.back().name != token.name) {
    fail(token.line, "</" + std::string(utf8Cut(token.name, 40)) + "> where </" +
                         std::string(utf8Cut(open_.back().name, 40)) + "> belongs");
  }
  // The element is finished while it is still in open_, so its index equals the depth noted by
  // start. End tags of elements inside it have a greater depth and just close themselves.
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
  open_.pop_back();
}

void CamtReader::text(const MarkupToken& token) {
  if (!statementDepth_) {
    return;
  }
  using enum Element;
  const std::string_view value = token.text;
  // An open entry takes the text and returns, so its paths are never tried against those of a
  // balance or the statement.
  if (entryDepth_ && entry_) {
    const PathBelow at = pathBelow(*entryDepth_);
    Entry& each = *entry_;
    // The details come first: most of an entry's values are in them.
    if (at.below(NtryDtls)) {
      // An entry may hold several transactions: the first check number and the first names are
      // kept, while the remittance texts of all are gathered.
      if (at.endsWith({Refs, ChqNb})) {
        if (each.chequeNumber.empty()) {
          each.chequeNumber = value;
        }
      } else if (at.endsWith({RltdPties, Cdtr, Nm}) || at.endsWith({RltdPties, Cdtr, Pty, Nm})) {
        if (each.creditorName.empty()) {
          each.creditorName = value;
        }
      } else if (at.endsWith({RltdPties, Dbtr, Nm}) || at.endsWith({RltdPties, Dbtr, Pty, Nm})) {
        if (each.debtorName.empty()) {
          each.debtorName = value;
        }
      } else if (at.endsWith({RmtInf, Ustrd})) {
        appendText(each.remittance, value);
      }
    } else if (at.is({Amt})) {
      // Amounts inside NtryDtls never reach this branch, so a part of a batch cannot replace the
      // entry's total.
      each.amount = value;
      each.amountLine = token.line;
    } else if (at.is({CdtDbtInd})) {
      each.sign = value;
    } else if (at.is({Sts}) || at.is({Sts, Cd})) {
      // The status stands directly in Sts or in a Cd below it, depending on the version of the
      // message.
      each.status = value;
    } else if (at.is({BookgDt, Dt}) || at.is({BookgDt, DtTm})) {
      each.bookingDate = value;
      each.dateLine = token.line;
    } else if (at.is({ValDt, Dt}) || at.is({ValDt, DtTm})) {
      each.valueDate = value;
      if (each.dateLine == 0) {
        each.dateLine = token.line;
      }
    } else if (at.is({AcctSvcrRef})) {
      each.servicerRef = value;
    } else if (at.is({NtryRef})) {
      each.entryRef = value;
    } else if (at.is({BkTxCd, Domn, Fmly, SubFmlyCd})) {
      each.subFamily = value;
    } else if (at.is({AddtlNtryInf})) {
      appendText(each.entryInfo, value);
    }
    return;
  }
  if (balanceDepth_ && balance_) {
    const PathBelow at = pathBelow(*balanceDepth_);
    if (at.is({Tp, CdOrPrtry, Cd})) {
      balance_->code = value;
    } else if (at.is({Amt})) {
      balance_->amount = value;
      balance_->amountLine = token.line;
    } else if (at.is({CdtDbtInd})) {
      balance_->sign = value;
    } else if (at.is({Dt, Dt}) || at.is({Dt, DtTm})) {
      balance_->date = value;
    }
    return;
  }
  const PathBelow at = pathBelow(*statementDepth_);
  if (at.is({Id})) {
    statementId_ = value;
  } else if (at.is({Acct, Id, IBAN})) {
    // The IBAN wins in either order: it replaces an Othr id read before it, and the flag keeps a
    // later one out.
    statement_->accountId = value;
    accountByIban_ = true;
  } else if (at.is({Acct, Id, Othr, Id}) && !accountByIban_) {
    statement_->accountId = value;
  } else if (at.is({Acct, Tp, Cd})) {
    statement_->kind = camtAccountKind(value);
  }
}

// The amount must be unsigned, as the direction is given apart: "12.34" with DBIT gives -1234,
// with CRDT 1234. A missing amount or any other sign text fails the file rather than being
// guessed.
std::int64_t CamtReader::signedCents(const std::string& amount, const std::string& sign, int line,
                                     std::string_view what) const {
  if (amount.empty()) {
    fail(line, std::string(what) + " has no Amt");
  }
  const CentsText cents = decimalCents(amount, '.');
  if (!cents.ok()) {
    fail(line, cents.error().message());
  }
  // Without this, "-5.00" with DBIT would be negated twice and count as money in.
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
  // OPBD takes precedence over PRCD in either order: it replaces a PRCD already held, and a PRCD
  // after it is dropped. Of several CLBD the last is kept. Balances with other codes are dropped.
  if (each.code == "OPBD" || (each.code == "PRCD" && !opening_)) {
    opening_ = std::move(each);
  } else if (each.code == "CLBD") {
    closing_ = std::move(each);
  }
}

void CamtReader::finishEntry() {
  // A reference into entry_, so entry_ may be reset only once nothing more is read through it.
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
  // The booking date is preferred; the value date serves when there is none.
  const std::string& dateText = each.bookingDate.empty() ? each.valueDate : each.bookingDate;
  if (dateText.empty()) {
    fail(each.line, "the entry has no BookgDt");
  }
  const std::optional<std::chrono::year_month_day> date = isoDate(dateText);
  if (!date) {
    fail(each.dateLine, "date " + quotedForMessage(dateText) + " is no date");
  }
  row.date = *date;
  // NONREF is the bank's word for no reference. With NONREF in AcctSvcrRef and "77" in NtryRef the
  // id is "77"; if both say NONREF it is left empty, or unrelated rows would share one id.
  row.bankId = std::string(trimmedText(each.servicerRef));
  if (row.bankId.empty() || equalsIgnoringCase(row.bankId, "NONREF")) {
    row.bankId = std::string(trimmedText(each.entryRef));
  }
  if (equalsIgnoringCase(row.bankId, "NONREF")) {
    row.bankId.clear();
  }
  // The cents and the check number go into the row before plainKind, which is given nothing but
  // the row.
  takeCheckNumber(row, each.chequeNumber);
  row.kind = plainKind(row);
  // A check stays a check even if the bank files it under charges or interest.
  if (row.kind != RowKind::Check) {
    if (each.subFamily == "CHRG") {
      row.kind = RowKind::Fee;
    } else if (each.subFamily == "INTR") {
      row.kind = RowKind::Interest;
    }
  }
  // The text names the other party: the creditor for money out, the debtor for money in or a zero
  // amount.
  const std::string& party = row.cents < 0 ? each.creditorName : each.debtorName;
  row.text = std::string(trimmedText(party));
  appendText(row.text, each.remittance);
  // The bank's additional information is used only when there is neither a name nor a remittance
  // text.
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
  // A balance the statement lacks stays empty, and the gatherer then makes no balance check, as it
  // needs both.
  if (opening_) {
    statement.openingCents = signedCents(
        opening_->amount, opening_->sign,
        opening_->amountLine == 0 ? opening_->line : opening_->amountLine, "the opening balance");
  }
  if (closing_) {
    const int line = closing_->amountLine == 0 ? closing_->line : closing_->amountLine;
    statement.closingCents =
        signedCents(closing_->amount, closing_->sign, line, "the closing balance");
    // A closing balance may come without a date, and the gatherer then takes it as the newest of
    // its account. A date that is given but cannot be read fails the file.
    if (!closing_->date.empty()) {
      statement.closingDate = isoDate(closing_->date);
      if (!statement.closingDate) {
        fail(line, "date " + quotedForMessage(closing_->date) + " is no date");
      }
    }
  }
  gatherer_.add(std::move(statement));
}

// To be called once, as finish moves the gathered accounts out.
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
  // Tested before the lack of statements, so that a file cut off inside its first Stmt is reported
  // as cut short and not as holding no statement.
  if (!open_.empty()) {
    fail(tokens_.line(), "the file ends inside <" + std::string(utf8Cut(open_.back().name, 40)) +
                             ">: it is cut short");
  }
  // A Stmt without entries still adds its account, so a statement with no rows is accepted.
  if (gatherer_.empty()) {
    fail(0, "the file holds no statement (Stmt)");
  }
  return gatherer_.finish(Format::Camt053);
}

}  // namespace

// A fault found on the way is thrown as ReadError, so a caller gets the whole file's accounts or
// none.
StatementFile readCamt(std::string_view fileName, std::string_view text) {
  CamtReader reader(fileName, text);
  return reader.read();
}

}  // namespace tally::statement
