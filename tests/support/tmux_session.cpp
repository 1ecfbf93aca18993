#include "support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "support/pty_screen.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace tally::test {

namespace {

std::vector<CapturedCell> parseLine(const std::string& line, CapturedCell& pen) {
  std::vector<CapturedCell> cells;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const std::size_t end = line.find('m', i);
      if (end == std::string::npos) {
        break;
      }
      std::string codes = line.substr(i + 2, end - i - 2);
      i = end + 1;
      std::vector<int> values;
      std::size_t start = 0;
      while (start <= codes.size()) {
        const std::size_t semicolon = std::min(codes.find(';', start), codes.size());
        values.push_back(
            semicolon > start ? std::atoi(codes.substr(start, semicolon - start).c_str()) : 0);
        start = semicolon + 1;
      }
      for (std::size_t k = 0; k < values.size(); ++k) {
        const int code = values[k];
        if (code == 0) {
          pen = CapturedCell{};
        } else if (code == 5) {
          pen.blink = true;
        } else if (code == 25) {
          pen.blink = false;
        } else if (code >= 30 && code <= 37) {
          pen.fg = screenColour(code - 30);
        } else if (code >= 90 && code <= 97) {
          pen.fg = 8 + screenColour(code - 90);
        } else if (code >= 40 && code <= 47) {
          pen.bg = screenColour(code - 40);
        } else if (code == 39) {
          pen.fg = -1;
        } else if (code == 49) {
          pen.bg = -1;
        } else if ((code == 38 || code == 48) && k + 2 < values.size() && values[k + 1] == 5) {
          // A 256-colour form of one of the first 16 colours.
          const int colour = values[k + 2];
          const int screen = colour < 8 ? screenColour(colour) : 8 + screenColour(colour);
          (code == 38 ? pen.fg : pen.bg) = colour < 16 ? screen : -2;
          k += 2;
        }
      }
      continue;
    }
    const auto lead = static_cast<unsigned char>(line[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    CapturedCell cell = pen;
    cell.text = line.substr(i, length);
    cells.push_back(cell);
    i += length;
  }
  return cells;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& arguments, bool captureOutput) {
  CommandResult result;
  std::array<int, 2> pipeEnds{};
  if (::pipe(pipeEnds.data()) != 0) {
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (captureOutput) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned == 0) {
    std::array<char, 4096> buffer{};
    ssize_t count = 0;
    while ((count = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0) {
      result.output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ::close(pipeEnds[0]);
  return result;
}

bool tmuxAvailable() {
  return runCommand({"tmux", "-V"}).status == 0;
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) {
    quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return quoted + "'";
}

std::vector<std::vector<CapturedCell>> parseCapture(const std::vector<std::string>& lines) {
  std::vector<std::vector<CapturedCell>> rows;
  CapturedCell pen;
  for (const std::string& line : lines) {
    rows.push_back(parseLine(line, pen));
  }
  return rows;
}

TmuxSession::TmuxSession(std::string socketPath, const std::string& shellCommand)
    : socket_(std::move(socketPath)) {
  // No configuration file of the user's: the pane behaves the same everywhere.
  // The server it starts stays; it must not hold on to a pipe of ours.
  started_ = tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "test",
                   shellCommand},
                  false)
                 .status == 0;
}

TmuxSession::~TmuxSession() {
  tmux({"kill-server"}, false);
}

CommandResult TmuxSession::tmux(std::vector<std::string> arguments, bool captureOutput) {
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
  return runCommand(arguments, captureOutput);
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys, bool literal) {
  std::vector<std::string> arguments = {"send-keys", "-t", "test"};
  if (literal) {
    arguments.emplace_back("-l");
  }
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) {
  tmux({"resize-window", "-t", "test", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::capture(bool escapes) {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "test"};
  if (escapes) {
    arguments.emplace_back("-e");
  }
  const std::string output = tmux(arguments).output;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = std::min(output.find('\n', start), output.size());
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string TmuxSession::display(const std::string& format) {
  std::string output = tmux({"display-message", "-p", "-t", "test", format}).output;
  while (!output.empty() && output.back() == '\n') {
    output.pop_back();
  }
  return output;
}

std::vector<std::string> TmuxSession::waitFor(
    const std::function<bool(const std::vector<std::string>&)>& done, int timeoutMilliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  std::vector<std::string> lines = capture();
  // Another process draws the pane; there is nothing to wait on but a look now and then.
  while (!done(lines) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lines = capture();
  }
  return lines;
}

bool TmuxSession::waitForText(const std::string& text, int timeoutMilliseconds) {
  const auto contains = [&text](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  return contains(waitFor(contains, timeoutMilliseconds));
}

std::string TmuxSession::waitForFile(const std::filesystem::path& path, int timeoutMilliseconds) {
  const auto whole = [&path](const std::vector<std::string>&) {
    const std::string text = readFile(path);
    return !text.empty() && text.back() == '\n';
  };
  waitFor(whole, timeoutMilliseconds);
  return readFile(path);
}

std::string TmuxSession::screenText() {
  std::string text;
  for (const std::string& line : capture()) {
    text += line + "\n";
  }
  return text;
}

}  // namespace tally::test
