// Reading a bank statement file of any format the program knows: the format is found from the
// contents, never from the name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "statement/statement_rows.h"

namespace tally::statement {

// A CSV statement's rules file: its name (for messages) and its text.
struct RulesFile {
  std::string name;
  std::string text;
};

// The format the contents are in; nothing when they are none of OFX 1.x/QFX, OFX 2.x, QIF,
// CAMT.053 or MT940, and so are to be read as CSV. A file that begins as OFX does (its header,
// or an <OFX> element) is OFX however damaged the rest.
std::optional<Format> detectFormat(std::string_view contents);

// Reads the whole file: every account it holds, each account's statements as one, rows with
// exact cents. `rules` reads a CSV file; for every other format its `if` blocks (the only
// lines it may hold) apply to the rows. Throws StatementError ("FILE, line N: reason") for a
// file that cannot be read whole, a CSV without rules (saying that no rules file
// `soughtRules`, by default FILE.rules, is there to read it), or rules that are wrong (naming
// the rules file and its line).
StatementFile readStatement(std::string_view fileName, std::string_view contents,
                            const RulesFile* rules, std::string_view soughtRules = {});

}  // namespace tally::statement
