#include "devices/printer_sinks.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <utility>

#include "files/write_all.h"

extern char** environ;

namespace tally {

namespace {

// Writes to a pipe with SIGPIPE blocked; a SIGPIPE raised by this write is taken back
// before the mask is restored, so a reader that went away only fails the write.
bool writeToPipe(int fd, std::string_view bytes) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previousMask;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

  const bool written = writeAll(fd, bytes);
  if (!written && errno == EPIPE && !alreadyPending) {
    const timespec noWait{};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  return written;
}

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace

FilePrinterSink::FilePrinterSink(std::filesystem::path path) : path_(std::move(path)) {}

FilePrinterSink::~FilePrinterSink() {
  close();
}

bool FilePrinterSink::open() {
  if (fd_ >= 0) {
    return true;
  }
  // Opened without waiting, so that a FIFO nobody reads fails at once instead of hanging the
  // program; the writes themselves then wait as usual.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) {
    return false;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

bool FilePrinterSink::write(std::string_view bytes) {
  return fd_ >= 0 && writeAll(fd_, bytes);
}

bool FilePrinterSink::close() {
  if (fd_ < 0) {
    return false;
  }
  return ::close(std::exchange(fd_, -1)) == 0;
}

CommandPrinterSink::CommandPrinterSink(std::string command) : command_(std::move(command)) {}

CommandPrinterSink::~CommandPrinterSink() {
  close();
}

bool CommandPrinterSink::open() {
  if (pipe_ >= 0) {
    return true;
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    return false;
  }
  const int readEnd = ends[0];
  const int writeEnd = ends[1];

  SpawnActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), readEnd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
  // The command gets the usual SIGPIPE, whatever this program does with it.
  SpawnAttributes attributes;
  sigset_t defaultSignals;
  sigemptyset(&defaultSignals);
  sigaddset(&defaultSignals, SIGPIPE);
  posix_spawnattr_setsigdefault(attributes.get(), &defaultSignals);
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGDEF);

  std::string shell = "/bin/sh";
  std::string option = "-c";
  char* arguments[] = {shell.data(), option.data(), command_.data(), nullptr};
  pid_t child = -1;
  const int result =
      posix_spawn(&child, shell.c_str(), actions.get(), attributes.get(), arguments, environ);
  ::close(readEnd);
  if (result != 0) {
    ::close(writeEnd);
    return false;
  }
  pipe_ = writeEnd;
  child_ = child;
  return true;
}

bool CommandPrinterSink::write(std::string_view bytes) {
  return pipe_ >= 0 && writeToPipe(pipe_, bytes);
}

bool CommandPrinterSink::close() {
  if (pipe_ < 0) {
    return false;
  }
  ::close(std::exchange(pipe_, -1));
  int status = 0;
  pid_t waited = -1;
  do {
    waited = ::waitpid(child_, &status, 0);
  } while (waited < 0 && errno == EINTR);
  child_ = -1;
  return waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<PrinterSink> printerSinkFromEnvironment(const char* value) {
  const std::string_view setting = value == nullptr ? std::string_view{} : value;
  if (setting.empty()) {
    return std::make_unique<FilePrinterSink>(DefaultPrinterFile);
  }
  if (setting.front() == '|') {
    return std::make_unique<CommandPrinterSink>(std::string(setting.substr(1)));
  }
  return std::make_unique<FilePrinterSink>(std::filesystem::path(std::string(setting)));
}

}  // namespace tally
