#include "statement/row_keys.h"
#include "statement/statement_reports.h"
#include "statement/text_escape.h"

namespace tally::statement {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// Quoted when it holds a comma, a quote or a line end, its quotes doubled.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string field = "\"";
  for (const char c : text) {
    field += c;
    if (c == '"') {
      field += '"';
    }
  }
  return field + "\"";
}

}  // namespace

std::string csvReport(const Reconciliation& reconciliation, const ReportStyle& style) {
  const auto shown = [&](const std::string& text) {
    return csvField(style.escapeControls ? escapeControls(text) : text);
  };
  std::string out = "status,date,amount,check,ref,text,document,note";
  out += LineEnd;
  for (const ReportLine& line : reconciliation.lines) {
    out += statusWord(line.status);
    out += ',';
    out += line.date ? isoDate(*line.date) : "";
    out += ',';
    out += centsText(line.cents);
    out += ',';
    out += line.checkNumber != 0 ? std::to_string(line.checkNumber) : "";
    out += ',';
    out += shown(line.ref);
    out += ',';
    out += shown(line.text);
    out += ',';
    out += line.document ? std::to_string(*line.document) : "";
    out += ',';
    out += shown(line.note);
    out += LineEnd;
  }
  return out;
}

}  // namespace tally::statement
