// Where the printer stream can go: a file that every job is appended to, or a command that
// receives each job on its standard input.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "devices/printer.h"

namespace tally {

inline constexpr const char* DefaultPrinterFile = "printer.prn";

// Appends every job to one file, created when missing.
class FilePrinterSink final : public PrinterSink {
 public:
  explicit FilePrinterSink(std::filesystem::path path = DefaultPrinterFile);
  FilePrinterSink(const FilePrinterSink&) = delete;
  FilePrinterSink& operator=(const FilePrinterSink&) = delete;
  ~FilePrinterSink() override;

  bool open() override;
  bool write(std::string_view bytes) override;
  bool close() override;

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Runs `/bin/sh -c command` for each job and writes the job to its standard input. The
// command's own output is discarded, so that it cannot disturb the screen. A command that
// cannot start, stops reading or fails costs the job's output and nothing else: a closed
// pipe gives failed writes, never a SIGPIPE.
class CommandPrinterSink final : public PrinterSink {
 public:
  explicit CommandPrinterSink(std::string command);
  CommandPrinterSink(const CommandPrinterSink&) = delete;
  CommandPrinterSink& operator=(const CommandPrinterSink&) = delete;
  ~CommandPrinterSink() override;

  bool open() override;
  bool write(std::string_view bytes) override;
  // Closes the pipe and waits for the command to end; true when it exited with status 0.
  bool close() override;

 private:
  std::string command_;
  int pipe_ = -1;
  pid_t child_ = -1;
};

// The sink named by a setting: empty or missing gives the file printer.prn in the working
// folder, "|command" a command, anything else the file of that name.
std::unique_ptr<PrinterSink> printerSinkFromEnvironment(const char* value);

}  // namespace tally
