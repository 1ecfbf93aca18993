// CSV fields and rows.
#include "base/csv_field.h"

namespace tally::csv {

void appendField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char ch : text) {
    out += ch;
    if (ch == '"') {
      out += '"';
    }
  }
  out += '"';
}

std::string field(std::string_view text) {
  std::string out;
  appendField(out, text);
  return out;
}

void appendRow(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view text : fields) {
    if (!first) {
      out += ',';
    }
    appendField(out, text);
    first = false;
  }
  out += RowEnd;
}

}  // namespace tally::csv
