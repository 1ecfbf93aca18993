// Reading a bank statement file of any format the program knows: the format is found from the
// contents, never from the name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "statement/formats/row_rules.h"
#include "statement/formats/rows.h"

namespace tally::statement {

// One format the program reads: how it is named, how its contents are known, how they are
// read. `text` is the contents as UTF-8 (CSV: as the file holds them, its rules name the
// charset), `rules` is never null for CSV.
struct FormatReader {
  Format format;
  // "OFX 1.x", as the report names the format.
  std::string_view name;
  // "an OFX", as a refusal names a statement of the format.
  std::string_view article;
  // "OFX or QFX", as the help lists the formats; empty for a version listed already.
  std::string_view listed;
  // Whether the contents, leading blanks and a byte-order mark dropped, are in the format;
  // each is asked only once every format before it has said no. Null for CSV, which is what
  // no other format is.
  bool (*detect)(std::string_view text);
  StatementFile (*read)(std::string_view fileName, std::string_view text, const RulesFile* rules);
};

// Every format, in the order in which the contents are tried; CSV last.
std::span<const FormatReader> formatReaders();
const FormatReader& formatReader(Format format);
std::string_view formatName(Format format);

// "OFX or QFX, QIF, CAMT.053, MT940, or CSV": the formats as the help lists them.
std::string listedFormats();

// The format the contents are in; nothing when they are none of OFX 1.x/QFX, OFX 2.x, QIF,
// CAMT.053 or MT940, and so are to be read as CSV. A file that begins as OFX does (its header,
// or an <OFX> element) is OFX however damaged the rest.
std::optional<Format> detectFormat(std::string_view contents);

// Reads the whole file: every account it holds, each account's statements as one, rows with
// exact cents. `rules` reads a CSV file; for every other format its `if` blocks (the only
// lines it may hold) apply to the rows. Throws ReadError ("FILE, line N: reason") for a
// file that cannot be read whole, a CSV without rules (saying that no rules file
// `soughtRules`, by default FILE.rules, is there to read it), or rules that are wrong (naming
// the rules file and its line).
StatementFile readStatement(std::string_view fileName, std::string_view contents,
                            const RulesFile* rules, std::string_view soughtRules = {});

}  // namespace tally::statement
