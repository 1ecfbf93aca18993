// A CSV statement: its text in UTF-8, its records, each record a row by the rules' columns.
#include "statement/formats/csv_reader.h"

#include <algorithm>
#include <optional>

#include "statement/formats/accounts.h"
#include "statement/formats/cents.h"
#include "statement/formats/charset.h"
#include "statement/formats/csv_rules.h"
#include "statement/formats/dates.h"
#include "statement/formats/fields.h"
#include "statement/formats/read_error.h"
#include "statement/formats/row_rules.h"

namespace tally::statement {
namespace {

int lineAt(std::string_view bytes, std::size_t offset) {
  return 1 + static_cast<int>(std::count(
                 bytes.begin(), bytes.begin() + static_cast<long>(std::min(offset, bytes.size())),
                 '\n'));
}

bool isEmptyRecord(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return trimmedText(field).empty(); });
}

// The first row (from the top of the file) at which the running balance does not follow from
// the row next to it: with `newestFirst` each balance is the one below it plus its own
// amount, else the one above it plus its own amount. Nothing when it follows all the way.
std::optional<std::size_t> balanceBreak(const std::vector<StatementRow>& rows,
                                        const std::vector<std::int64_t>& balances,
                                        bool newestFirst) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::size_t later = newestFirst ? i - 1 : i;
    const std::size_t earlier = newestFirst ? i : i - 1;
    if (balances[later] != balances[earlier] + rows[later].cents) {
      return later;
    }
  }
  return std::nullopt;
}

// Whether the rows are listed newest first, where the rules do not say: the running balance
// decides where it follows from the rows one way only; else the dates do (the first row after
// the last). A balance that follows neither way is warned of.
bool foundNewestFirst(const std::string& name, const std::vector<StatementRow>& rows,
                      const std::vector<std::optional<std::int64_t>>& balances,
                      std::vector<std::string>& warnings) {
  const bool byDates = rows.size() >= 2 && rows.front().date > rows.back().date;
  std::vector<std::int64_t> known;
  for (const std::optional<std::int64_t>& balance : balances) {
    if (!balance) {
      return byDates;
    }
    known.push_back(*balance);
  }
  if (rows.size() < 2) {
    return byDates;
  }
  const std::optional<std::size_t> oldestFirstBreak = balanceBreak(rows, known, false);
  const std::optional<std::size_t> newestFirstBreak = balanceBreak(rows, known, true);
  if (!oldestFirstBreak && newestFirstBreak) {
    return false;
  }
  if (oldestFirstBreak && !newestFirstBreak) {
    return true;
  }
  if (oldestFirstBreak && newestFirstBreak) {
    const StatementRow& row = rows[byDates ? *newestFirstBreak : *oldestFirstBreak];
    warnings.push_back(name + ", line " + std::to_string(row.line) +
                       ": the balance column does not follow from the amounts, whether the "
                       "rows are read oldest or newest first; they are taken by their dates, " +
                       (byDates ? "newest" : "oldest") + " first");
  }
  return byDates;
}

}  // namespace

bool CsvRecords::next(CsvRecord& record) {
  const std::string_view text = text_;
  std::size_t pos = pos_;
  if (pos >= text.size()) {
    return false;
  }
  record.line = line_;
  record.fields.clear();
  bool recordEnded = false;
  while (!recordEnded) {
    std::string& field = record.fields.emplace_back();
    if (pos < text.size() && text[pos] == '"') {
      const int quoteLine = line_;
      ++pos;
      while (true) {
        // The characters up to the next quote are taken at once.
        const std::size_t quote = text.find('"', pos);
        if (quote == std::string_view::npos) {
          throw ReadError(fileName_, quoteLine, "a quoted field is not closed");
        }
        const std::string_view run = text.substr(pos, quote - pos);
        line_ += static_cast<int>(std::count(run.begin(), run.end(), '\n'));
        field += run;
        pos = quote + 1;
        if (pos < text.size() && text[pos] == '"') {
          field += '"';
          ++pos;
          continue;
        }
        break;
      }
    }
    // Unquoted characters (and any after a closing quote) up to the separator or line end.
    std::size_t end = pos;
    while (end < text.size() && text[end] != separator_ && text[end] != '\n') {
      ++end;
    }
    field += text.substr(pos, end - pos);
    pos = end;
    if (pos >= text.size() || text[pos] == '\n') {
      if (!field.empty() && field.back() == '\r') {
        field.pop_back();
      }
      recordEnded = true;
      if (pos < text.size()) {
        ++line_;
        ++pos;
      }
    } else {
      ++pos;
    }
  }
  pos_ = pos;
  return true;
}

StatementFile readCsv(std::string_view fileName, std::string_view contents,
                      const RulesFile& rulesFile) {
  const CsvRules rules = parseCsvRules(rulesFile);
  const std::string name(fileName);
  const auto fail = [&](int line, const std::string& reason) {
    throw ReadError(name, line, reason);
  };
  std::string converted;
  std::string_view text;
  if (rules.encoding.empty()) {
    text = utf8View(contents, converted);
  } else {
    std::size_t badOffset = 0;
    std::optional<std::string> fromCharset = convertFrom(rules.encoding, contents, badOffset);
    if (!fromCharset) {
      fail(0, "the charset " + quotedForMessage(rules.encoding) + " is not known");
    }
    if (badOffset != std::string_view::npos) {
      fail(lineAt(contents, badOffset),
           "the text is not in the charset " + quotedForMessage(rules.encoding));
    }
    converted = std::move(*fromCharset);
    text = converted;
  }
  if (trimmedText(text).empty()) {
    fail(0, "the file is empty");
  }
  CsvRecords records(fileName, text, rules.separator);
  // A quoted field left open takes the rest of the file into it: that is the fault the file is
  // refused for, before any of its rows.
  const auto refuse = [&](int line, const std::string& reason) {
    CsvRecord rest;
    while (records.next(rest)) {
    }
    fail(line, reason);
  };

  std::size_t used = 0;
  for (std::size_t i = 0; i < rules.fields.size(); ++i) {
    if (rules.fields[i] != CsvField::Unused) {
      used = i + 1;
    }
  }
  std::vector<StatementRow> rows;
  std::vector<std::optional<std::int64_t>> balances;
  // A line gives at most one row: the rows never grow past what the lines are.
  const std::size_t lines = countOf(text, "\n") + 1;
  rows.reserve(lines);
  balances.reserve(lines);
  CsvRecord record;
  for (int index = 0; records.next(record); ++index) {
    if (index < rules.skip || isEmptyRecord(record)) {
      continue;
    }
    StatementRow row;
    row.line = record.line;
    for (std::size_t i = 0; i < rules.fields.size() && i < record.fields.size(); ++i) {
      const std::string_view value = trimmedText(record.fields[i]);
      if (rules.fields[i] == CsvField::Description && !value.empty()) {
        if (!row.text.empty()) {
          row.text += ' ';
        }
        row.text += value;
      }
    }
    // A row the rules leave out (a bank's pending rows) need not be a row of this format.
    const RowRuling ruling = rules.rowRules.ruling(row.text);
    if (ruling.skip) {
      continue;
    }
    if (record.fields.size() < used) {
      refuse(record.line, "the line has " + std::to_string(record.fields.size()) +
                              " fields, the rules name " + std::to_string(used));
    }
    std::optional<std::chrono::year_month_day> date;
    std::optional<std::int64_t> amount;
    std::optional<std::int64_t> balance;
    std::string checkText;
    const auto cents = [&](const std::string& field) {
      const CentsText value = csvCents(field, rules.decimalMark);
      if (!value.ok()) {
        refuse(record.line, value.error().message());
      }
      return value.value();
    };
    for (std::size_t i = 0; i < rules.fields.size() && i < record.fields.size(); ++i) {
      const std::string& field = record.fields[i];
      const std::string_view value = trimmedText(field);
      switch (rules.fields[i]) {
        case CsvField::Unused:
        case CsvField::Description:
          break;
        case CsvField::Date:
          date = csvDate(value, rules.dateFormat);
          if (!date) {
            refuse(record.line, "date " + quotedForMessage(value) + " is no date of the format " +
                                    quotedForMessage(rules.dateFormat));
          }
          break;
        case CsvField::Amount:
          if (!value.empty()) {
            amount = cents(field);
          }
          break;
        case CsvField::AmountIn:
          if (!value.empty()) {
            const std::int64_t in = cents(field);
            amount = amount.value_or(0) + (in < 0 ? -in : in);
          }
          break;
        case CsvField::AmountOut:
          if (!value.empty()) {
            const std::int64_t out = cents(field);
            amount = amount.value_or(0) - (out < 0 ? -out : out);
          }
          break;
        case CsvField::Check:
          checkText = std::string(value);
          break;
        case CsvField::Balance:
          if (!value.empty()) {
            balance = cents(field);
          }
          break;
        case CsvField::Ref:
          row.bankId = std::string(value);
          break;
      }
    }
    if (!amount) {
      refuse(record.line, "the line has no amount");
    }
    row.date = *date;
    row.cents = *amount;
    takeCheckNumber(row, checkText);
    row.kind = plainKind(row);
    if (ruling.kind) {
      RowRules::applyKind(row, *ruling.kind);
    }
    rows.push_back(std::move(row));
    balances.push_back(balance);
  }
  SingleStatement account;
  std::vector<std::string> warnings = rules.notices;
  const bool newestFirst =
      rules.newestFirst ? *rules.newestFirst : foundNewestFirst(name, rows, balances, warnings);
  if (newestFirst) {
    std::reverse(rows.begin(), rows.end());
    std::reverse(balances.begin(), balances.end());
  }
  // The newest row's balance is the closing balance.
  if (!balances.empty() && balances.back()) {
    account.closingCents = balances.back();
    account.closingDate = rows.back().date;
  }
  if (newestFirst) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; });
  }
  account.rows = std::move(rows);
  AccountGatherer gatherer(name);
  gatherer.add(std::move(account));
  StatementFile file = gatherer.finish(Format::Csv);
  file.warnings.insert(file.warnings.begin(), warnings.begin(), warnings.end());
  return file;
}

}  // namespace tally::statement
