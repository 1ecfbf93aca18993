// Rules the entry screens share: which account codes a user may give, the test for a document
// number already in the register, and the refusal of a new entry when the register is full.
#pragma once

#include <string_view>

#include "console/console.h"
#include "session/session.h"

namespace tally {

inline constexpr std::string_view InvalidAccountMessage = " Invalid Account Number ";
// The account help screen writes its message without blanks and in the normal colours.
inline constexpr std::string_view HelpInvalidAccountMessage = "Invalid Account Number";
inline constexpr double InvalidAccountPause = 1;
inline constexpr double DuplicatePause = 1;

// "H" or "h", exactly, in an account field opens the account help screen; "help" does not.
inline bool asksForAccountHelp(std::string_view accountInput) {
  return accountInput == "H" || accountInput == "h";
}

// The code an account field gives: the number its text begins with, 0 when none.
float accountCodeValue(std::string_view accountInput);

// The codes a user may give, 1 to MaxAccountCode; a fraction inside that range counts.
inline bool isUserAccountCode(float code) {
  return code >= 1 && code <= MaxAccountCode;
}

// True when an entry before the one being entered (indexes 1 to entryCount - 1) carries
// `docNumber`, whatever its kind.
bool documentNumberInUse(const Session& session, float docNumber);

// When the register has no free slot, tells the user so at the message place and returns
// true; the caller then leaves as its quit would.
bool refuseWhenRegisterFull(const Session& session, Console& console);

}  // namespace tally
