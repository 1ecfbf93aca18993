// The statement command's report for a spreadsheet.
#include <string>

#include "base/csv_field.h"
#include "base/text_escape.h"
#include "core/calendar.h"
#include "core/cents.h"
#include "statement/reports.h"

namespace tally::statement {

void writeCsvReport(const Findings& findings, const ReportStyle& style, BufferedOutput& out) {
  // The bank's texts as they are, or escaped into `escaped`, whose room is kept for the next.
  const auto shown = [&](std::string_view text, std::string& escaped) -> std::string_view {
    if (!style.escapeControls) {
      return text;
    }
    escaped.clear();
    appendEscaped(escaped, text);
    return escaped;
  };
  std::string ref;
  std::string text;
  const OutsideTexts notesOutside =
      style.escapeControls ? OutsideTexts::Escaped : OutsideTexts::AsTheyAre;
  ReportLine line;
  DayTexts days;
  csv::appendRow(out, {"status", "date", "amount", "check", "ref", "text", "document", "note"});
  for (std::size_t at = 0; at < findings.lineCount(); ++at) {
    findings.lineAt(at, line, notesOutside);
    csv::appendRow(
        out,
        {statusWord(line.status), line.date ? days.of(*line.date) : "", centsText(line.cents),
         line.checkNumber != 0 ? std::to_string(line.checkNumber) : "", shown(line.ref, ref),
         shown(line.text, text), line.document ? std::to_string(*line.document) : "", line.note});
  }
}

std::string csvReport(const Findings& findings, const ReportStyle& style) {
  return textOf([&](BufferedOutput& out) { writeCsvReport(findings, style, out); });
}

}  // namespace tally::statement
