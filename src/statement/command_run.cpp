// The run a failure of the statement command ends, and the report of a run that did not fail.
#include "statement/command_run.h"

namespace tally::statement {

StatementRun failedRun(const Error& error) {
  StatementRun run;
  const bool namesTheProgram =
      error.kind() == Error::Kind::Refused && error.message().starts_with("tallymate: ");
  run.messages = namesTheProgram ? error.message() + "\n"
                                 : std::string(CommandPrefix) + error.message() + "\n";
  return run;
}

void writeReport(const StatementRun& run, BufferedOutput& out) {
  if (!run.report) {
    return;
  }
  const StatementReport& report = *run.report;
  if (report.format == ReportFormat::Csv) {
    writeCsvReport(report.findings, report.style, out);
  } else {
    writeTextReport(report.findings, report.style, out);
  }
}

std::string reportText(const StatementRun& run) {
  return textOf([&](BufferedOutput& out) { writeReport(run, out); });
}

}  // namespace tally::statement
