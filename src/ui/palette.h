// The colours of the program's screens, named by what they mark.
#pragma once

#include "console/colour.h"

namespace tally::palette {

// Everything without a colour of its own, and what every writing step leaves behind.
inline constexpr Colour Normal{colours::Grey, colours::Black};
// The program banner and the column bar of the listing.
inline constexpr Colour Banner{colours::White, colours::Blue};
// The title of a screen.
inline constexpr Colour Title{colours::Black, colours::Green};
// Refusals, warnings and questions that stop the user: the timed messages among them.
inline constexpr Colour Alert{colours::White, colours::Red};
// The labels of the fields a screen asks for.
inline constexpr Colour Label{colours::LightCyan, colours::Black};
// The labels of the withdrawal screen and the questions of the Return Summary.
inline constexpr Colour DimLabel{colours::Cyan, colours::Black};
// Hints and the "press a key" lines.
inline constexpr Colour Hint{colours::LightCyan, colours::Blue};
// "Is that Correct?" after an amount.
inline constexpr Colour Confirm{colours::White, colours::Green};
// Amounts and numbers in the lists of the Return Summary and the check printer.
inline constexpr Colour Figure{colours::LightRed, colours::Black};
// " Press Choice " under a menu.
inline constexpr Colour MenuPrompt{colours::Red, colours::Grey, true};

}  // namespace tally::palette
