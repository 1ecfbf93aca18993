// The book as a beancount file that bean-check accepts as it stands.
#pragma once

#include <string>

#include "export/export_book.h"

namespace tally {

std::string beancountText(const ExportBook& book);

}  // namespace tally
