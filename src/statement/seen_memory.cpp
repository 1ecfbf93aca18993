#include "statement/seen_memory.h"

#include <charconv>
#include <map>
#include <set>
#include <tuple>

#include "statement/row_keys.h"
#include "statement/text_escape.h"

namespace tally::statement {

namespace {

std::vector<std::string_view> tabFields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(tab + 1);
  }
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

// Nothing when the line is no row of the memory; `reason` then says why.
std::optional<SeenRow> parseSeenLine(std::string_view line, std::string& reason) {
  const std::vector<std::string_view> fields = tabFields(line);
  if (fields.size() != 5) {
    reason = "a line of the memory has five fields separated by tabs";
    return std::nullopt;
  }
  SeenRow row;
  const std::optional<std::string> account = unescapeField(fields[0]);
  const std::optional<std::string> key = unescapeField(fields[1]);
  const auto date = parseIsoDate(fields[2]);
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
  row.account = *account;
  row.key = *key;
  row.date = *date;
  row.cents = *cents;
  row.document = *document;
  return row;
}

std::string seenLine(const SeenRow& row) {
  return escapeField(row.account) + "\t" + escapeField(row.key) + "\t" + isoDate(row.date) + "\t" +
         std::to_string(row.cents) + "\t" + std::to_string(row.document) + "\n";
}

}  // namespace

SeenFile parseSeenFile(const std::optional<std::string>& contents) {
  SeenFile file;
  if (!contents || contents->empty()) {
    return file;
  }
  std::string_view text = *contents;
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
      if (line != SeenFileHeader) {
        file.error = "not a memory of applied statement rows (its first line is not \"" +
                     std::string(SeenFileHeader) + "\")";
        file.errorLine = 1;
        return file;
      }
      continue;
    }
    std::string reason;
    std::optional<SeenRow> row = parseSeenLine(line, reason);
    if (!row) {
      file.error = reason;
      file.errorLine = lineNumber;
      return file;
    }
    file.rows.push_back(std::move(*row));
  }
  return file;
}

std::string seenFileWith(const std::optional<std::string>& contents,
                         std::span<const SeenRow> added) {
  std::string text =
      contents && !contents->empty() ? *contents : std::string(SeenFileHeader) + "\n";
  for (const SeenRow& row : added) {
    text += seenLine(row);
  }
  return text;
}

std::vector<RowRecall> recallRows(std::string_view account, std::span<const StatementRow> rows,
                                  std::span<const std::string> keys,
                                  std::span<const SeenRow> memory) {
  std::map<std::string_view, const SeenRow*> byKey;
  for (const SeenRow& row : memory) {
    if (row.account == account) {
      byKey.emplace(row.key, &row);
    }
  }
  const std::set<std::string_view> keysHere(keys.begin(), keys.end());
  // The rows of the memory that this statement no longer names, by day and cents: a row of
  // the statement that is new by its key may be one of them under an id the bank changed.
  using DayAndCents = std::tuple<int, unsigned, unsigned, std::int64_t>;
  std::multimap<DayAndCents, const SeenRow*> unnamed;
  for (const auto& [key, row] : byKey) {
    if (!keysHere.contains(key)) {
      unnamed.emplace(
          DayAndCents{static_cast<int>(row->date.year()), static_cast<unsigned>(row->date.month()),
                      static_cast<unsigned>(row->date.day()), row->cents},
          row);
    }
  }
  std::vector<RowRecall> recalls(rows.size());
  for (std::size_t at = 0; at < rows.size(); ++at) {
    RowRecall& recall = recalls[at];
    if (const auto found = byKey.find(keys[at]); found != byKey.end()) {
      recall.earlier = *found->second;
      recall.recall = found->second->cents == rows[at].cents ? Recall::Seen : Recall::OtherCents;
      continue;
    }
    const StatementRow& row = rows[at];
    const auto claimed = unnamed.find(
        DayAndCents{static_cast<int>(row.date.year()), static_cast<unsigned>(row.date.month()),
                    static_cast<unsigned>(row.date.day()), row.cents});
    if (claimed != unnamed.end()) {
      recall.recall = Recall::SeenUnderOtherKey;
      recall.earlier = *claimed->second;
      unnamed.erase(claimed);
    }
  }
  return recalls;
}

}  // namespace tally::statement
