// Whether the terminal named by TERM can show the screen. The screen needs a terminal that
// places its cursor anywhere and clears itself; a terminal that cannot (TERM=dumb, a printing
// terminal, a generic type) would show the escape codes as text. The system's terminfo library
// tells from the terminal's description, looked up where the library looks ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, the system's folders); a terminal without a description is
// trusted, as almost every terminal of today takes the codes the screen uses.
#pragma once

#include <string>

namespace tally {

// Empty when the terminal `term` (the value of TERM; null when it is not set) can show the
// screen; else why it cannot, as a sentence for the user.
std::string terminalProblem(const char* term);

}  // namespace tally
