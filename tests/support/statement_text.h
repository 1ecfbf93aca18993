// Statement rows as one line of text each, so that a test compares a whole statement with a
// short literal: "L3 2024-01-05 -12.34 check 101 [FITID] text {note}".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "statement/formats/reader.h"
#include "statement/formats/rows.h"

namespace tally::test {

std::string rowText(const statement::StatementRow& row);
std::vector<std::string> rowTexts(const statement::AccountStatement& account);

// "ACCTID checking closing 12.34 on 2024-01-05" ("closing none" when the file gives none).
std::string accountText(const statement::AccountStatement& account);

// The file read, every account's rows; the ReadError text, prefixed "error: ", when the
// file is refused.
std::string readError(std::string_view name, std::string_view contents,
                      const statement::RulesFile* rules = nullptr);

}  // namespace tally::test
