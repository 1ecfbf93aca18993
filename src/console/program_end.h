// The end of the program from inside a wait for a key or a pause: a signal that asks it to
// end, or a terminal that went away. It is thrown, not exited, so that it unwinds through the
// screens and every destructor runs on its way to main, which ends with its status.
#pragma once

namespace tally {

// Deliberately not a std::exception: nothing that handles errors may take it for one.
class ProgramEnd {
 public:
  explicit ProgramEnd(int status) : status_(status) {}
  // The exit status: 128 + the number of the signal.
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace tally
