// tallymate: the register of one checking account, kept in the current folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatcher.h"
#include "console/charset.h"
#include "console/program_end.h"
#include "console/terminal_console.h"
#include "console/terminal_type.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/printer_sinks.h"
#include "export/export_command.h"
#include "files/disk_file_layer.h"
#include "files/folder_lock.h"
#include "session/session.h"

namespace {

constexpr std::string_view Usage = "usage: tallymate [-h | --help | --version]\n";

constexpr std::string_view Help =
    "tallymate keeps the register of one checking account in the current folder:\n"
    "checks, deposits and automatic withdrawals with a running balance, the monthly\n"
    "reconciliation against the bank statement, monthly archives summed by account,\n"
    "and checks printed with the amount in words.\n"
    "\n"
    "Run it without arguments in the folder that holds checkreg, balance, account.dat,\n"
    "autochk.dat and accthelp.mnu. It needs a terminal of at least 80x25.\n"
    "\n"
    "The printer output is appended to printer.prn; TALLYMATE_PRINTER names another\n"
    "file, or a command when it begins with '|' (for example '|lp -o raw').\n"
    "\n"
    "tallymate export [--format journal|csv] [-o FILE] writes the register and its\n"
    "archives for hledger, ledger or a spreadsheet (see tallymate export --help).\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n";

// Writes `text` to the standard output; a text that cannot be written all (a full disk, a
// closed pipe) is a failure, said on the standard error.
int printText(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) != 0 || !written || std::ferror(stdout) != 0) {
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
  try {
    tally::runSession(session, console);
  } catch (const tally::ProgramEnd& end) {
    // A signal, or a terminal that went away, ended a wait: the terminal is given back
    // already, and a print job still open goes to the printer as far as it got.
    sink->abandon();
    return end.status();
  }
  console.shutdown();
  // The screen is gone: a last job that is lost can no longer be said. Every screen that
  // prints ends its own job and says so there.
  static_cast<void>(printer.endJob());
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "export") {
    return tally::runExport(std::span<char* const>(argv + 2, static_cast<std::size_t>(argc - 2)));
  }
  const std::string_view argument = argc == 2 ? argv[1] : "";
  if (argument == "--help" || argument == "-h") {
    return printText(Help);
  }
  if (argument == "--version") {
    return printText(std::string("tallymate ") + TALLYMATE_VERSION + "\n");
  }
  if (argc > 1) {
    std::fwrite(Usage.data(), 1, Usage.size(), stderr);
    return 2;
  }
  return runProgram();
}
