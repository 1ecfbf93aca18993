// Reading and writing statement.seen, the applied rows.
#include "files/applied_rows.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/ascii.h"
#include "base/utf8.h"
#include "core/calendar.h"

namespace tally {

namespace {

// The most fields a line has.
constexpr std::size_t MostFields = 9;

// The fields of a line, up to one more than a line may have (so that too many are told).
struct TabFields {
  std::array<std::string_view, MostFields + 1> fields;
  std::size_t count = 0;

  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t at) const { return fields[at]; }
};

TabFields tabFields(std::string_view line) {
  TabFields split;
  while (split.count < split.fields.size()) {
    const std::size_t tab = line.find('\t');
    split.fields[split.count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) {
      break;
    }
    line.remove_prefix(tab + 1);
  }
  return split;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || text.front() == '+') {
    return std::nullopt;
  }
  return value;
}

// Nothing when the line is no applied row; `reason` then says why.
std::optional<AppliedRow> parseAppliedRow(std::string_view line, std::string& reason) {
  const TabFields fields = tabFields(line);
  if (fields.size() != 5 && fields.size() != 8 && fields.size() != 9) {
    reason =
        "a line of the memory has nine (or, written earlier, five or eight) fields separated by "
        "tabs";
    return std::nullopt;
  }
  AppliedRow row;
  const std::optional<std::string> account = unescapeField(fields[0]);
  const std::optional<std::string> key = unescapeField(fields[1]);
  const auto date = dateOfIsoText(fields[2]);
  const auto cents = wholeNumber(fields[3]);
  const auto document = wholeNumber(fields[4]);
  if (!account || !key || key->empty()) {
    reason = "the account or the key is not escaped as the program writes it";
    return std::nullopt;
  }
  if (!date || !cents || !document) {
    reason = "the date, the cents or the document is not a number as the program writes it";
    return std::nullopt;
  }
  row.account = std::move(*account);
  row.key = std::move(*key);
  row.date = date->chrono();
  row.cents = *cents;
  row.document = *document;
  if (fields.size() >= 8) {
    const auto documentCents = wholeNumber(fields[5]);
    const auto accountCode = wholeNumber(fields[6]);
    const auto appliedOn = dateOfIsoText(fields[7]);
    if (!documentCents || !accountCode || *accountCode < 0 || *accountCode > 99 || !appliedOn) {
      reason =
          "the document's amount, its account code or the day it was applied is not as the "
          "program writes it";
      return std::nullopt;
    }
    row.documentCents = *documentCents;
    row.accountCode = static_cast<int>(*accountCode);
    row.appliedOn = appliedOn->chrono();
  }
  if (fields.size() == 9) {
    row.text = unescapeField(fields[8]);
    if (!row.text) {
      reason = "the bank's text is not escaped as the program writes it";
      return std::nullopt;
    }
  }
  return row;
}

std::string appliedRowLine(const AppliedRow& row) {
  std::string line = escapeField(row.account) + "\t" + escapeField(row.key) + "\t" +
                     isoText(row.date) + "\t" + std::to_string(row.cents) + "\t" +
                     std::to_string(row.document);
  if (row.documentCents && row.accountCode && row.appliedOn) {
    line += "\t" + std::to_string(*row.documentCents) + "\t" + std::to_string(*row.accountCode) +
            "\t" + isoText(*row.appliedOn);
    if (row.text) {
      line += "\t" + escapeField(*row.text);
    }
  }
  return line + "\n";
}

}  // namespace

AppliedRowsFile parseAppliedRows(const std::optional<std::string>& contents) {
  AppliedRowsFile file;
  if (!contents || contents->empty()) {
    return file;
  }
  std::string_view text = *contents;
  file.rows.reserve(static_cast<std::size_t>(std::ranges::count(text, '\n')));
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      file.error = "the last line has no line end (the file was cut short)";
      file.errorLine = lineNumber;
      return file;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (lineNumber == 1) {
      if (line != AppliedRowsHeader) {
        file.error = "not a memory of applied statement rows (its first line is not \"" +
                     std::string(AppliedRowsHeader) + "\")";
        file.errorLine = 1;
        return file;
      }
      continue;
    }
    std::string reason;
    std::optional<AppliedRow> row = parseAppliedRow(line, reason);
    if (!row) {
      file.error = reason;
      file.errorLine = lineNumber;
      return file;
    }
    file.rows.push_back(std::move(*row));
  }
  return file;
}

std::string appliedRowText(std::string_view text) {
  std::size_t at = 0;
  for (std::size_t characters = 0; at < text.size() && characters < AppliedRowTextLength;
       ++characters) {
    const utf8::Decoded decoded = utf8::decodeFirst(text.substr(at));
    at += decoded.status == utf8::Status::Complete ? decoded.length : 1;
  }
  return std::string(text.substr(0, at));
}

std::string appliedRowsWith(const std::optional<std::string>& contents,
                            std::span<const AppliedRow> added) {
  std::string text =
      contents && !contents->empty() ? *contents : std::string(AppliedRowsHeader) + "\n";
  for (const AppliedRow& row : added) {
    text += appliedRowLine(row);
  }
  return text;
}

std::string escapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (ascii::isControl(byte)) {
      out += ascii::hexByte("\\x", byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> unescapeField(std::string_view field) {
  // Most fields hold no escape and no control character: they are their own text.
  if (std::ranges::none_of(field, [](char c) {
        return c == '\\' || ascii::isControl(static_cast<unsigned char>(c));
      })) {
    return std::string(field);
  }
  std::string out;
  out.reserve(field.size());
  for (std::size_t at = 0; at < field.size(); ++at) {
    const char c = field[at];
    if (ascii::isControl(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++at == field.size()) {
      return std::nullopt;
    }
    switch (field[at]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        if (at + 2 >= field.size()) {
          return std::nullopt;
        }
        const int high = ascii::hexDigitValue(field[at + 1]);
        const int low = ascii::hexDigitValue(field[at + 2]);
        if (high < 0 || low < 0) {
          return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        at += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace tally
