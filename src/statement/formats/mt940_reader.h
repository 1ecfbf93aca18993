// MT940 customer statements, one or many in a file, with or without the SWIFT blocks around
// them: the :25: account, the :60F:/:60M: opening and :62F:/:62M: closing balances, and each
// :61: statement line with the :86: text that follows it.
#pragma once

#include <string_view>

#include "statement/formats/rows.h"

namespace tally::statement {

StatementFile readMt940(std::string_view fileName, std::string_view text);

}  // namespace tally::statement
