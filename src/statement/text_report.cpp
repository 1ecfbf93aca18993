// The statement command's report for a person.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "base/buffered_output.h"
#include "base/text_escape.h"
#include "core/calendar.h"
#include "core/cents.h"
#include "core/number_formats.h"
#include "statement/formats/reader.h"
#include "statement/reports.h"

namespace tally::statement {

namespace {

constexpr std::string_view Bold = "\x1b[1m";
constexpr std::string_view Yellow = "\x1b[33m";
constexpr std::string_view Green = "\x1b[32m";
constexpr std::string_view RedBack = "\x1b[97;41m";
constexpr std::string_view Reset = "\x1b[0m";

// The report's lines, written to the output as they are made.
class Writer {
 public:
  Writer(const ReportStyle& style, BufferedOutput& out) : style_(style), out_(out) {}

  void line(std::string_view text = {}) {
    out_ += text;
    out_ += '\n';
  }
  std::string coloured(std::string_view colour, std::string text) const {
    if (!style_.colour || colour.empty()) {
      return text;
    }
    return std::string(colour) + text + std::string(Reset);
  }
  // A line of the program's words on a row, whose texts from outside are escaped already.
  void noteLine(std::string_view colour, std::size_t indent, std::string_view note) {
    const bool colours = style_.colour && !colour.empty();
    if (colours) {
      out_ += colour;
    }
    out_.append(indent, ' ');
    out_ += note;
    if (colours) {
      out_ += Reset;
    }
    out_ += '\n';
  }
  void rowLine(const ReportLine& line, bool withStatus) {
    out_ += "  ";
    if (withStatus) {
      appendPadded(statusWord(line.status), 10);
    }
    if (line.date) {
      out_ += days_.of(*line.date);
    } else {
      out_.append(10, ' ');
    }
    const std::string cents = centsText(line.cents);
    out_.append(cents.size() < 13 ? 13 - cents.size() : 0, ' ');
    out_ += cents;
    out_ += "  ";
    if (line.checkNumber != 0) {
      constexpr std::string_view Check = "check ";
      const std::string number = std::to_string(line.checkNumber);
      out_ += Check;
      appendPadded(number, 12 - Check.size());
    } else {
      out_.append(12, ' ');
    }
    appendEscaped(out_, line.text);
    if (line.document) {
      out_ += "  -> ";
      out_ += std::to_string(*line.document);
    }
    out_ += '\n';
  }
  // The line `section` fills in for each of its lines, its note's room kept.
  ReportLine& reusedLine() { return line_; }

 private:
  void appendPadded(std::string_view text, std::size_t width) {
    out_ += text;
    out_.append(text.size() < width ? width - text.size() : 0, ' ');
  }

  const ReportStyle& style_;
  BufferedOutput& out_;
  ReportLine line_;
  DayTexts days_;
};

// The section of the lines whose status `belongs`; `statuses` are those of all lines, in
// order, which each section passes over twice.
template <typename Belongs>
void section(Writer& out, std::string_view title, const Findings& findings,
             std::span<const Status> statuses, Belongs belongs, bool withStatus, bool withNotes) {
  const auto count = std::ranges::count_if(statuses, belongs);
  out.line();
  out.line(out.coloured(Bold, std::string(title) + " (" + std::to_string(count) + ")"));
  for (std::size_t at = 0; at < statuses.size(); ++at) {
    if (!belongs(statuses[at])) {
      continue;
    }
    ReportLine& line = out.reusedLine();
    findings.lineAt(at, line, OutsideTexts::Escaped);
    out.rowLine(line, withStatus);
    if (withNotes && !line.note.empty()) {
      out.noteLine(withStatus ? Yellow : std::string_view(), 14, line.note);
    }
  }
}

std::string isoOrEmpty(const std::optional<std::chrono::year_month_day>& date) {
  return date ? " (" + isoText(*date) + ")" : "";
}

void writeReport(Writer& out, const Findings& findings) {
  const std::size_t statementRows = findings.rows.size();
  out.line("tallymate statement: " + escapeControls(findings.statementName) + " (" +
           std::string(formatName(findings.format)) + ")" +
           (findings.accountId.empty() ? std::string()
                                       : ", account " + escapeControls(findings.accountId)) +
           ", " + std::to_string(statementRows) + (statementRows == 1 ? " row" : " rows"));
  if (!findings.applyAsked) {
    out.line("Nothing is written: run it again with --apply to clear and book what is certain.");
  } else if (findings.written) {
    out.line("Applied: checkreg, balance and statement.seen are written.");
  } else {
    out.line("Applied: nothing new to clear or book; nothing is written.");
  }

  std::vector<Status> statuses(findings.lineCount());
  for (std::size_t at = 0; at < statuses.size(); ++at) {
    statuses[at] = findings.statusAt(at);
  }
  const auto is = [](Status wanted) {
    return [wanted](Status status) { return status == wanted; };
  };
  section(out, "MATCHED", findings, statuses, is(Status::Matched), false, true);
  section(out, "BOOKED", findings, statuses, is(Status::Booked), false, true);
  section(out, "NEEDS YOU", findings, statuses, needsTheUser, true, true);
  section(out, "OUTSTANDING", findings, statuses, is(Status::Outstanding), false, false);
  section(out, "SEEN", findings, statuses, is(Status::Seen), false, true);
  section(out, "ARCHIVED", findings, statuses, is(Status::Archived), false, true);

  out.line();
  const StatementTotals& totals = findings.totals;
  if (!findings.closingCents) {
    out.line("The statement gives no closing balance: type the bank's balance into Balance");
    out.line("Statement. Its outstanding totals will be:");
    out.line(std::string(OutstandingChecksLabel) + moneyText(totals.outstandingChecks));
    out.line(std::string(OutstandingDepositsLabel) + moneyText(totals.outstandingDeposits));
    return;
  }
  const float statementBalance = typedAmount(*findings.closingCents);
  const float outstanding = outstandingBalance(totals, statementBalance);
  const float error = findings.balanceError().value_or(0);
  out.line("The statement's closing balance" + isoOrEmpty(findings.closingDate) + " is " +
           centsText(*findings.closingCents) + ". Balance Statement" +
           (findings.applyAsked ? " now shows:" : " will show, once this is applied:"));
  out.line(std::string(StatementBalanceLabel) + moneyText(statementBalance));
  out.line(std::string(OutstandingChecksLabel) + moneyText(totals.outstandingChecks));
  out.line(std::string(OutstandingDepositsLabel) + moneyText(totals.outstandingDeposits));
  out.line(std::string(OutstandingBalanceLabel) + moneyText(outstanding));
  out.line("     " + std::string(BalanceErrorLabel) +
           out.coloured(error == 0 ? Green : RedBack, moneyText(error)));
  out.line(std::string(MonthWithdrawalsLabel) + moneyText(totals.monthWithdrawals));
  out.line(std::string(MonthDepositsLabel) + moneyText(totals.monthDeposits));
  if (error != 0) {
    out.line("The balance error is not 0.00: the register and the bank differ by it; find the");
    out.line("difference before the month is archived.");
  }
}

}  // namespace

void writeTextReport(const Findings& findings, const ReportStyle& style, BufferedOutput& out) {
  Writer writer(style, out);
  writeReport(writer, findings);
}

std::string textReport(const Findings& findings, const ReportStyle& style) {
  return textOf([&](BufferedOutput& out) { writeTextReport(findings, style, out); });
}

}  // namespace tally::statement
