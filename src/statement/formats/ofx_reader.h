// OFX and QFX statements, both the SGML of OFX 1 (closing tags written for all elements, some
// or none) and the XML of OFX 2: bank statements (STMTRS) and credit-card statements
// (CCSTMTRS), their transactions and their ledger balance.
#pragma once

#include <string_view>

#include "statement/formats/rows.h"

namespace tally::statement {

// `format` is Ofx1 or Ofx2, as found; both are read by the same rules.
StatementFile readOfx(std::string_view fileName, std::string_view text, Format format);

}  // namespace tally::statement
