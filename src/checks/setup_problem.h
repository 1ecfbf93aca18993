// What is wrong with the setup of the check sheets: the file, its line and the reason.
#pragma once

#include <string>

namespace tally {

struct SetupProblem {
  std::string file;
  // From 1; 0 when the problem belongs to no one line (a file that cannot be read).
  int line = 0;
  std::string reason;
  friend bool operator==(const SetupProblem&, const SetupProblem&) = default;
};

// "checks.conf, line 3: unknown key 'colour'", or "stock.layout: cannot be read: ..." without
// a line.
inline std::string problemText(const SetupProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) {
    text += ", line " + std::to_string(problem.line);
  }
  return text + ": " + problem.reason;
}

}  // namespace tally
