#include <array>
#include <cstdio>

#include "core/number_formats.h"
#include "statement/formats/reader.h"
#include "statement/row_keys.h"
#include "statement/statement_reports.h"
#include "statement/text_escape.h"

namespace tally::statement {

namespace {

constexpr std::string_view Bold = "\x1b[1m";
constexpr std::string_view Yellow = "\x1b[33m";
constexpr std::string_view Green = "\x1b[32m";
constexpr std::string_view RedBack = "\x1b[97;41m";
constexpr std::string_view Reset = "\x1b[0m";

class Writer {
 public:
  explicit Writer(const ReportStyle& style) : style_(style) {}

  void line(std::string_view text = {}) {
    out_ += text;
    out_ += '\n';
  }
  std::string coloured(std::string_view colour, std::string_view text) const {
    if (!style_.colour || colour.empty()) {
      return std::string(text);
    }
    return std::string(colour) + std::string(text) + std::string(Reset);
  }
  std::string take() { return std::move(out_); }

 private:
  const ReportStyle& style_;
  std::string out_;
};

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) {
    text.append(width - text.size(), ' ');
  }
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string lineText(const ReportLine& line, bool withStatus) {
  std::string text = "  ";
  if (withStatus) {
    text += padded(std::string(statusWord(line.status)), 10);
  }
  text += line.date ? isoDate(*line.date) : std::string(10, ' ');
  text += rightAligned(centsText(line.cents), 13);
  text += "  ";
  text += padded(line.checkNumber != 0 ? "check " + std::to_string(line.checkNumber) : "", 12);
  text += escapeControls(line.text);
  if (line.document) {
    text += "  -> " + std::to_string(*line.document);
  }
  return text;
}

void section(Writer& out, std::string_view title, const Reconciliation& reconciliation,
             bool (*belongs)(LineStatus), bool withStatus, bool withNotes) {
  std::size_t count = 0;
  for (const ReportLine& line : reconciliation.lines) {
    count += belongs(line.status) ? 1 : 0;
  }
  out.line();
  out.line(out.coloured(Bold, std::string(title) + " (" + std::to_string(count) + ")"));
  for (const ReportLine& line : reconciliation.lines) {
    if (!belongs(line.status)) {
      continue;
    }
    out.line(lineText(line, withStatus));
    if (withNotes && !line.note.empty()) {
      out.line(out.coloured(withStatus ? Yellow : std::string_view(),
                            std::string(14, ' ') + escapeControls(line.note)));
    }
  }
}

std::string isoOrEmpty(const std::optional<std::chrono::year_month_day>& date) {
  return date ? " (" + isoDate(*date) + ")" : "";
}

}  // namespace

std::string textReport(const Reconciliation& reconciliation, const ReportStyle& style) {
  Writer out(style);
  std::size_t statementRows = 0;
  for (const ReportLine& line : reconciliation.lines) {
    statementRows += line.status == LineStatus::Outstanding ? 0 : 1;
  }
  out.line("tallymate statement: " + escapeControls(reconciliation.statementName) + " (" +
           std::string(formatName(reconciliation.format)) + ")" +
           (reconciliation.accountId.empty()
                ? std::string()
                : ", account " + escapeControls(reconciliation.accountId)) +
           ", " + std::to_string(statementRows) + (statementRows == 1 ? " row" : " rows"));
  if (!reconciliation.applyAsked) {
    out.line("Nothing is written: run it again with --apply to clear and book what is certain.");
  } else if (reconciliation.written) {
    out.line("Applied: checkreg, balance and statement.seen are written.");
  } else {
    out.line("Applied: nothing new to clear or book; nothing is written.");
  }

  section(
      out, "MATCHED", reconciliation,
      [](LineStatus status) { return status == LineStatus::Matched; }, false, true);
  section(
      out, "BOOKED", reconciliation, [](LineStatus status) { return status == LineStatus::Booked; },
      false, true);
  section(out, "NEEDS YOU", reconciliation, needsTheUser, true, true);
  section(
      out, "OUTSTANDING", reconciliation,
      [](LineStatus status) { return status == LineStatus::Outstanding; }, false, false);
  section(
      out, "SEEN", reconciliation, [](LineStatus status) { return status == LineStatus::Seen; },
      false, true);

  out.line();
  const StatementTotals& totals = reconciliation.totals;
  if (!reconciliation.closingCents) {
    out.line("The statement gives no closing balance: type the bank's balance into Balance");
    out.line("Statement. Its outstanding totals will be:");
    out.line(std::string(OutstandingChecksLabel) + moneyText(totals.outstandingChecks));
    out.line(std::string(OutstandingDepositsLabel) + moneyText(totals.outstandingDeposits));
    return out.take();
  }
  const float statementBalance = statementBalanceOf(*reconciliation.closingCents);
  const float outstanding = outstandingBalance(totals, statementBalance);
  const float error = balanceError(outstanding, reconciliation.balance);
  out.line("The statement's closing balance" + isoOrEmpty(reconciliation.closingDate) + " is " +
           centsText(*reconciliation.closingCents) + ". Balance Statement" +
           (reconciliation.applyAsked ? " now shows:" : " will show, once this is applied:"));
  out.line(std::string(StatementBalanceLabel) + moneyText(statementBalance));
  out.line(std::string(OutstandingChecksLabel) + moneyText(totals.outstandingChecks));
  out.line(std::string(OutstandingDepositsLabel) + moneyText(totals.outstandingDeposits));
  out.line(std::string(OutstandingBalanceLabel) + moneyText(outstanding));
  out.line("     " + std::string(BalanceErrorLabel) +
           out.coloured(error == 0 ? Green : RedBack, moneyText(error)));
  out.line(std::string(MonthWithdrawalsLabel) + moneyText(totals.monthWithdrawals));
  out.line(std::string(MonthDepositsLabel) + moneyText(totals.monthDeposits));
  return out.take();
}

}  // namespace tally::statement
