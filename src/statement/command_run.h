// What one run of the statement command comes to: its exit status, whether it wrote, its
// messages for the standard error, and what its report for the standard output is made of.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/buffered_output.h"
#include "base/error.h"
#include "files/applied_rows.h"
#include "statement/findings.h"
#include "statement/options.h"
#include "statement/reports.h"

namespace tally::statement {

inline constexpr std::string_view CommandPrefix = "tallymate statement: ";

// What the report is written from, line by line, once the messages are out.
struct StatementReport {
  StatementReport() = default;
  // Moved only: the rows recalled point into `appliedRows`, which a move keeps in place.
  StatementReport(StatementReport&&) = default;
  StatementReport& operator=(StatementReport&&) = default;
  StatementReport(const StatementReport&) = delete;
  StatementReport& operator=(const StatementReport&) = delete;
  ~StatementReport() = default;

  Findings findings;
  // The applied rows the folder held, which the rows recalled are recalled as.
  std::vector<AppliedRow> appliedRows;
  ReportFormat format = ReportFormat::Text;
  ReportStyle style;
};

struct StatementRun {
  // 0 all settled, 3 rows left for the user, 1 an error (nothing written).
  int status = 1;
  // --apply wrote checkreg, balance and statement.seen.
  bool applied = false;
  // Warnings and errors, for the standard error, before the report.
  std::string messages;
  // What the report is made of; nothing when the run failed. Its rows point into the
  // statement file the run was given, which must outlive it.
  std::optional<StatementReport> report;
};

// The run that a failure ends, with nothing written: status 1 and its line (which names the
// program already when it is the folder claim's own refusal).
StatementRun failedRun(const Error& error);

// Writes the report of the run in its format; nothing for a failed run.
void writeReport(const StatementRun& run, BufferedOutput& out);
// The same as a string.
std::string reportText(const StatementRun& run);

}  // namespace tally::statement
