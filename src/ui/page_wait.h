// The wait at the foot of a listing page, shared by the register listing and the archive
// listing of one account.
#pragma once

#include "console/console.h"

namespace tally {

// The row of the page prompt: a listing ends above it.
inline constexpr int PagePromptRow = 24;

// Writes the page prompt at PagePromptRow, column 10 in the given colour, leaving the normal
// colour.
void writePagePrompt(Console& console, Colour colour);
// A key read with the cursor at PagePromptRow, column 78; false when it is "0" (back to the
// main menu).
bool pageWait(Console& console);

}  // namespace tally
