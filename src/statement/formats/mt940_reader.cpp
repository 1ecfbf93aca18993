// The file is read line by line: a line ":NN:" or ":NNa:" starts a field, other lines go on
// with the field before; ":20:" starts a statement and a line "-" ends one.
#include "statement/formats/mt940_reader.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "core/calendar.h"
#include "files/text_lines.h"
#include "statement/formats/accounts.h"
#include "statement/formats/cents.h"
#include "statement/formats/charset.h"
#include "statement/formats/dates.h"
#include "statement/formats/fields.h"
#include "statement/formats/read_error.h"

namespace tally::statement {
namespace {

using ascii::isDigit;
using ascii::isUpper;

int twoDigits(std::string_view text, std::size_t pos) {
  if (pos + 2 > text.size() || !isDigit(text[pos]) || !isDigit(text[pos + 1])) {
    return -1;
  }
  return (text[pos] - '0') * 10 + (text[pos + 1] - '0');
}

// The tag of a line that starts a field (":61:" gives "61", ":60F:" "60F"), else empty.
std::string_view fieldTag(std::string_view line) {
  if (line.size() < 4 || line[0] != ':' || !isDigit(line[1]) || !isDigit(line[2])) {
    return {};
  }
  if (line[3] == ':') {
    return line.substr(1, 2);
  }
  if (line.size() >= 5 && isUpper(line[3]) && line[4] == ':') {
    return line.substr(1, 3);
  }
  return {};
}

bool endsMessage(std::string_view line) {
  if (line.empty() || line.front() != '-') {
    return false;
  }
  if (line.starts_with("-}") || line == "-") {
    return true;
  }
  // "-XXX" and the like close some banks' messages.
  for (char ch : line.substr(1)) {
    if (!ascii::isLetterOrDigit(ch)) {
      return false;
    }
  }
  return line.size() <= 5;
}

// Structured :86: texts (German banks): "166?00SEPA-GUTSCHRIFT?20EREF...?32NAME": the name
// (?32, ?33) and the purpose lines (?20 to ?29) are the text.
std::string informationText(std::string_view raw) {
  const bool structured = raw.size() >= 6 && isDigit(raw[0]) && isDigit(raw[1]) &&
                          isDigit(raw[2]) && raw[3] == '?' && isDigit(raw[4]) && isDigit(raw[5]);
  std::string text;
  if (!structured) {
    bool blank = false;
    for (char ch : raw) {
      if (ch == '\n' || ch == ' ' || ch == '\t') {
        blank = !text.empty();
        continue;
      }
      if (blank) {
        text += ' ';
        blank = false;
      }
      text += ch;
    }
    return text;
  }
  std::string joined;
  for (char ch : raw) {
    if (ch != '\n') {
      joined += ch;
    }
  }
  std::string name;
  std::string purpose;
  std::size_t pos = joined.find('?');
  while (pos != std::string::npos && pos + 2 < joined.size()) {
    const int code = twoDigits(joined, pos + 1);
    std::size_t next = joined.find('?', pos + 3);
    while (next != std::string::npos && twoDigits(joined, next + 1) < 0) {
      next = joined.find('?', next + 1);
    }
    const std::string_view value = trimmedText(std::string_view(joined).substr(
        pos + 3, (next == std::string::npos ? joined.size() : next) - pos - 3));
    if (code == 32 || code == 33) {
      name += value;
    } else if (code >= 20 && code <= 29) {
      if (!purpose.empty() && !value.empty()) {
        purpose += ' ';
      }
      purpose += value;
    }
    pos = next;
  }
  text = name;
  appendText(text, purpose);
  return text;
}

// The fields a statement holds at most once, each as one name for its variants (an opening
// balance is :60F: or :60M:); empty for the fields that repeat (:61:, :86:, :65:).
std::string onceOnlyField(std::string_view tag) {
  if (tag == "21" || tag == "25" || tag == "64") {
    return std::string(tag);
  }
  if (tag.starts_with("28") || tag.starts_with("60") || tag.starts_with("62") ||
      tag.starts_with("13")) {
    return std::string(tag.substr(0, 2));
  }
  return {};
}

struct Field {
  std::string tag;
  std::string value;
  int line = 0;
};

class Mt940Reader {
 public:
  Mt940Reader(std::string_view fileName, std::string_view text)
      : fileName_(fileName), text_(text), gatherer_(std::string(fileName)) {
    gatherer_.expectRows(countOf(text, ":61:"));
  }

  StatementFile read();

 private:
  void takeField();
  void finishStatement(int line);
  void statementLine(const Field& field);
  struct BalanceValue {
    std::int64_t cents = 0;
    std::chrono::year_month_day date{};
  };
  BalanceValue balance(const Field& field) const;
  [[noreturn]] void fail(int line, const std::string& reason) const {
    throw ReadError(fileName_, line, reason);
  }

  std::string fileName_;
  std::string_view text_;
  AccountGatherer gatherer_;
  // The field being read, if `inField_`: its texts keep their room from one field to the next.
  Field field_;
  bool inField_ = false;
  std::optional<SingleStatement> statement_;
  std::string reference_;
  std::string number_;
  bool hasAccount_ = false;
  bool hasClosing_ = false;
  // The fields a statement has once at most, by onceOnlyField, and the line of each.
  std::map<std::string, int> onceFields_;
  // Whether the last field was a :61: (or an :86: after one), so that an :86: is its text.
  bool afterStatementLine_ = false;
};

Mt940Reader::BalanceValue Mt940Reader::balance(const Field& field) const {
  const std::string_view value = trimmedText(field.value);
  // D or C, YYMMDD, the currency, the amount: "C110522EUR3236,28".
  if (value.size() < 11 || (value[0] != 'C' && value[0] != 'D')) {
    fail(field.line, ":" + field.tag + ": " + quotedForMessage(value) + " is no balance");
  }
  const int year = twoDigits(value, 1);
  const int month = twoDigits(value, 3);
  const int day = twoDigits(value, 5);
  const std::optional<std::chrono::year_month_day> date =
      year < 0 ? std::nullopt : calendarDate(fullYear(year), month, day);
  if (!date) {
    fail(field.line, ":" + field.tag + ": " + quotedForMessage(value.substr(1, 6)) + " is no date");
  }
  const CentsText cents = decimalCents(value.substr(10), ',');
  if (!cents.ok() || cents.value() < 0) {
    fail(field.line,
         ":" + field.tag + ": " +
             (cents.ok() ? quotedForMessage(value) + " is no balance" : cents.error().message()));
  }
  return {value[0] == 'D' ? -cents.value() : cents.value(), *date};
}

void Mt940Reader::statementLine(const Field& field) {
  const std::size_t lineEnd = field.value.find('\n');
  const std::string_view line = std::string_view(field.value).substr(0, lineEnd);
  const auto bad = [&](std::string_view why) { fail(field.line, ":61: " + std::string(why)); };
  const int year = twoDigits(line, 0);
  const int month = twoDigits(line, 2);
  const int day = twoDigits(line, 4);
  const std::optional<std::chrono::year_month_day> valueDate =
      year < 0 ? std::nullopt : calendarDate(fullYear(year), month, day);
  if (!valueDate) {
    bad("does not start with a value date YYMMDD");
  }
  std::size_t pos = 6;
  std::chrono::year_month_day date = *valueDate;
  if (pos + 4 <= line.size() && isDigit(line[pos])) {
    const int entryMonth = twoDigits(line, pos);
    const int entryDay = twoDigits(line, pos + 2);
    // The entry date's year is the value date's, or the one before or after it when the two
    // lie on either side of the turn of a year. A date that does not exist in that year is
    // refused, never moved to another year.
    int entryYear = static_cast<int>(valueDate->year());
    const int valueMonth = static_cast<int>(static_cast<unsigned>(valueDate->month()));
    if (entryMonth - valueMonth > 6) {
      --entryYear;
    } else if (valueMonth - entryMonth > 6) {
      ++entryYear;
    }
    const std::optional<std::chrono::year_month_day> entryDate =
        entryMonth < 0 || entryDay < 0 ? std::nullopt
                                       : calendarDate(entryYear, entryMonth, entryDay);
    if (!entryDate) {
      const bool monthExists = entryMonth >= 1 && entryMonth <= 12;
      bad("entry date " + quotedForMessage(line.substr(pos, 4)) + " is no date" +
          (monthExists ? " in " + std::to_string(entryYear) : std::string()));
    }
    date = *entryDate;
    pos += 4;
  }
  std::string_view rest = line.substr(std::min(pos, line.size()));
  int sign = 0;
  if (rest.starts_with("RC")) {
    sign = -1;
    rest.remove_prefix(2);
  } else if (rest.starts_with("RD")) {
    sign = 1;
    rest.remove_prefix(2);
  } else if (rest.starts_with("C")) {
    sign = 1;
    rest.remove_prefix(1);
  } else if (rest.starts_with("D")) {
    sign = -1;
    rest.remove_prefix(1);
  } else {
    bad("has no mark C, D, RC or RD");
  }
  // The funds code, the third letter of the currency, is optional.
  if (!rest.empty() && isUpper(rest.front())) {
    rest.remove_prefix(1);
  }
  std::size_t amountEnd = 0;
  while (amountEnd < rest.size() && (isDigit(rest[amountEnd]) || rest[amountEnd] == ',')) {
    ++amountEnd;
  }
  const CentsText cents = decimalCents(rest.substr(0, amountEnd), ',');
  if (!cents.ok()) {
    bad(cents.error().message());
  }
  const std::string_view amountText = rest.substr(0, amountEnd);
  rest.remove_prefix(amountEnd);
  const bool typed = rest.size() >= 4 && isUpper(rest[0]) && ascii::isLetterOrDigit(rest[1]) &&
                     ascii::isLetterOrDigit(rest[2]) && ascii::isLetterOrDigit(rest[3]);
  // Some banks write blanks into the transaction type ("S   X", "NIT NONREF") or leave out
  // type and reference ("CN220000,00//19239782213"): date, mark and amount still stand where
  // the format puts them, and an amount always has its decimal comma.
  if (!typed && (amountText.find(',') == std::string_view::npos ||
                 (!(!rest.empty() && isUpper(rest[0])) && !rest.starts_with("//")))) {
    bad("has no transaction type (such as NTRF) after the amount");
  }
  const char typeKind = typed ? rest[0] : ' ';
  const std::string code = typed ? upperText(rest.substr(1, 3)) : std::string();
  if (typed) {
    rest.remove_prefix(4);
  }
  // The reference for the account owner is 16 characters at most; some banks write the other
  // party after it on the same line.
  constexpr std::size_t ReferenceWidth = 16;
  const std::size_t slashes = rest.find("//");
  std::string_view ownerReference = typed ? rest.substr(0, slashes) : std::string_view();
  std::string_view sameLineText;
  if (slashes == std::string_view::npos && ownerReference.size() > ReferenceWidth) {
    const std::size_t width = utf8Cut(ownerReference, ReferenceWidth).size();
    sameLineText = trimmedText(ownerReference.substr(width));
    ownerReference = ownerReference.substr(0, width);
  }
  ownerReference = trimmedText(ownerReference);
  std::string_view bankReference;
  if (slashes != std::string_view::npos) {
    bankReference = trimmedText(rest.substr(slashes + 2));
    bankReference = bankReference.substr(0, bankReference.find_first_of(" \t"));
  }

  StatementRow row;
  row.line = field.line;
  row.date = date;
  row.cents = sign * cents.value();
  row.bankId = std::string(bankReference);
  if (equalsIgnoringCase(row.bankId, "NONREF")) {
    row.bankId.clear();
  }
  const bool coded = typeKind == 'N' || typeKind == 'F';
  if (coded && code == "CHK") {
    takeCheckNumber(row, ownerReference);
  }
  row.kind = plainKind(row);
  if (coded && (code == "CHG" || code == "COM")) {
    row.kind = row.kind == RowKind::Check ? row.kind : RowKind::Fee;
  } else if (coded && code == "INT") {
    row.kind = row.kind == RowKind::Check ? row.kind : RowKind::Interest;
  }
  if (!typed) {
    const std::string_view written = trimmedText(rest.substr(0, slashes));
    row.note = "no transaction type the format knows" +
               (written.empty() ? std::string() : " (" + quotedForMessage(written, 20) + ")") +
               ": the :61: line is read from its date, mark and amount";
  }
  row.text = std::string(sameLineText);
  if (lineEnd != std::string::npos) {
    // The supplementary details on the line after.
    appendText(row.text, informationText(std::string_view(field.value).substr(lineEnd + 1)));
  }
  statement_->rows.push_back(std::move(row));
}

void Mt940Reader::takeField() {
  if (!inField_) {
    return;
  }
  inField_ = false;
  if (!statement_) {
    return;
  }
  const Field& field = field_;
  const std::string_view tag = field.tag;
  const bool information = tag == "86";
  const std::string once = onceOnlyField(tag);
  if (!once.empty()) {
    const auto [first, isFirst] = onceFields_.try_emplace(once, field.line);
    if (!isFirst) {
      fail(field.line, "a second :" + field.tag + ": in the statement " +
                           quotedForMessage(reference_) + " (the first is on line " +
                           std::to_string(first->second) + "): the file is damaged");
    }
  }
  if (tag == "25") {
    statement_->accountId = std::string(trimmedText(field.value));
    hasAccount_ = true;
  } else if (tag == "28" || tag == "28C") {
    number_ = std::string(trimmedText(field.value));
  } else if (tag == "60F" || tag == "60M") {
    statement_->openingCents = balance(field).cents;
  } else if (tag == "62F" || tag == "62M") {
    const BalanceValue closing = balance(field);
    statement_->closingCents = closing.cents;
    statement_->closingDate = closing.date;
    hasClosing_ = true;
  } else if (tag == "61") {
    statementLine(field);
  } else if (information && afterStatementLine_ && !statement_->rows.empty()) {
    StatementRow& row = statement_->rows.back();
    const std::string more = informationText(field.value);
    if (!row.text.empty() && !more.empty()) {
      row.text += ' ';
    }
    row.text += more;
  }
  afterStatementLine_ = tag == "61" || (information && afterStatementLine_);
}

void Mt940Reader::finishStatement(int line) {
  takeField();
  if (!statement_) {
    return;
  }
  SingleStatement statement = std::move(*statement_);
  statement_.reset();
  if (!hasAccount_) {
    fail(statement.line, "the statement has no account (:25:)");
  }
  if (!hasClosing_) {
    fail(line, "the statement " + quotedForMessage(reference_) +
                   " has no closing balance (:62F:): the file is cut short");
  }
  statement.name = "statement " + quotedForMessage(number_.empty() ? reference_ : number_) +
                   " of account " + quotedForMessage(statement.accountId);
  gatherer_.add(std::move(statement));
}

StatementFile Mt940Reader::read() {
  LineCursor lines(text_);
  while (const std::optional<std::string_view> next = lines.next()) {
    std::string_view line = *next;
    const int lineNumber = lines.number();
    const std::size_t block = line.find("{4:");
    if (block != std::string_view::npos) {
      line.remove_prefix(block + 3);
    } else if (line.starts_with("{")) {
      continue;
    }
    if (endsMessage(line)) {
      finishStatement(lineNumber);
      continue;
    }
    const std::string_view tag = fieldTag(line);
    if (tag.empty()) {
      if (inField_ && !trimmedText(line).empty()) {
        field_.value += '\n';
        field_.value += line;
      }
      continue;
    }
    if (tag == "20") {
      finishStatement(lineNumber);
      statement_.emplace();
      statement_->line = lineNumber;
      gatherer_.makeRoom(*statement_);
      reference_ = std::string(trimmedText(line.substr(4)));
      number_.clear();
      onceFields_.clear();
      hasAccount_ = false;
      hasClosing_ = false;
      afterStatementLine_ = false;
      continue;
    }
    takeField();
    inField_ = true;
    field_.tag = tag;
    field_.value = line.substr(tag.size() + 2);
    field_.line = lineNumber;
  }
  finishStatement(lines.number());
  if (gatherer_.empty()) {
    fail(0, "the file holds no statement (:20:)");
  }
  return gatherer_.finish(Format::Mt940);
}

}  // namespace

StatementFile readMt940(std::string_view fileName, std::string_view text) {
  Mt940Reader reader(fileName, text);
  return reader.read();
}

}  // namespace tally::statement
