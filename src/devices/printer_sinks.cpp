#include "devices/printer_sinks.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string_view>
#include <utility>

#include "devices/spawn_settings.h"

extern char** environ;

namespace tally {

namespace {

// Takes the outcome of one write: true when it was written; a write that waited in vain
// gives up the rest of the job.
bool tookWrite(WriteOutcome outcome, bool& givenUp) {
  if (outcome == WriteOutcome::Stalled || outcome == WriteOutcome::Ended) {
    givenUp = true;
  }
  return outcome == WriteOutcome::Written;
}

}  // namespace

FilePrinterSink::FilePrinterSink(std::filesystem::path path, PrinterWaits waits)
    : path_(std::move(path)), waits_(std::move(waits)) {}

// A job still open when the sink goes has no one left to tell whether it printed.
FilePrinterSink::~FilePrinterSink() {
  static_cast<void>(close());
}

bool FilePrinterSink::open() {
  if (fd_.valid()) {
    return true;
  }
  // Opened without waiting, so that a FIFO nobody reads fails at once instead of hanging the
  // program; the writes then wait for room a bounded time.
  fd_ =
      UniqueFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600));
  givenUp_ = false;
  return fd_.valid();
}

bool FilePrinterSink::write(std::string_view bytes) {
  return fd_.valid() && !givenUp_ &&
         tookWrite(writeWithinLimits(fd_.get(), bytes, waits_), givenUp_);
}

bool FilePrinterSink::close() {
  return fd_.valid() && fd_.reset();
}

CommandPrinterSink::CommandPrinterSink(std::string command, PrinterWaits waits)
    : command_(std::move(command)), waits_(std::move(waits)) {}

CommandPrinterSink::~CommandPrinterSink() {
  static_cast<void>(close());
}

bool CommandPrinterSink::open() {
  if (pipe_.valid()) {
    return true;
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return false;
  }
  const UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);
  // This program's end of the pipe does not block, so that its writes wait only as long as
  // they may; the command's end blocks as usual.
  const int flags = ::fcntl(writeEnd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(writeEnd.get(), F_SETFL, flags | O_NONBLOCK) < 0) {
    return false;
  }

  SpawnActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), readEnd.get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
  // Its group can be ended whole, with whatever its shell started.
  SpawnAttributes attributes;
  startInOwnGroup(attributes);

  std::string shell = "/bin/sh";
  std::string option = "-c";
  char* arguments[] = {shell.data(), option.data(), command_.data(), nullptr};
  pid_t child = -1;
  const int result =
      posix_spawn(&child, shell.c_str(), actions.get(), attributes.get(), arguments, environ);
  if (result != 0) {
    return false;
  }
  // The command's end closes when readEnd goes, so that the command sees the end of the job.
  pipe_ = std::move(writeEnd);
  child_ = child;
  givenUp_ = false;
  return true;
}

bool CommandPrinterSink::write(std::string_view bytes) {
  return pipe_.valid() && !givenUp_ &&
         tookWrite(writeWithinLimits(pipe_.get(), bytes, waits_), givenUp_);
}

bool CommandPrinterSink::close() {
  if (!pipe_.valid()) {
    return false;
  }
  // The command's exit status, not the close, tells whether the job arrived.
  static_cast<void>(pipe_.reset());
  const pid_t child = std::exchange(child_, -1);
  const bool ended =
      !givenUp_ && !waits_.endRequested() && endedWithin(child, waits_.exitLimit, waits_);
  if (!ended) {
    // Whatever it did, it did not end in time: the job is not taken as printed.
    terminateAndReap(child);
    return false;
  }
  // What it left running in the background ends with the job.
  const std::optional<int> status = endGroupAndReap(child);
  return status && !givenUp_ && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

void CommandPrinterSink::abandon() {
  static_cast<void>(pipe_.reset());
  child_ = -1;
}

std::unique_ptr<PrinterSink> printerSinkFromEnvironment(const char* value, PrinterWaits waits) {
  const std::string_view setting = value == nullptr ? std::string_view{} : value;
  if (setting.empty()) {
    return std::make_unique<FilePrinterSink>(DefaultPrinterFile, std::move(waits));
  }
  if (setting.front() == '|') {
    return std::make_unique<CommandPrinterSink>(std::string(setting.substr(1)), std::move(waits));
  }
  return std::make_unique<FilePrinterSink>(std::filesystem::path(std::string(setting)),
                                           std::move(waits));
}

}  // namespace tally
