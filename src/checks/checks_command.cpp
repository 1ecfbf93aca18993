#include "checks/checks_command.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/command_line.h"
#include "base/standard_streams.h"
#include "base/text_escape.h"
#include "checks/check_sheet.h"
#include "checks/check_sheets.h"
#include "checks/checks_config.h"
#include "files/data_file_names.h"
#include "files/file_commit.h"

namespace tally {

namespace {

constexpr std::string_view Help =
    "Usage: tallymate checks test-page [-o FILE]\n"
    "  or:  tallymate checks layout NAME\n"
    "  or:  tallymate checks check\n"
    "Print the checks of the check printer on laser or inkjet check stock, as set up\n"
    "in checks.conf in the current folder; without checks.conf they go to the\n"
    "continuous forms of the line printer.\n"
    "\n"
    "  test-page  write the alignment page of the setup (each check outlined and\n"
    "             marked VOID, a half-inch grid, each field's box, a 6-inch ruler)\n"
    "             to checks-test.pdf, or FILE; with output = print it goes to lp too\n"
    "  layout     print the built-in stock NAME in the layout file format: letter-3up,\n"
    "             voucher-top, voucher-middle, voucher-bottom or wallet-3up\n"
    "  check      read checks.conf and its layout file and say what is wrong\n"
    "\n"
    "  -o, --output=FILE  the test page's file, a name ending in .pdf; a sheet of\n"
    "                     checks is never written over\n"
    "  -h, --help         display this help and exit\n"
    "\n"
    "Exit status: 0, 1 when the setup has a problem or a file cannot be written or\n"
    "printed, 2 on a usage error.\n";

constexpr std::string_view DefaultTestPageFile = "checks-test.pdf";

enum class ChecksOption { ShowHelp = 1, Output };

constexpr OptionSpec ChecksOptions[] = {
    {"help", 'h', false, static_cast<int>(ChecksOption::ShowHelp)},
    {"output", 'o', true, static_cast<int>(ChecksOption::Output)},
};

int say(std::string_view text) {
  return writeStandardOutput(text) ? 0 : 1;
}

// What it says may quote the setup files and name files: no byte of theirs steers the terminal.
int fail(std::string_view text) {
  writeStandardError(escapeControls(text) + "\n");
  return 1;
}

// The setup, or the exit status of its problem; no checks.conf is the setup of the defaults.
std::optional<ChecksConfig> folderSetup(FileLayer& files) {
  ChecksSetup setup = readChecksSetup(files);
  if (setup.problem) {
    fail(problemText(*setup.problem));
    return std::nullopt;
  }
  return setup.config ? std::move(*setup.config) : readChecksConfigText("", files).config.value();
}

int layoutCommand(std::span<const std::string> operands) {
  if (operands.size() != 1) {
    return usageError("checks", operands.empty() ? "layout wants the NAME of a built-in stock"
                                                 : "extra operand '" + operands[1] + "'");
  }
  const std::optional<CheckStockLayout> layout = builtInLayout(operands[0]);
  if (!layout) {
    std::string names;
    for (const std::string_view name : builtInStockNames()) {
      names += names.empty() ? "" : ", ";
      names += name;
    }
    return usageError("checks", "no built-in stock '" + operands[0] + "' (" + names + ")");
  }
  return say(layoutFileText(operands[0], *layout));
}

int checkCommand(FileLayer& files) {
  const ChecksSetup setup = readChecksSetup(files);
  if (setup.problem) {
    return fail(problemText(*setup.problem));
  }
  if (!setup.config) {
    return say("No checks.conf here: checks print on the continuous forms of the line printer.\n");
  }
  const ChecksConfig& config = *setup.config;
  const std::size_t positions = config.layout.checkTops.size();
  return say(std::string(ChecksConfigName) + ": stock " + config.stock + ", " +
             std::to_string(positions) + (positions == 1 ? " check" : " checks") +
             " a sheet, output " + (config.output == SheetOutput::Print ? "print" : "file") + "\n");
}

bool isPdfName(std::string_view name) {
  constexpr std::string_view Suffix = ".pdf";
  return name.size() > Suffix.size() &&
         std::equal(Suffix.begin(), Suffix.end(), name.end() - Suffix.size(),
                    [](char wanted, char c) { return ascii::toLower(c) == wanted; });
}

// Why the test page must not replace `file`, empty when it may: the page is written over
// whatever the name stands for, so a slip of the name must not cost the register, the setup or
// a sheet of booked checks, directly or through a link.
std::string testPageRefusal(FileLayer& files, const std::string& file) {
  const std::string target = files.resolve(file);
  for (const std::string& name : {file, target}) {
    const std::string base = std::filesystem::path(name).filename().string();
    if (isCheckSheetName(base) && base != DefaultTestPageFile) {
      return name == file ? "is a sheet of checks; it is not written over"
                          : "leads to " + target + ", a sheet of checks; it is not written over";
    }
    if (!isPdfName(base)) {
      return name == file
                 ? "the test page is a PDF: name a file that ends in .pdf"
                 : "leads to " + target + ", which is no .pdf file; it is not written over";
    }
  }
  return {};
}

int testPageCommand(FileLayer& files, CommandRunner& spooler, const std::string& file) {
  const std::optional<ChecksConfig> config = folderSetup(files);
  if (!config) {
    return 1;
  }
  if (const std::string refusal = testPageRefusal(files, file); !refusal.empty()) {
    return fail(file + ": " + refusal);
  }
  const std::optional<std::string> pdf = pdfOf(testPageDocument(*config));
  if (!pdf || writeFileAtomically(files, file, *pdf) != CommitResult::Done) {
    return fail(file + ": cannot be written");
  }
  if (config->output == SheetOutput::Print &&
      !spooler.run(lpCommand(*config, "checks test page", file))) {
    return fail(file + ": written, but lp did not take it");
  }
  return 0;
}

}  // namespace

int runChecksCommand(std::span<char* const> arguments, FileLayer& files, CommandRunner& spooler) {
  const ParsedCommandLine line = parseCommandLine(arguments, ChecksOptions);
  std::string output(DefaultTestPageFile);
  bool outputGiven = false;
  for (const ParsedOption& option : line.options) {
    if (static_cast<ChecksOption>(option.id) == ChecksOption::ShowHelp) {
      return say(Help);
    }
    output = option.argument;
    outputGiven = true;
  }
  if (!line.error.empty()) {
    return usageError("checks", line.error);
  }
  if (line.operands.empty()) {
    return usageError("checks", "test-page, layout or check wanted");
  }
  const std::string& action = line.operands.front();
  const std::span<const std::string> rest = std::span(line.operands).subspan(1);
  if (action != "test-page" && outputGiven) {
    return usageError("checks", "-o is for test-page only");
  }
  if (action == "layout") {
    return layoutCommand(rest);
  }
  if (!rest.empty()) {
    return usageError("checks", "extra operand '" + rest.front() + "'");
  }
  if (action == "test-page") {
    return testPageCommand(files, spooler, output);
  }
  if (action == "check") {
    return checkCommand(files);
  }
  return usageError("checks", "unknown action '" + action + "' (test-page, layout or check)");
}

}  // namespace tally
