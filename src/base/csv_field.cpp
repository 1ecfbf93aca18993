// CSV fields and rows.
#include "base/csv_field.h"

#include <algorithm>
#include <array>

#include "base/buffered_output.h"

namespace tally::csv {

namespace {

// The bytes that make a field quoted; a table look is the cheapest test of a byte.
constexpr std::array<bool, 256> Special = [] {
  std::array<bool, 256> table{};
  for (const char c : {',', '"', '\r', '\n'}) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}();

bool isSpecial(char c) {
  return Special[static_cast<unsigned char>(c)];
}

bool mustBeQuoted(std::string_view text) {
  // A short field is looked at byte by byte; a long one (a note) is searched for each of the
  // four bytes, which passes over it many bytes at a time.
  constexpr std::size_t Short = 16;
  if (text.size() <= Short) {
    return std::ranges::any_of(text, isSpecial);
  }
  constexpr std::string_view Specials = ",\"\r\n";
  return std::ranges::any_of(Specials, [&](char c) { return text.find(c) != text.npos; });
}

template <typename Output>
void appendFieldTo(Output& out, std::string_view text) {
  if (!mustBeQuoted(text)) {
    out.append(text);
    return;
  }
  out += '"';
  // Up to and with each quote, then the quote once more.
  for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
       quote = text.find('"')) {
    out.append(text.substr(0, quote + 1));
    out += '"';
    text.remove_prefix(quote + 1);
  }
  out.append(text);
  out += '"';
}

template <typename Output>
void appendRowTo(Output& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view text : fields) {
    if (!first) {
      out += ',';
    }
    appendFieldTo(out, text);
    first = false;
  }
  out.append(RowEnd);
}

}  // namespace

void appendField(std::string& out, std::string_view text) {
  appendFieldTo(out, text);
}

std::string field(std::string_view text) {
  std::string out;
  appendField(out, text);
  return out;
}

void appendRow(std::string& out, std::initializer_list<std::string_view> fields) {
  appendRowTo(out, fields);
}

void appendRow(BufferedOutput& out, std::initializer_list<std::string_view> fields) {
  appendRowTo(out, fields);
}

}  // namespace tally::csv
