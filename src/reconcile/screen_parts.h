// Small drawing pieces the reconciliation screens share.
#pragma once

#include <string>

#include "console/console.h"
#include "ui/screen_ops.h"

namespace tally {

// Blanks over a row from `column` to its last cell, in 7 on 0, as a typed answer is erased
// before its value is shown in its format.
inline void eraseToRowEnd(Console& console, int row, int column) {
  blankAt(console, row, column, std::string(static_cast<std::size_t>(81 - column), ' '));
}

}  // namespace tally
