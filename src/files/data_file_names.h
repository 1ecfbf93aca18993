// The names of the program's own files in its working folder.
#pragma once

#include <algorithm>
#include <string_view>

#include "base/ascii.h"

namespace tally {

inline constexpr std::string_view RegisterFileName = "checkreg";
inline constexpr std::string_view BalanceFileName = "balance";
inline constexpr std::string_view AutoPayeeFileName = "autochk.dat";
inline constexpr std::string_view AccountNameFileName = "account.dat";
inline constexpr std::string_view AccountHelpFileName = "accthelp.mnu";
// The bank statements already read, kept by the statement command.
inline constexpr std::string_view AppliedRowsFileName = "statement.seen";

// The sheets of checks printed on laser stock, checks-NNNN.pdf (NNNN the first check number,
// four digits or more) or checks-NNNN-K.pdf (a later sheet of the same first number), and the
// alignment page checks-test.pdf.
inline bool isCheckSheetName(std::string_view name) {
  constexpr std::string_view Prefix = "checks-";
  constexpr std::string_view Suffix = ".pdf";
  if (name == "checks-test.pdf") {
    return true;
  }
  if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) {
    return false;
  }
  const auto allDigits = [](std::string_view digits) {
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return ascii::isDigit(c); });
  };
  std::string_view number = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
  if (const std::size_t copy = number.find('-'); copy != std::string_view::npos) {
    if (!allDigits(number.substr(copy + 1))) {
      return false;
    }
    number = number.substr(0, copy);
  }
  return number.size() >= 4 && allDigits(number);
}

}  // namespace tally
