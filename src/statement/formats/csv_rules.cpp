// Reading the rules file line by line, and dates by the rules' date format.
#include "statement/formats/csv_rules.h"

#include <iconv.h>

#include <array>

#include "base/ascii.h"
#include "core/calendar.h"
#include "files/text_lines.h"
#include "statement/formats/dates.h"
#include "statement/formats/fields.h"
#include "statement/formats/read_error.h"
#include "statement/formats/rows.h"

namespace tally::statement {
namespace {

using ascii::isDigit;
using ascii::isLetter;

// Turns the directives of a rules file into a CsvRules, and reads date texts by a date format.
// parseCsvRules hands parseRulesFile a callback that takes one directive with its value and fills
// the shared `rules`; a bad value ends the parse with a ReadError that carries its line. A
// date-format value must pass dateFormatFault before it is stored. csvDate walks a format of the
// same directives along a text, and answers a mismatch with an empty result, not a throw.
constexpr int MostLinesSkipped = 1'000'000;

struct FieldName {
  std::string_view name;
  CsvField field;
};

constexpr std::array<FieldName, 9> FieldNames = {{
    {"_", CsvField::Unused},
    {"date", CsvField::Date},
    {"description", CsvField::Description},
    {"amount", CsvField::Amount},
    {"amount-in", CsvField::AmountIn},
    {"amount-out", CsvField::AmountOut},
    {"check", CsvField::Check},
    {"balance", CsvField::Balance},
    {"ref", CsvField::Ref},
}};

constexpr std::array<std::string_view, 12> MonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Only the opening of a converter to UTF-8 is tried, and the converter is closed at once.
// iconv_open reports failure as (iconv_t)-1, not as null, hence the cast in the test.
bool knownCharset(const std::string& name) {
  iconv_t converter = iconv_open("UTF-8", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  iconv_close(converter);
  return true;
}

// What a date format lacks or holds that it should not; empty when it is good.
std::string dateFormatFault(std::string_view format) {
  bool year = false;
  bool month = false;
  bool day = false;
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%') {
      continue;
    }
    // A "%" at the very end gives an empty directive and "%-" at the end gives "-"; both fall
    // through to the fault below. substr may start at the end of the text, so neither throws.
    std::string_view directive = format.substr(pos + 1, 1);
    if (directive == "-") {
      directive = format.substr(pos + 1, 2);
    }
    if (directive == "Y" || directive == "y") {
      year = true;
    } else if (directive == "m" || directive == "-m" || directive == "b") {
      month = true;
    } else if (directive == "d" || directive == "-d") {
      day = true;
    } else if (directive != "%") {
      return "date-format: %" + std::string(directive) + " is not one of %Y %y %m %d %b %-m %-d";
    }
    // Leaves pos on the directive's last character, and the loop's ++pos steps past it. In "%%Y"
    // the second "%" is thus consumed, and the "Y" counts as a literal, not as a year.
    pos += directive.size();
  }
  if (!year || !month || !day) {
    return "date-format needs a year (%Y or %y), a month (%m, %-m or %b) and a day (%d or %-d)";
  }
  return {};
}

}  // namespace

CsvRules parseCsvRules(const RulesFile& file) {
  CsvRules rules;
  bool sawFields = false;
  // Leaves by throwing each time, and the code after a call relies on it: `*field` below is read
  // without another test.
  const auto fail = [&](int line, const std::string& reason) {
    throw ReadError(ReadError::Kind::BadRules, file.name, line, reason);
  };
  IgnoredDirectives ignored(file.name);
  const auto directiveLine = [&](std::string_view directive, std::string_view value,
                                 int lineNumber) {
    if (directive == "skip") {
      if (value.empty()) {
        rules.skip = 1;
        return;
      }
      int count = 0;
      for (char ch : value) {
        // The size test comes before the multiplication: count is at most 1,000,000 there, so it
        // reaches at most 10,000,009 and cannot overflow an int, however many digits follow.
        if (!isDigit(ch) || count > MostLinesSkipped) {
          fail(lineNumber, "skip takes a number of lines, not " + quotedForMessage(value));
        }
        count = count * 10 + (ch - '0');
      }
      rules.skip = count;
    } else if (directive == "separator") {
      if (value == "," || value == ";" || value == "|") {
        rules.separator = value.front();
      } else if (upperText(value) == "TAB" || value == "\\t") {
        rules.separator = '\t';
      } else {
        fail(lineNumber,
             "separator takes \",\", \";\", \"|\" or TAB, not " + quotedForMessage(value));
      }
    } else if (directive == "fields") {
      // A later fields line replaces an earlier one instead of adding columns to it.
      rules.fields.clear();
      bool amount = false;
      bool in = false;
      bool out = false;
      bool date = false;
      std::size_t start = 0;
      // `<=` lets a trailing comma name one more, empty column: "date,amount," has 12 characters,
      // start becomes 12 after the last comma, and a third column is added as Unused. The next
      // start, 13, ends the loop.
      while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) {
          comma = value.size();
        }
        const std::string_view name = trimmedText(value.substr(start, comma - start));
        start = comma + 1;
        std::optional<CsvField> field;
        if (name.empty()) {
          field = CsvField::Unused;
        } else if (name == "code") {
          // "code" is a second name for Check and has no entry in FieldNames, so the lookup below
          // leaves this choice as it is.
          field = CsvField::Check;
        } else if (IgnoredDirectives::isIgnored(name) && name != "description") {
          // The column is noted and kept as Unused, so the file still parses. "description" is
          // kept out of this branch because it names a real column here.
          ignored.note(name, lineNumber);
          field = CsvField::Unused;
        }
        for (const FieldName& each : FieldNames) {
          if (each.name == name) {
            field = each.field;
          }
        }
        if (!field) {
          fail(lineNumber, "fields: " + quotedForMessage(name) +
                               " is not one of date, description, amount, amount-in, "
                               "amount-out, check (or code), balance, ref or _");
        }
        // Compared by field, not by name, so "code,check" fails as a repeat. Unused and
        // Description may occur more than once.
        if (*field != CsvField::Unused && *field != CsvField::Description) {
          for (CsvField earlier : rules.fields) {
            if (earlier == *field) {
              fail(lineNumber, "fields: " + quotedForMessage(name) + " is named twice");
            }
          }
        }
        date = date || *field == CsvField::Date;
        amount = amount || *field == CsvField::Amount;
        in = in || *field == CsvField::AmountIn;
        out = out || *field == CsvField::AmountOut;
        // Unused columns are pushed too, so that a field's index in the list stays its column's
        // place in the record.
        rules.fields.push_back(*field);
      }
      if (!date) {
        fail(lineNumber, "fields: no column is the date");
      }
      // One of amount-in and amount-out is enough to pass; the next test keeps a plain amount from
      // standing beside either.
      if (!amount && !in && !out) {
        fail(lineNumber, "fields: no column is the amount (amount, or amount-in and amount-out)");
      }
      if (amount && (in || out)) {
        fail(lineNumber, "fields: amount with amount-in or amount-out");
      }
      sawFields = true;
    } else if (directive == "date-format") {
      const std::string fault = dateFormatFault(value);
      if (!fault.empty()) {
        fail(lineNumber, fault);
      }
      rules.dateFormat = std::string(value);
    } else if (directive == "decimal-mark") {
      if (value != "." && value != ",") {
        fail(lineNumber, "decimal-mark takes \".\" or \",\", not " + quotedForMessage(value));
      }
      rules.decimalMark = value.front();
    } else if (directive == "newest-first" || directive == "oldest-first") {
      if (!value.empty()) {
        fail(lineNumber, std::string(directive) + " takes nothing after it");
      }
      rules.newestFirst = directive == "newest-first";
    } else if (directive == "encoding") {
      // An empty value is refused here because an empty `encoding` in CsvRules already means that
      // the charset is found from the bytes.
      if (value.empty() || !knownCharset(std::string(value))) {
        fail(lineNumber, "encoding: " + quotedForMessage(value) + " is no charset iconv knows");
      }
      rules.encoding = std::string(value);
    } else {
      fail(lineNumber, "unknown directive " + quotedForMessage(directive));
    }
  };
  rules.rowRules = parseRulesFile(file, ignored, directiveLine);
  // Taken only after the parse, since the fields directive adds to `ignored` while the lines are
  // read.
  rules.notices = ignored.notices();
  if (!sawFields) {
    fail(0, "no fields line names the columns");
  }
  return rules;
}

std::optional<std::chrono::year_month_day> csvDate(std::string_view text, std::string_view format) {
  text = trimmedText(text);
  int year = -1;
  int month = -1;
  int day = -1;
  std::size_t at = 0;
  // Takes as many digits as it may, up to `most`, and gives -1 for fewer than `least`. It never
  // gives digits back: with "%-m%-d%Y", "3052024" is read as month 30, day 52 and a year of only
  // three digits, so there is no date. Formats without separators need padded numbers.
  const auto number = [&](std::size_t least, std::size_t most) {
    std::size_t count = 0;
    int value = 0;
    while (count < most && at < text.size() && isDigit(text[at])) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++count;
    }
    return count >= least ? value : -1;
  };
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    // A literal must match exactly, blanks included. A lone "%" at the end of the format counts as
    // a literal too.
    if (format[pos] != '%' || pos + 1 >= format.size()) {
      if (at >= text.size() || text[at] != format[pos]) {
        return std::nullopt;
      }
      ++at;
      continue;
    }
    char directive = format[++pos];
    // The "-" is passed over, so %-d reads just as %d does: both take "5" and "05".
    if (directive == '-' && pos + 1 < format.size()) {
      directive = format[++pos];
    }
    int value = 0;
    switch (directive) {
      case 'Y':
        value = year = number(4, 4);
        break;
      case 'y':
        value = number(2, 2);
        // `value` keeps the two digits as read, so the shared test after the switch sees a
        // failure, and fullYear gets real digits only.
        year = value < 0 ? -1 : fullYear(value);
        break;
      case 'm':
        value = month = number(1, 2);
        break;
      case 'd':
        value = day = number(1, 2);
        break;
      case 'b': {
        std::size_t end = at;
        while (end < text.size() && isLetter(text[end])) {
          ++end;
        }
        // The whole run of letters is consumed but only its first three are compared, in any
        // letter case: "Mar", "MARCH" and "Sept" all match.
        const std::string name = upperText(text.substr(at, end - at)).substr(0, 3);
        value = month = -1;
        for (std::size_t i = 0; i < MonthNames.size(); ++i) {
          if (end - at >= 3 && MonthNames[i] == name) {
            value = month = static_cast<int>(i) + 1;
          }
        }
        at = end;
        break;
      }
      case '%':
        value = at < text.size() && text[at] == '%' ? 0 : -1;
        ++at;
        break;
      default:
        value = -1;
        break;
    }
    if (value < 0) {
      return std::nullopt;
    }
  }
  // Whatever is left must start like a time: by "%Y-%m-%d", "2024-03-05T10:15" is March 5, while
  // "2024-03-051" leaves a "1" and gives nothing.
  if (at < text.size() && text[at] != ' ' && text[at] != 'T') {
    return std::nullopt;
  }
  return calendarDate(year, month, day);
}

}  // namespace tally::statement
