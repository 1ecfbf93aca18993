// The built program on a pseudo-terminal of 80x25 in a folder of the test's choice, and the
// file events of that folder: the real program as a user runs it, watched from outside.
// Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tally::test {

// File events of a folder: the steps of a save, seen from outside the program.
class FolderEvents {
 public:
  explicit FolderEvents(const std::filesystem::path& folder);
  ~FolderEvents();
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The number of events that came since the last call.
  int take();

 private:
  int fd_;
};

// How the program ended: its exit status, or the signal that ended it.
struct ProgramEnding {
  std::optional<int> status;
  std::optional<int> signal;
};

// The program on the slave side of a pseudo-terminal of 80x25, in its own session, with the
// folder as its working folder, TERM=xterm and the environment variables given added. Whatever
// happens to the test, the program does not outlive it.
class ProgramInPty {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;
  // Each wait for the program is bounded by this.
  static constexpr std::chrono::seconds WaitLimit{10};

  explicit ProgramInPty(const std::filesystem::path& folder, const Environment& environment = {},
                        std::chrono::milliseconds waitLimit = WaitLimit);
  ~ProgramInPty();
  ProgramInPty(const ProgramInPty&) = delete;
  ProgramInPty& operator=(const ProgramInPty&) = delete;

  bool started() const { return pid_ > 0; }

  void type(std::string_view keys);
  // Reads what the program shows until `text` appears in what came since the last such wait.
  bool waitForText(std::string_view text);
  // The same for the first of several texts to appear: its index, or nothing.
  std::optional<std::size_t> waitForAnyText(const std::vector<std::string_view>& texts);
  // Waits for `count` file events, reading the screen meanwhile so that the program never
  // blocks on its output.
  bool waitForEvents(FolderEvents& events, int count);
  // Counts the file events until none has come for `quiet`, reading the screen meanwhile.
  int countEventsUntilQuiet(FolderEvents& events, std::chrono::milliseconds quiet);
  void kill();
  // Waits until the program has ended on its own and tells how; nothing at the time limit.
  std::optional<ProgramEnding> waitForEnding();
  // The exit status of a program that ended on its own; nothing otherwise.
  std::optional<int> waitForExit();

 private:
  using SteadyClock = std::chrono::steady_clock;
  static int millisecondsUntil(SteadyClock::time_point deadline);
  // Reads one piece of output; false at the deadline or when the terminal is closed.
  bool readOutput(SteadyClock::time_point deadline);
  void drainOutput();

  pid_t pid_ = -1;
  int master_ = -1;
  std::chrono::milliseconds waitLimit_;
  std::string output_;
  std::size_t searchFrom_ = 0;
};

}  // namespace tally::test
