// The book as a beancount file that bean-check accepts as it stands: the same accounts under
// beancount's naming rules, one transaction per document flagged * (cleared) or ! (pending)
// with its number, and a balance assertion that holds the checking account to the folder's
// balance.
#pragma once

#include <string>
#include <string_view>

#include "export/export_book.h"

namespace tally {

// The name as one component of a beancount account: its letters and digits (the accented
// Latin letters as their plain ones, ß as ss), each word begun with a capital and joined to
// the next by a hyphen ("Rent: home" is Rent-Home); empty when nothing is left.
std::string beancountComponent(std::string_view utf8Name);

std::string beancountText(const ExportBook& book);

}  // namespace tally
