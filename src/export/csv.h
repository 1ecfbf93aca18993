// The documents of the book as CSV (RFC 4180, UTF-8): a header row, then one row per document.
#pragma once

#include <string>

#include "export/export_book.h"

namespace tally {

// Columns: date, number, kind, status (cleared or pending), account_code, account_name,
// payee, amount (signed as it changes the checking account), file, line. Rows end with CR LF.
std::string csvText(const ExportBook& book);

}  // namespace tally
