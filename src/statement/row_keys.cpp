// The keys that name statement rows from one download to the next.
#include "statement/row_keys.h"

#include <charconv>
#include <functional>

#include "core/calendar.h"
#include "statement/row_table.h"

namespace tally::statement {

namespace {

constexpr std::uint32_t NoRow = RowTable::NoRow;

// Hashes the same text that keysOfRows compares, so that equal ids lead to the same slot.
std::size_t idHash(const StatementRow& row) {
  return std::hash<std::string_view>{}(std::string_view(row.bankId));
}

// What a made key says of the row, without its place.
bool saySame(const StatementRow& one, const StatementRow& other) {
  return one.date == other.date && one.cents == other.cents &&
         one.checkNumber == other.checkNumber &&
         std::string_view(one.text) == std::string_view(other.text);
}

// Must cover no field that saySame ignores, or rows that say the same could hash apart and each
// start again at place 1.
std::size_t contentHash(const StatementRow& row) {
  std::size_t hash = std::hash<std::string_view>{}(std::string_view(row.text));
  const std::int64_t parts[] = {std::chrono::sys_days{row.date}.time_since_epoch().count(),
                                row.cents, row.checkNumber};
  for (const std::int64_t part : parts) {
    hash = (hash ^ static_cast<std::size_t>(part)) * 0x100000001b3u;
  }
  // Multiplication carries bits only upwards; this brings the upper ones back into the lower half.
  return hash ^ (hash >> 32);
}

void appendNumber(std::string& text, std::int64_t number) {
  // An int64 takes at most 20 characters with its sign, so to_chars cannot run out of room and its
  // error code is not looked at.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

}  // namespace

// The first pass marks the rows whose id is empty or shared, the second numbers them. Ids A, B, A
// and an empty one mark all rows but B, which keeps place 0.
std::vector<RowKey> keysOfRows(std::span<const StatementRow> rows) {
  std::vector<RowKey> keys(rows.size());
  // A bank id names a row only where the file gives it to no other row.
  std::vector<bool> madeKey(rows.size(), false);
  std::size_t made = 0;
  {
    RowTable byId(rows.size());
    for (std::uint32_t at = 0; at < rows.size(); ++at) {
      if (std::string_view(rows[at].bankId).empty()) {
        madeKey[at] = true;
        ++made;
        continue;
      }
      std::uint32_t& first = byId[byId.find(idHash(rows[at]), [&](std::uint32_t other) {
        return std::string_view(rows[other].bankId) == std::string_view(rows[at].bankId);
      })];
      if (first == NoRow) {
        first = at;
        continue;
      }
      // The second row with an id also marks the first, hence 2; a third adds 1. The sum must
      // equal the marked rows, because it sizes byContent.
      made += madeKey[first] ? 1 : 2;
      madeKey[first] = true;
      madeKey[at] = true;
    }
  }
  // Each row is named by its bank id, and every place is already 0.
  if (made == 0) {
    return keys;
  }
  // Each slot holds the last row so far of the rows that say the same.
  RowTable byContent(made);
  for (std::uint32_t at = 0; at < rows.size(); ++at) {
    if (!madeKey[at]) {
      continue;
    }
    std::uint32_t& last = byContent[byContent.find(contentHash(rows[at]), [&](std::uint32_t other) {
      return saySame(rows[other], rows[at]);
    })];
    // Reads the previous row's place before the slot moves on to this row: three identical rows
    // get 1, 2 and 3.
    keys[at].place = last == NoRow ? 1 : keys[last].place + 1;
    last = at;
  }
  return keys;
}

std::string_view KeyTextWriter::text(const StatementRow& row, RowKey key) {
  text_.clear();
  if (key.place == 0) {
    text_ += "id:";
    text_ += std::string_view(row.bankId);
    return text_;
  }
  // The empty test covers the first call, when a row dated like the initial lastDate_ would
  // otherwise get no date text.
  if (row.date != lastDate_ || lastDateText_.empty()) {
    lastDate_ = row.date;
    lastDateText_ = isoText(row.date);
  }
  text_ += "made:";
  text_ += lastDateText_;
  text_ += '|';
  appendNumber(text_, row.cents);
  text_ += '|';
  appendNumber(text_, row.checkNumber);
  text_ += '|';
  text_ += std::string_view(row.text);
  text_ += '|';
  appendNumber(text_, key.place);
  return text_;
}

std::string keyText(const StatementRow& row, RowKey key) {
  // The writer is a temporary, so its text is copied before the buffer goes away with it.
  return std::string(KeyTextWriter().text(row, key));
}

std::vector<std::string> rowKeys(std::span<const StatementRow> rows) {
  const std::vector<RowKey> keys = keysOfRows(rows);
  std::vector<std::string> texts;
  texts.reserve(rows.size());
  KeyTextWriter writer;
  for (std::size_t at = 0; at < rows.size(); ++at) {
    // Each text is copied into its own string here, since the next call overwrites the writer's
    // buffer.
    texts.emplace_back(writer.text(rows[at], keys[at]));
  }
  return texts;
}

}  // namespace tally::statement
