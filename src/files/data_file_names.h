// The names of the program's own files in its working folder.
#pragma once

#include <string_view>

namespace tally {

inline constexpr std::string_view RegisterFileName = "checkreg";
inline constexpr std::string_view BalanceFileName = "balance";
inline constexpr std::string_view AutoPayeeFileName = "autochk.dat";
inline constexpr std::string_view AccountNameFileName = "account.dat";
inline constexpr std::string_view AccountHelpFileName = "accthelp.mnu";
// The bank statements already read, kept by the statement command.
inline constexpr std::string_view AppliedRowsFileName = "statement.seen";

}  // namespace tally
