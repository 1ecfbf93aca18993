// Whether the terminal named by TERM can show the screen. The screen needs a terminal that
// places its cursor anywhere and clears itself; a terminal that cannot (TERM=dumb, a printing
// terminal, an unknown generic type) would show the escape codes as text. The terminfo
// description of the terminal, where one is found, tells; a terminal without one is trusted,
// as almost every terminal of today takes the codes the screen uses.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tally {

// The folders the terminfo descriptions are looked up in, in the order the terminfo library
// uses: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS, then the system's folders.
std::vector<std::filesystem::path> terminfoFolders();

// Empty when the terminal `term` (the value of TERM; null when it is not set) can show the
// screen; else why it cannot, as a sentence for the user.
std::string terminalProblem(const char* term, std::span<const std::filesystem::path> folders);

}  // namespace tally
