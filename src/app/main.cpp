// tallymate: the register of one checking account, kept in the current folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatcher.h"
#include "base/command_line.h"
#include "base/standard_streams.h"
#include "checks/checks_command.h"
#include "console/charset.h"
#include "console/program_end.h"
#include "console/terminal_console.h"
#include "console/terminal_type.h"
#include "devices/clock.h"
#include "devices/command_runner.h"
#include "devices/printer.h"
#include "devices/printer_sinks.h"
#include "export/export_command.h"
#include "files/disk_file_layer.h"
#include "files/folder_lock.h"
#include "session/session.h"
#include "statement/command.h"

namespace {

constexpr std::string_view Help =
    "Usage: tallymate [OPTION]\n"
    "  or:  tallymate export [OPTION]...\n"
    "  or:  tallymate statement [OPTION]... STATEMENT\n"
    "  or:  tallymate checks test-page [-o FILE] | layout NAME | check\n"
    "Keep the register of one checking account in the current folder: checks,\n"
    "deposits and automatic withdrawals with a running balance, the monthly\n"
    "reconciliation against the bank statement, monthly archives summed by account,\n"
    "and checks printed with the amount in words.\n"
    "\n"
    "Without an option it starts on the terminal, in the folder that holds checkreg,\n"
    "balance, account.dat, autochk.dat and accthelp.mnu; the terminal must have at\n"
    "least 80 columns and 25 rows.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Commands (each has its own --help):\n"
    "  export     write the register and its archives for hledger, ledger,\n"
    "             beancount or a spreadsheet\n"
    "  statement  reconcile the register with the bank's statement file\n"
    "  checks     checks on laser or inkjet check stock (checks.conf): the\n"
    "             alignment page, the layouts of the built-in stocks\n"
    "\n"
    "The printer output is appended to printer.prn; TALLYMATE_PRINTER names another\n"
    "file, or a command when it begins with '|' (for example '|lp -o raw').\n"
    "\n"
    "Exit status: 0 when the session ends with E, 1 when it cannot start, 2 on a\n"
    "usage error. The manual page tells more: man tallymate.\n";

// After the version, as GNU programs give them: who holds the copyright, the licence, and
// that there is no warranty. The year and holder are those of the LICENSE file.
constexpr std::string_view VersionNotice =
    "Copyright (C) 2026 the tallymate authors.\n"
    "License MIT: <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes `text` to the standard output; a text that cannot be written all (a full disk, a
// closed pipe) is a failure, said on the standard error.
int printText(std::string_view text) {
  if (!tally::writeStandardOutput(text)) {
    std::perror("tallymate: standard output");
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

int runProgram() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("tallymate: standard input and output must be a terminal\n", stderr);
    return EXIT_FAILURE;
  }
  if (const std::string problem = tally::terminalProblem(std::getenv("TERM")); !problem.empty()) {
    std::fprintf(stderr, "tallymate: %s\n", problem.c_str());
    return EXIT_FAILURE;
  }
  // Two copies in one folder would save over each other's work.
  const tally::FolderClaim claim = tally::claimFolder(".");
  if (const std::string refusal = tally::claimRefusal(claim); !refusal.empty()) {
    std::fputs(refusal.c_str(), stderr);
    return EXIT_FAILURE;
  }
  tally::DiskFileLayer files(".");
  tally::TerminalConsole console(STDIN_FILENO, STDOUT_FILENO,
                                 tally::terminalCharsetFromEnvironment());
  // A signal that asks the program to end cuts every wait on the printer short.
  tally::PrinterWaits printerWaits;
  printerWaits.endRequested = [&console] { return console.endRequested(); };
  const auto sink =
      tally::printerSinkFromEnvironment(std::getenv("TALLYMATE_PRINTER"), printerWaits);
  tally::Printer printer(*sink);
  const tally::SystemClock clock;
  tally::Session session(files, printer, clock);
  session.printerWaits = printerWaits;
  try {
    tally::runSession(session, console);
  } catch (const tally::ProgramEnd& end) {
    // A signal, or a terminal that went away, ended a wait: the terminal is given back
    // already, and a print job still open goes to the printer as far as it got.
    sink->abandon();
    return end.status();
  } catch (const std::exception& error) {
    // Nothing the program does should come here; if something does, the terminal is given
    // back and the program ends with a word instead of an abort. Every save is a commit, so
    // the files are as the last one left them.
    console.shutdown();
    sink->abandon();
    std::fprintf(stderr, "tallymate: %s; the files are as the last save left them\n", error.what());
    return EXIT_FAILURE;
  }
  console.shutdown();
  // The screen is gone: a last job that is lost can no longer be said. Every screen that
  // prints ends its own job and says so there.
  static_cast<void>(printer.endJob());
  return EXIT_SUCCESS;
}

}  // namespace

// The program's own options; a command word first hands the rest of the line to that command.
enum class ProgramOption { Help = 1, Version };

constexpr tally::OptionSpec ProgramOptions[] = {
    {"help", 'h', false, static_cast<int>(ProgramOption::Help)},
    {"version", 0, false, static_cast<int>(ProgramOption::Version)},
};

int main(int argc, char** argv) {
  const std::span<char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  if (!arguments.empty() && std::string_view(arguments.front()) == "export") {
    return tally::runExport(arguments.subspan(1));
  }
  if (!arguments.empty() && std::string_view(arguments.front()) == "statement") {
    return tally::statement::runStatement(arguments.subspan(1));
  }
  if (!arguments.empty() && std::string_view(arguments.front()) == "checks") {
    tally::DiskFileLayer files(".");
    tally::ProcessRunner spooler;
    return tally::runChecksCommand(arguments.subspan(1), files, spooler);
  }
  const tally::ParsedCommandLine line = tally::parseCommandLine(arguments, ProgramOptions);
  // As GNU programs do, --help or --version acts as soon as it is read: what follows it,
  // even a wrong option, is not looked at.
  if (!line.options.empty()) {
    return static_cast<ProgramOption>(line.options.front().id) == ProgramOption::Help
               ? printText(Help)
               : printText(std::string("tallymate ") + TALLYMATE_VERSION + "\n" +
                           std::string(VersionNotice));
  }
  if (!line.error.empty()) {
    return tally::usageError("", line.error);
  }
  if (!line.operands.empty()) {
    return tally::usageError("", "extra operand '" + line.operands.front() + "'");
  }
  // A failure nothing else took (the terminal cannot be taken over, memory runs out) ends the
  // program with a message rather than an abort: the terminal is given back on the way out,
  // and no file is written.
  try {
    return runProgram();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tallymate: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
