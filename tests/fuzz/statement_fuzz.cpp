// Hostile statement files: the input is read as a statement of whatever format it is found to
// be in, and as CSV with rules when it is none (the rules are the input up to a line "%%",
// else a fixed set); rules given in the input apply to a file of any format. Nothing may crash,
// hang or read out of bounds; a file is either refused with a ReadError naming it, or read
// into rows that keep the readers' promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz/fuzz_support.h"
#include "statement/formats/cents.h"
#include "statement/formats/charset.h"
#include "statement/formats/read_error.h"
#include "statement/formats/reader.h"

namespace {

using tally::fuzz::require;
using namespace tally::statement;

constexpr std::string_view RulesEnd = "\n%%\n";
constexpr std::string_view FixedRules =
    "skip 1\nfields date, description, amount-in, amount-out, check, balance, ref\n"
    "date-format %-m/%-d/%y\nnewest-first\n";

void checkFile(const StatementFile& file, std::string_view contents) {
  // A line ends at CR LF, a lone LF or a lone CR, as the readers count lines.
  std::size_t lines = 1;
  for (std::size_t at = 0; at < contents.size(); ++at) {
    if (contents[at] == '\n' ||
        (contents[at] == '\r' && (at + 1 == contents.size() || contents[at + 1] != '\n'))) {
      ++lines;
    }
  }
  for (const AccountStatement& account : file.accounts) {
    require(tally::utf8::isValid(account.id), "an account id that is not UTF-8");
    if (account.closingCents) {
      require(
          *account.closingCents <= MaxStatementCents && *account.closingCents >= -MaxStatementCents,
          "a closing balance past the largest amount");
    }
    require(!account.closingDate || account.closingDate->ok(), "a closing date that is none");
    for (const StatementRow& row : account.rows) {
      require(row.line >= 1 && static_cast<std::size_t>(row.line) <= lines,
              "a row on a line the file does not have");
      require(row.date.ok(), "a row whose date is no date");
      require(row.cents <= MaxStatementCents && row.cents >= -MaxStatementCents,
              "a row past the largest amount");
      require((row.checkNumber == 0) || (row.checkNumber >= 1 && row.checkNumber <= 9999),
              "a check number out of range");
      require((row.kind == RowKind::Check) == (row.checkNumber != 0),
              "a check without a number, or a number on another kind");
      require(row.checkNumber == 0 || row.cents < 0, "a check that brings money in");
      require(row.checkNumber == 0 || row.note.empty(), "a check with a note against it");
      require(tally::utf8::isValid(row.text) && tally::utf8::isValid(row.bankId),
              "a text that is not UTF-8");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  RulesFile rules{"fuzz.rules", std::string(FixedRules)};
  std::string_view contents = input;
  const std::size_t split = input.find(RulesEnd);
  if (split != std::string_view::npos) {
    rules.text = std::string(input.substr(0, split));
    contents = input.substr(split + RulesEnd.size());
  }
  // The fixed rules are a CSV file's; a file of another format is read with the input's own
  // rules (if blocks), or with none.
  const bool withRules = split != std::string_view::npos || !detectFormat(contents);
  try {
    const StatementFile file = readStatement("fuzz.txt", contents, withRules ? &rules : nullptr);
    checkFile(file, contents);
  } catch (const ReadError& error) {
    const std::string what = error.what();
    require(what.starts_with("fuzz.txt") || what.starts_with("fuzz.rules"),
            "a refusal that does not name its file");
    require(!error.reason().empty(), "a refusal without a reason");
    require(what.find('\n') == std::string::npos, "a refusal of more than one line");
  }
  return 0;
}
