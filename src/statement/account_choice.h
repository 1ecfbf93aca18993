// Which account of a statement file is reconciled: only bank (checking) accounts count.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "statement/formats/rows.h"

namespace tally::statement {

// The account, or why none can be taken (a refusal, for the standard error).
std::variant<const AccountStatement*, std::string> chooseAccount(
    const StatementFile& file, std::string_view fileName,
    const std::optional<std::string>& accountId);

}  // namespace tally::statement
