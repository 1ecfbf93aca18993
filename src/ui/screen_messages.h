// Messages that more than one screen shows, each as a timed message at the caller's place,
// and the place of the one about the register files.
#pragma once

#include <string_view>

#include "core/register_model.h"

namespace tally {

// Shown when a screen declines to add an entry to a full register.
inline constexpr std::string_view RegisterFullMessage = " The Register is Full (200 Entries) ";
static_assert(MaxEntries == 200, "RegisterFullMessage names the size of the register");
inline constexpr double RegisterFullPause = 2;

// What the screens that end a print job show when it was not printed whole.
inline constexpr std::string_view PrintJobLostMessage = " Printer Output NOT Printed ";
inline constexpr double PrintJobLostPause = 3;

// Said, as a timed message at this place, when a save that the user asked for failed.
inline constexpr std::string_view NotSavedMessage = " Files NOT Saved! ";
inline constexpr double NotSavedPause = 2;
inline constexpr int NotSavedRow = 17;
inline constexpr int NotSavedColumn = 10;

}  // namespace tally
