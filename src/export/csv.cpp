#include "export/csv.h"

#include "base/csv_field.h"
#include "core/cents.h"

namespace tally {

std::string csvText(const ExportBook& book) {
  std::string out;
  csv::appendRow(out, {"date", "number", "kind", "status", "account_code", "account_name", "payee",
                       "amount", "file", "line", "register_payee"});
  for (const Document& document : book.documents) {
    csv::appendRow(out, {isoText(document.date), document.number, kindName(document.kind),
                         document.status == DocumentStatus::Cleared ? "cleared" : "pending",
                         std::to_string(document.accountCode), document.accountName,
                         shownPayee(document), centsText(document.cents), document.sourceFile,
                         std::to_string(document.sourceLine), document.payee});
  }
  return out;
}

}  // namespace tally
