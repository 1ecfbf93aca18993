// A pseudo-terminal for tests: the program side (the slave, which a console is handed) and
// the test's side (the master, where it types and reads what the program shows).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tally::test {

class PtyPair {
 public:
  // Opens the pair with the given size; throws std::runtime_error if it cannot.
  explicit PtyPair(int columns = 80, int rows = 25);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int programFd() const { return slave_; }
  int testFd() const { return master_; }

  void setSize(int columns, int rows);
  // Closes the test's side, as a terminal emulator that quits: the program's side hangs up.
  void hangUp();
  // Sends bytes as if typed on the keyboard.
  void type(std::string_view bytes);
  // Reads what the program wrote until `done` holds for all output read so far, or until
  // `timeoutMilliseconds` passed; returns everything read.
  std::string readUntil(const std::function<bool(const std::string&)>& done,
                        int timeoutMilliseconds = 5000);
  // Everything already written, without waiting for more.
  std::string readAvailable();

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace tally::test
