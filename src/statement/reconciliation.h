// What the statement command found, for both reports: one line per statement row in the
// statement's order, then one per outstanding document, and the totals as Balance Statement
// shows them once the statement is applied.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/register_model.h"
#include "core/statement_totals.h"
#include "statement/matching.h"
#include "statement/seen_memory.h"
#include "statement/statement_apply.h"
#include "statement/statement_rows.h"

namespace tally::statement {

enum class LineStatus { Matched, Booked, Mismatch, Ambiguous, Possible, Enter, Outstanding, Seen };

// "matched", "booked", ... as the CSV report writes them.
std::string_view statusWord(LineStatus status);
// Whether the line is left for the user.
bool needsTheUser(LineStatus status);

struct ReportLine {
  LineStatus status = LineStatus::Matched;
  // The bank date; nothing for an outstanding document.
  std::optional<std::chrono::year_month_day> date;
  // Signed, money out negative; an outstanding document's amount with the sign of its kind.
  std::int64_t cents = 0;
  // The statement's check number, 0 for none.
  int checkNumber = 0;
  std::string ref;
  // UTF-8: the bank's text, or an outstanding document's payee.
  std::string text;
  // Numbered as the archive numbers it (without ClearedOffset): the document cleared or
  // booked, for a mismatch the check of that number, for a possible check the one it may be.
  std::optional<std::int64_t> document;
  std::string note;
};

struct Reconciliation {
  std::string statementName;
  std::string accountId;
  Format format = Format::Csv;
  std::vector<ReportLine> lines;
  std::optional<std::int64_t> closingCents;
  std::optional<std::chrono::year_month_day> closingDate;
  // The register's totals and balance once the statement is applied.
  StatementTotals totals;
  float balance = 0;
  // --apply was given, and whether it wrote anything.
  bool applyAsked = false;
  bool written = false;
};

struct ReconciledRows {
  std::span<const StatementRow> rows;
  std::span<const RowRecall> recalls;
  std::span<const RowMatch> matches;
  // The register the rows were matched against, before the apply.
  std::span<const RegisterEntry> entries;
};

// The lines of the statement rows and of the documents still open in the applied register.
std::vector<ReportLine> reportLines(const ReconciledRows& statement,
                                    const AppliedStatement& applied);

// The statement's closing balance as Balance Statement takes it typed: rounded to cents.
float statementBalanceOf(std::int64_t closingCents);

// 0 when every row is matched, booked or seen; 3 when one is left for the user.
int exitStatusOf(const Reconciliation& reconciliation);

// A payee of the register (code page 437) in UTF-8, without its trailing blanks.
std::string payeeText(std::string_view payee);

}  // namespace tally::statement
