#include "export/csv.h"

#include <initializer_list>

#include "export/journal.h"

namespace tally {

namespace {

constexpr std::string_view RowEnd = "\r\n";

// Quoted, with its quotes doubled, when it holds a comma, a quote or a line end.
std::string field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char ch : text) {
    quoted += ch;
    if (ch == '"') {
      quoted += '"';
    }
  }
  return quoted + "\"";
}

void appendRow(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view text : fields) {
    if (!first) {
      out += ',';
    }
    out += field(text);
    first = false;
  }
  out += RowEnd;
}

std::string amountText(long long cents) {
  std::string text = dollarText(cents);
  text.erase(text.find('$'), 1);
  return text;
}

}  // namespace

std::string csvText(const ExportBook& book) {
  std::string out;
  appendRow(out, {"date", "number", "kind", "status", "account_code", "account_name", "payee",
                  "amount", "file", "line"});
  for (const Document& document : book.documents) {
    appendRow(out, {isoDate(document.date), document.number, kindName(document.kind),
                    document.status == DocumentStatus::Cleared ? "cleared" : "pending",
                    std::to_string(document.accountCode), document.accountName, document.payee,
                    amountText(document.cents), document.sourceFile,
                    std::to_string(document.sourceLine)});
  }
  return out;
}

}  // namespace tally
