#include "console/terminal_type.h"

#include <string_view>

// The terminfo library's header defines a macro for every capability name (clear_screen,
// columns, lines, ...): it comes last, and nothing below names one.
#include <term.h>

namespace tally {

namespace {

enum class Description { Usable, Unusable, Missing };

// A string capability is there when the library gives neither null (absent or cancelled) nor
// the -1 that marks a name which is not a string capability.
bool hasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// Looks `name` up through the library and lets the description go again. The library refuses
// printing and generic types itself; a generic type with too little to go on is reported as a
// name it could not find, and only the generic names below are known for one.
Description describe(const std::string& name) {
  TERMINAL* const before = cur_term;
  int found = 0;
  // No descriptor: only the description is wanted, not the terminal's size or modes. The
  // library answers 0 (its OK) when the description is usable.
  const int result = setupterm(name.c_str(), -1, &found);
  TERMINAL* const loaded = cur_term;
  Description description = Description::Missing;
  if (result == 0) {
    const bool unusable =
        tigetflag("gn") > 0 || tigetflag("hc") > 0 || !hasString("cup") || !hasString("clear");
    description = unusable ? Description::Unusable : Description::Usable;
  } else if (found == 1) {
    description = Description::Unusable;  // a printing terminal or a generic type
  }
  if (loaded != nullptr && loaded != before) {
    del_curterm(loaded);
  }
  return description;
}

}  // namespace

std::string terminalProblem(const char* term) {
  const std::string_view name = term == nullptr ? "" : term;
  if (name.empty()) {
    return "TERM is not set, so the kind of terminal is not known; set TERM to the terminal's "
           "type (such as xterm-256color)";
  }
  const std::string cannot = "this terminal (TERM=" + std::string(name) +
                             ") cannot place its cursor and clear its screen, which the screen "
                             "needs; run tallymate in a terminal that can, such as xterm or the "
                             "Linux console";
  // The generic types, known also where no description of them is installed.
  if (name == "dumb" || name == "unknown") {
    return cannot;
  }
  // A name that would reach out of the library's folders is not looked up.
  const bool plainName = name.find('/') == std::string_view::npos && name.front() != '.';
  if (plainName && describe(std::string(name)) == Description::Unusable) {
    return cannot;
  }
  return "";
}

}  // namespace tally
