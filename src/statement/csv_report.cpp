// The statement command's report for a spreadsheet.
#include "base/csv_field.h"
#include "core/calendar.h"
#include "core/cents.h"
#include "statement/reports.h"
#include "base/text_escape.h"

namespace tally::statement {

std::string csvReport(const Findings& findings, const ReportStyle& style) {
  // The bank's texts as they are, or escaped into `escaped`.
  const auto shown = [&](std::string_view text, std::string& escaped) -> std::string_view {
    if (!style.escapeControls) {
      return text;
    }
    escaped = escapeControls(text);
    return escaped;
  };
  std::string ref;
  std::string text;
  std::string note;
  std::string out;
  csv::appendRow(out, {"status", "date", "amount", "check", "ref", "text", "document", "note"});
  for (std::size_t at = 0; at < findings.lineCount(); ++at) {
    const ReportLine line = findings.lineAt(at);
    csv::appendRow(
        out, {statusWord(line.status), line.date ? isoText(*line.date) : "", centsText(line.cents),
              line.checkNumber != 0 ? std::to_string(line.checkNumber) : "", shown(line.ref, ref),
              shown(line.text, text), line.document ? std::to_string(*line.document) : "",
              shown(line.note, note)});
  }
  return out;
}

}  // namespace tally::statement
