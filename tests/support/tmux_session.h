// A tmux server of its own (its own socket file) with one 80x25 session, for tests that run a
// program in a real pseudo-terminal, type into it and read its screen back.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tally::test {

// Runs a program (no shell) and returns its exit status and, if asked, its standard output.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult runCommand(const std::vector<std::string>& arguments, bool captureOutput = true);

bool tmuxAvailable();

// One cell of a captured pane: the character's UTF-8 text and its colours as screen colour
// numbers (-1 for the terminal's default colour).
struct CapturedCell {
  std::string text;
  int fg = -1;
  int bg = -1;
  bool blink = false;
};
// The cells of the lines of `tmux capture-pane -p -e` output, row by row (the colours of one
// line carry over to the next, as tmux writes them only where they change).
std::vector<std::vector<CapturedCell>> parseCapture(const std::vector<std::string>& lines);

class TmuxSession {
 public:
  // Starts a server on the socket `socketPath` (a file in a directory of the test's own, so no
  // other tmux is ever touched) and a detached 80x25 session that runs `shellCommand`.
  TmuxSession(std::string socketPath, const std::string& shellCommand);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // tmux key names ("F1", "Escape", "Enter") or, with `literal`, text typed as it stands.
  void sendKeys(const std::vector<std::string>& keys, bool literal = false);
  void resize(int columns, int rows);
  // The pane's lines; with `escapes`, with the colour escapes tmux writes for them.
  std::vector<std::string> capture(bool escapes = false);
  // A tmux format such as "#{cursor_x}" evaluated for the pane.
  std::string display(const std::string& format);

  // Captures the pane until `done` holds, for at most `timeoutMilliseconds`; the last capture.
  std::vector<std::string> waitFor(const std::function<bool(const std::vector<std::string>&)>& done,
                                   int timeoutMilliseconds = 5000);
  // Waits until some line of the pane contains `text`.
  bool waitForText(const std::string& text, int timeoutMilliseconds = 5000);
  // Waits until the file at `path` ends with a line end, as one the pane's shell writes with
  // echo does once it is whole; returns what the file holds then.
  std::string waitForFile(const std::filesystem::path& path, int timeoutMilliseconds = 5000);
  // The pane's lines, each ended by "\n" (for failure messages).
  std::string screenText();

 private:
  CommandResult tmux(std::vector<std::string> arguments, bool captureOutput = true);

  std::string socket_;
  bool started_ = false;
};

// `text` in single quotes for sh.
std::string shellQuoted(const std::string& text);

}  // namespace tally::test
