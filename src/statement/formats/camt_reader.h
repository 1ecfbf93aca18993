// CAMT.053 bank-to-customer statements (ISO 20022, any version, with or without namespace
// prefixes): every Stmt of the document, its account, its booked entries, and its opening
// (OPBD) and closing (CLBD) booked balances.
#pragma once

#include <string_view>

#include "statement/formats/rows.h"

namespace tally::statement {

StatementFile readCamt(std::string_view fileName, std::string_view text);

}  // namespace tally::statement
