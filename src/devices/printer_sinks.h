// Where the printer stream can go: a file that every job is appended to, or a command that
// receives each job on its standard input.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/unique_fd.h"
#include "devices/printer.h"
#include "devices/printer_wait.h"

namespace tally {

inline constexpr const char* DefaultPrinterFile = "printer.prn";

// Appends every job to one file, created when missing. A FIFO (or a device) that takes
// nothing for the stall limit loses the rest of the job.
class FilePrinterSink final : public PrinterSink {
 public:
  explicit FilePrinterSink(std::filesystem::path path = DefaultPrinterFile,
                           PrinterWaits waits = {});
  FilePrinterSink(const FilePrinterSink&) = delete;
  FilePrinterSink& operator=(const FilePrinterSink&) = delete;
  ~FilePrinterSink() override;

  bool open() override;
  bool write(std::string_view bytes) override;
  bool close() override;

 private:
  std::filesystem::path path_;
  PrinterWaits waits_;
  UniqueFd fd_;
  // Set when a write waited in vain: the rest of the job is not waited for again.
  bool givenUp_ = false;
};

// Runs `/bin/sh -c command` for each job, in a process group of its own, and writes the job
// to its standard input. The command's own output is discarded, so that it cannot disturb the
// screen, and nothing it starts in that group outlives the job. A command that cannot start,
// stops reading or fails costs the job's output and
// nothing else: a closed pipe gives failed writes, never a SIGPIPE; one that takes nothing
// for the stall limit loses the rest of the job.
class CommandPrinterSink final : public PrinterSink {
 public:
  explicit CommandPrinterSink(std::string command, PrinterWaits waits = {});
  CommandPrinterSink(const CommandPrinterSink&) = delete;
  CommandPrinterSink& operator=(const CommandPrinterSink&) = delete;
  ~CommandPrinterSink() override;

  bool open() override;
  bool write(std::string_view bytes) override;
  // Closes the pipe and waits for the command to end, at most the exit limit; then the
  // command and its group are ended (at once after a write waited in vain, or when the
  // program is asked to end). Once it has exited, whatever it left running in its group is
  // ended too, the same way. True when it exited by itself with status 0.
  bool close() override;
  // Closes the pipe, so that the command sees the end of its input, and leaves the command to
  // finish the job on its own.
  void abandon() override;

 private:
  std::string command_;
  PrinterWaits waits_;
  UniqueFd pipe_;
  pid_t child_ = -1;
  bool givenUp_ = false;
};

// The sink named by a setting: empty or missing gives the file printer.prn in the working
// folder, "|command" a command, anything else the file of that name.
std::unique_ptr<PrinterSink> printerSinkFromEnvironment(const char* value, PrinterWaits waits = {});

}  // namespace tally
