#include "support/program_in_pty.h"

#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tally::test {

FolderEvents::FolderEvents(const std::filesystem::path& folder)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0) {
    inotify_add_watch(fd_, folder.c_str(),
                      IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE);
  }
}

FolderEvents::~FolderEvents() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

int FolderEvents::take() {
  int count = 0;
  alignas(inotify_event) std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t length = read(fd_, buffer.data(), buffer.size());
    if (length <= 0) {
      return count;
    }
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      ++count;
    }
  }
}

ProgramInPty::ProgramInPty(const std::filesystem::path& folder, const Environment& environment,
                           std::chrono::milliseconds waitLimit)
    : waitLimit_(waitLimit) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  std::fflush(nullptr);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    // The program asks for a terminal type that can place its cursor, whatever the test's
    // own environment holds.
    bool ready = chdir(folder.c_str()) == 0 && setenv("TERM", "xterm", 1) == 0;
    for (const auto& [name, value] : environment) {
      ready = ready && setenv(name.c_str(), value.c_str(), 1) == 0;
    }
    if (ready) {
      execl(TALLYMATE_BINARY, TALLYMATE_BINARY, static_cast<char*>(nullptr));
    }
    _exit(127);
  }
}

ProgramInPty::~ProgramInPty() {
  kill();
  if (master_ >= 0) {
    close(master_);
  }
}

void ProgramInPty::type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t written = write(master_, keys.data(), keys.size());
    if (written <= 0) {
      return;
    }
    keys.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool ProgramInPty::waitForText(std::string_view text) {
  return waitForAnyText({text}).has_value();
}

std::optional<std::size_t> ProgramInPty::waitForAnyText(
    const std::vector<std::string_view>& texts) {
  const auto deadline = SteadyClock::now() + waitLimit_;
  for (;;) {
    std::optional<std::size_t> first;
    std::size_t firstAt = std::string::npos;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const std::size_t at = output_.find(texts[k], searchFrom_);
      if (at < firstAt) {
        firstAt = at;
        first = k;
      }
    }
    if (first) {
      searchFrom_ = firstAt + texts[*first].size();
      return first;
    }
    if (!readOutput(deadline)) {
      return std::nullopt;
    }
  }
}

bool ProgramInPty::waitForEvents(FolderEvents& events, int count) {
  const auto deadline = SteadyClock::now() + waitLimit_;
  int seen = events.take();
  while (seen < count) {
    std::array<pollfd, 2> wanted{pollfd{master_, POLLIN, 0}, pollfd{events.fd(), POLLIN, 0}};
    if (poll(wanted.data(), wanted.size(), millisecondsUntil(deadline)) <= 0) {
      return false;
    }
    drainOutput();
    seen += events.take();
  }
  return true;
}

int ProgramInPty::countEventsUntilQuiet(FolderEvents& events, std::chrono::milliseconds quiet) {
  const auto deadline = SteadyClock::now() + waitLimit_;
  int seen = events.take();
  auto lastEvent = SteadyClock::now();
  while (SteadyClock::now() - lastEvent < quiet && SteadyClock::now() < deadline) {
    std::array<pollfd, 2> wanted{pollfd{master_, POLLIN, 0}, pollfd{events.fd(), POLLIN, 0}};
    poll(wanted.data(), wanted.size(), 10);
    drainOutput();
    const int more = events.take();
    if (more > 0) {
      seen += more;
      lastEvent = SteadyClock::now();
    }
  }
  return seen;
}

void ProgramInPty::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

std::optional<ProgramEnding> ProgramInPty::waitForEnding() {
  const auto deadline = SteadyClock::now() + waitLimit_;
  // Once the program is gone, reading its terminal fails.
  while (readOutput(deadline)) {
  }
  // The terminal closes a moment before the process can be reaped (more so under the
  // sanitizers, which check for leaks on the way out).
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (SteadyClock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  ProgramEnding ending;
  if (WIFEXITED(status)) {
    ending.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ending.signal = WTERMSIG(status);
  }
  return ending;
}

std::optional<int> ProgramInPty::waitForExit() {
  const std::optional<ProgramEnding> ending = waitForEnding();
  return ending ? ending->status : std::nullopt;
}

int ProgramInPty::millisecondsUntil(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool ProgramInPty::readOutput(SteadyClock::time_point deadline) {
  pollfd wanted{master_, POLLIN, 0};
  if (poll(&wanted, 1, millisecondsUntil(deadline)) <= 0) {
    return false;
  }
  std::array<char, 4096> buffer{};
  const ssize_t count = read(master_, buffer.data(), buffer.size());
  if (count <= 0) {
    return false;
  }
  output_.append(buffer.data(), static_cast<std::size_t>(count));
  return true;
}

void ProgramInPty::drainOutput() {
  pollfd wanted{master_, POLLIN, 0};
  while (poll(&wanted, 1, 0) > 0 && (wanted.revents & POLLIN) != 0) {
    std::array<char, 4096> buffer{};
    if (read(master_, buffer.data(), buffer.size()) <= 0) {
      return;
    }
  }
}

}  // namespace tally::test
