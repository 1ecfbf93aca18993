// QIF is read line by line: a line "!Type:..." starts a section, each transaction is a run of
// field lines (a letter, then its value) ended by a line "^".
#include "statement/formats/qif_reader.h"

#include <string>

#include "base/ascii.h"
#include "core/calendar.h"
#include "files/text_lines.h"
#include "statement/formats/accounts.h"
#include "statement/formats/cents.h"
#include "statement/formats/dates.h"
#include "statement/formats/fields.h"
#include "statement/formats/read_error.h"

namespace tally::statement {
namespace {

using ascii::isDigit;

// Reads a QIF file into account statements in two passes over its lines. The first pass settles
// whether slashed and dashed dates put the day or the month first; the second collects field lines
// into one pending record, which a "^" line checks and turns into a row of the open statement. A
// "!" line closes the open statement, hands it to the gatherer and starts another, or changes
// nothing. What a field line means thus depends on the current section, on whether an account list
// is being read, and on whether a split has begun.
enum class Section { None, Account, Investment, Skipped };

// The fields of the transaction being read, kept as text until its "^" line. The date and amount
// carry line numbers of their own, so that a bad value is reported where it stands, not at the
// record's first line.
struct QifRecord {
  int line = 0;
  std::string date;
  int dateLine = 0;
  std::string amount;
  int amountLine = 0;
  std::string number;
  std::string payee;
  std::string memo;
  std::string category;
  bool hasFields = false;
};

// The digits at `pos` as a number, `count` set to how many there were.
int numberAt(std::string_view text, std::size_t& pos, std::size_t& count) {
  int value = 0;
  count = 0;
  // Five digits are the most taken, so the value cannot overflow and a count of 5 still tells the
  // caller that the number is too long for a year.
  while (pos < text.size() && isDigit(text[pos]) && count < 5) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++count;
  }
  return value;
}

class QifReader {
 public:
  QifReader(std::string_view fileName, std::string_view text)
      : fileName_(fileName), text_(text), gatherer_(std::string(fileName)) {
    // Every transaction ends with a line "^".
    gatherer_.expectRows(countOf(text, "^"));
  }

  StatementFile read();

 private:
  void startSection(std::string_view type, int line);
  void finishSection();
  void finishRecord();
  [[noreturn]] void fail(int line, const std::string& reason) const {
    throw ReadError(fileName_, line, reason);
  }

  std::string fileName_;
  // A view of the caller's contents, which must outlive the reader.
  std::string_view text_;
  AccountGatherer gatherer_;
  Section section_ = Section::None;
  // Holds a value exactly while section_ is Account or Investment; finishRecord relies on this
  // when it adds a row.
  std::optional<SingleStatement> statement_;
  QifRecord record_;
  bool sawSection_ = false;
  // The name (N) of the last !Account record: the account of the section after it.
  std::string accountName_;
  QifDayOrder dayOrder_ = QifDayOrder::MonthFirst;
  bool inAccountList_ = false;
};

void QifReader::startSection(std::string_view type, int line) {
  // The statement before must be handed over first, since statement_ is filled afresh below.
  finishSection();
  const std::string upper = upperText(trimmedText(type));
  AccountKind kind = account_kinds::Checking;
  if (upper == "BANK") {
    kind = account_kinds::Checking;
  } else if (upper == "CCARD") {
    kind = account_kinds::CreditCard;
  } else if (upper == "CASH") {
    kind = account_kinds::Cash;
  } else if (upper == "OTH A") {
    kind = account_kinds::OtherAsset;
  } else if (upper == "OTH L") {
    kind = account_kinds::OtherLiability;
  } else if (upper == "INVST") {
    kind = account_kinds::Investment;
  } else {
    section_ = Section::Skipped;
    return;
  }
  // An investment account's records are trades, not bank rows: only the account is kept, so
  // that a file of nothing else is refused by its kind.
  section_ = kind == account_kinds::Investment ? Section::Investment : Section::Account;
  sawSection_ = true;
  statement_.emplace();
  statement_->accountId = accountName_;
  statement_->kind = kind;
  statement_->line = line;
  if (section_ == Section::Account) {
    gatherer_.makeRoom(*statement_);
  }
  statement_->name = "the !Type:" + std::string(trimmedText(type)) + " section";
}

void QifReader::finishSection() {
  if (statement_) {
    gatherer_.add(std::move(*statement_));
    // A moved-from optional still holds a value, so without the reset the same statement would be
    // added again.
    statement_.reset();
  }
  section_ = Section::None;
}

void QifReader::finishRecord() {
  QifRecord record = std::move(record_);
  // Cleared before any return, so that no field leaks into the next transaction.
  record_ = QifRecord{};
  // Records of an !Account list or a skipped section end here, as does a "^" with no fields before
  // it.
  if (section_ != Section::Account || !record.hasFields) {
    return;
  }
  if (record.date.empty()) {
    fail(record.line, "the transaction has no date (D)");
  }
  if (record.amount.empty()) {
    fail(record.line, "the transaction has no amount (T)");
  }
  StatementRow row;
  row.line = record.line;
  const std::optional<std::chrono::year_month_day> date = qifDate(record.date, dayOrder_);
  if (!date) {
    fail(record.dateLine, "date " + quotedForMessage(record.date) + " is no date");
  }
  row.date = *date;
  const CentsText cents = eitherMarkCents(record.amount);
  if (!cents.ok()) {
    fail(record.amountLine, cents.error().message());
  }
  row.cents = cents.value();
  // Quicken writes the account's starting balance as its first transaction, a transfer from
  // the account itself: it is no bank row.
  const std::string category(trimmedText(record.category));
  // Only the first transaction can qualify: a later one with this payee, or one whose category is
  // not in brackets, such as "Salary", becomes an ordinary row.
  if (statement_->rows.empty() && !statement_->openingCents &&
      upperText(trimmedText(record.payee)) == "OPENING BALANCE" && category.size() >= 2 &&
      category.front() == '[' && category.back() == ']') {
    statement_->openingCents = row.cents;
    return;
  }
  takeCheckNumber(row, record.number);
  row.kind = plainKind(row);
  row.text = std::string(trimmedText(record.payee));
  if (record.memo != record.payee) {
    appendText(row.text, record.memo);
  }
  statement_->rows.push_back(std::move(row));
}

StatementFile QifReader::read() {
  // Settled from the whole text before any row is made: a 25/12/2023 near the end decides how a
  // 03/04/2023 at the top is read.
  dayOrder_ = qifDayOrder(text_);
  LineCursor lines(text_);
  bool inSplit = false;
  while (const std::optional<std::string_view> next = lines.next()) {
    const std::string_view line = *next;
    const int lineNumber = lines.number();
    const std::string_view content = trimmedText(line);
    if (content.empty()) {
      continue;
    }
    if (content.front() == '!') {
      if (record_.hasFields && section_ == Section::Account) {
        fail(record_.line, "the transaction does not end with a line \"^\"");
      }
      record_ = QifRecord{};
      const std::string upper = upperText(content);
      if (upper.starts_with("!TYPE:")) {
        // From here on N is a check number, no longer an account name.
        inAccountList_ = false;
        startSection(content.substr(6), lineNumber);
      } else if (upper.starts_with("!ACCOUNT")) {
        finishSection();
        section_ = Section::Skipped;
        inAccountList_ = true;
        // An !Account record without an N must not leave its section under the previous account's
        // name.
        accountName_.clear();
      }
      // !Option and !Clear lines change nothing the reader uses.
      continue;
    }
    if (content.front() == '^') {
      finishRecord();
      inSplit = false;
      continue;
    }
    // In a list of several accounts the last N wins.
    if (inAccountList_ && line.front() == 'N') {
      accountName_ = std::string(trimmedText(line.substr(1)));
    }
    if (section_ != Section::Account) {
      continue;
    }
    if (!record_.hasFields) {
      record_.hasFields = true;
      record_.line = lineNumber;
    }
    // The letter is taken from the untrimmed line, which is not empty because its trimmed content
    // is not.
    const char field = line.front();
    const std::string_view value = trimmedText(line.substr(1));
    switch (field) {
      case 'D':
        // A split line of date is the split's own; the transaction keeps its first date.
        if (record_.date.empty() && !inSplit) {
          record_.date = std::string(value);
          record_.dateLine = lineNumber;
        }
        break;
      case 'T':
      case 'U':
        // T and U both give the amount; the first that is not empty is kept.
        if (record_.amount.empty()) {
          record_.amount = std::string(value);
          record_.amountLine = lineNumber;
        }
        break;
      case 'N':
        if (!inSplit) {
          record_.number = std::string(value);
        }
        break;
      case 'P':
        record_.payee = std::string(value);
        break;
      case 'M':
        if (!inSplit) {
          record_.memo = std::string(value);
        }
        break;
      case 'L':
        record_.category = std::string(value);
        break;
      case 'S':
        // Until the next "^", the D, N and M lines belong to the split and are ignored.
        inSplit = true;
        break;
      default:
        break;
    }
  }
  if (record_.hasFields && section_ == Section::Account) {
    fail(record_.line, "the transaction does not end with a line \"^\": the file is cut short");
  }
  // No "!" line follows the last section, so it is handed over here, before the gatherer finishes.
  finishSection();
  if (!sawSection_) {
    fail(0, "the file holds no !Type:Bank section");
  }
  return gatherer_.finish(Format::Qif);
}

}  // namespace

namespace {

// The three numbers of a QIF date as written, the year made whole.
struct QifDateParts {
  // For a year-first date these are the month and the day: 2023-12-25 gives 12 and 25.
  int first = 0;
  int second = 0;
  int year = 0;
  char mark = '/';
  bool yearFirst = false;
};

// Reads number, mark, number, mark, number from left to right, and gives nothing unless the text
// is used up. In "2/10' 5" the marks are a slash and an apostrophe, the blank is skipped, and the
// year becomes 2005.
std::optional<QifDateParts> qifDateParts(std::string_view text) {
  text = trimmedText(text);
  std::size_t pos = 0;
  std::size_t firstDigits = 0;
  const int first = numberAt(text, pos, firstDigits);
  if (firstDigits == 0 || pos >= text.size()) {
    return std::nullopt;
  }
  const char firstMark = text[pos++];
  std::size_t secondDigits = 0;
  while (pos < text.size() && text[pos] == ' ') {
    ++pos;
  }
  const int second = numberAt(text, pos, secondDigits);
  if (secondDigits == 0 || secondDigits > 2 || pos >= text.size()) {
    return std::nullopt;
  }
  bool apostrophe = false;
  const char secondMark = text[pos];
  if (secondMark != firstMark && secondMark != '\'') {
    return std::nullopt;
  }
  ++pos;
  if (pos < text.size() && text[pos] == '\'' && secondMark == '/') {
    // M/D/'YY
    ++pos;
    apostrophe = true;
  }
  apostrophe = apostrophe || secondMark == '\'';
  while (pos < text.size() && text[pos] == ' ') {
    ++pos;
  }
  std::size_t thirdDigits = 0;
  const int third = numberAt(text, pos, thirdDigits);
  if (thirdDigits == 0 || pos != text.size()) {
    return std::nullopt;
  }
  if (firstDigits == 4 && firstMark == '-' && !apostrophe) {
    if (thirdDigits > 2) {
      return std::nullopt;
    }
    return QifDateParts{second, third, first, '-', true};
  }
  // The year may have one, two or four digits. A four-digit first number gets this far without
  // being year-first, as in 2023/12/25, and is refused.
  if (firstDigits > 2 || (thirdDigits != 4 && thirdDigits > 2)) {
    return std::nullopt;
  }
  if (firstMark != '.' && firstMark != '/' && firstMark != '-') {
    return std::nullopt;
  }
  int year = third;
  if (thirdDigits <= 2) {
    // After an apostrophe 98 is 2098; after a plain mark fullYear picks the century.
    year = apostrophe ? 2000 + third : fullYear(third);
  }
  return QifDateParts{first, second, year, firstMark, false};
}

}  // namespace

std::optional<std::chrono::year_month_day> qifDate(std::string_view text, QifDayOrder order) {
  const std::optional<QifDateParts> parts = qifDateParts(text);
  if (!parts) {
    return std::nullopt;
  }
  if (parts->yearFirst) {
    return calendarDate(parts->year, parts->first, parts->second);
  }
  // Dots mean day first whatever the order: 25.12.2023 is 25 December. With slashes, 03/04/2024 is
  // 3 April under DayFirst and 4 March otherwise.
  if (parts->mark == '.' || order == QifDayOrder::DayFirst) {
    return calendarDate(parts->year, parts->second, parts->first);
  }
  return calendarDate(parts->year, parts->first, parts->second);
}

QifDayOrder qifDayOrder(std::string_view text) {
  bool dayFirst = false;
  bool monthFirst = false;
  LineCursor lines(text);
  while (const std::optional<std::string_view> next = lines.next()) {
    const std::string_view line = *next;
    if (line.empty() || line.front() != 'D') {
      continue;
    }
    // D lines of other sections are scanned too; a description there, having no digits in front,
    // yields no parts and does not count.
    const std::optional<QifDateParts> parts = qifDateParts(line.substr(1));
    if (parts && !parts->yearFirst && parts->mark != '.') {
      // 25/12 speaks for day first and 12/25 for month first; 3/4 and 25/30 say nothing.
      dayFirst = dayFirst || (parts->first > 12 && parts->second <= 12);
      monthFirst = monthFirst || (parts->second > 12 && parts->first <= 12);
    }
  }
  return dayFirst && !monthFirst ? QifDayOrder::DayFirst : QifDayOrder::MonthFirst;
}

StatementFile readQif(std::string_view fileName, std::string_view text) {
  QifReader reader(fileName, text);
  return reader.read();
}

}  // namespace tally::statement
