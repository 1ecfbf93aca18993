// Programs run by their arguments, with no shell between, such as the print spooler's lp.
#pragma once

#include <span>
#include <string>

#include "devices/printer_wait.h"

namespace tally {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs the program `arguments[0]` with the arguments after it; true when it exited by
  // itself with status 0.
  [[nodiscard]] virtual bool run(std::span<const std::string> arguments) = 0;
};

// Looks the program up on PATH and runs it in a process group of its own, its input empty and
// its output discarded, so that nothing it says reaches the screen. It has the exit limit to
// end; then it is ended, with what it left running in its group. A program that cannot be
// started (missing on PATH) fails the run.
class ProcessRunner final : public CommandRunner {
 public:
  explicit ProcessRunner(PrinterWaits waits = {}) : waits_(std::move(waits)) {}
  bool run(std::span<const std::string> arguments) override;

 private:
  PrinterWaits waits_;
};

}  // namespace tally
