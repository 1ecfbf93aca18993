// Writing CSV (RFC 4180): fields quoted where they must be, rows ended with CR LF.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tally {
class BufferedOutput;
}

namespace tally::csv {

inline constexpr std::string_view RowEnd = "\r\n";

// The text as one field: as it is, or in double quotes with its quotes doubled when it holds
// a comma, a quote or a line end.
std::string field(std::string_view text);
// The same, added to `out`.
void appendField(std::string& out, std::string_view text);

// The fields, separated by commas, and the row end.
void appendRow(std::string& out, std::initializer_list<std::string_view> fields);
void appendRow(BufferedOutput& out, std::initializer_list<std::string_view> fields);

}  // namespace tally::csv
