// Which account of a statement file is reconciled: only bank (checking) accounts count.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "statement/formats/rows.h"

namespace tally::statement {

// The account, or why none can be taken (refused, for the standard error).
ErrorOr<const AccountStatement*> chooseAccount(const StatementFile& file, std::string_view fileName,
                                               const std::optional<std::string>& accountId);

}  // namespace tally::statement
