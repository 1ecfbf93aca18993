// CSV fields and rows.
#include "base/csv_field.h"

namespace tally::csv {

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

}  // namespace tally::csv
