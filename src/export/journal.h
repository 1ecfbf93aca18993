// The book as a plain-text accounting journal that hledger and ledger both read as it stands.
#pragma once

#include <string>

#include "export/export_book.h"

namespace tally {

// "$1234.50", "-$12.00".
std::string dollarText(long long cents);

// Declarations of the commodity, the tags, every account and every payee, then the opening balance
// and one transaction per document: date, status (* cleared, ! pending), the document number as the
// code, the payee, a comment with the source file and line, and two postings.
std::string journalText(const ExportBook& book);

}  // namespace tally
