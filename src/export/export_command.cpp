#include "export/export_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "base/standard_streams.h"
#include "export/beancount.h"
#include "export/csv.h"
#include "export/export_book.h"
#include "export/folder_reader.h"
#include "export/journal.h"
#include "export/output_file.h"
#include "export/printable_text.h"
#include "files/archive_name.h"
#include "files/data_file_names.h"
#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/folder_lock.h"

namespace tally {

namespace {

constexpr std::string_view Help =
    "Usage: tallymate export [--format journal|csv|beancount] [-o FILE]\n"
    "  or:  tallymate export -h | --help\n"
    "\n"
    "Writes the register of the current folder (checkreg, balance, account.dat and every\n"
    "CHKmmyy.ACV archive) for today's accounting tools:\n"
    "\n"
    "  --format journal     a journal that hledger and ledger read (the default)\n"
    "  --format beancount   a beancount file that bean-check accepts\n"
    "  --format csv         CSV with a header row, one row per document\n"
    "  -o, --output FILE    write FILE (replaced whole) instead of standard output; a data\n"
    "                       file of any register folder, or a file of tallymate itself, is\n"
    "                       never written over\n"
    "  -h, --help           show this text\n"
    "\n"
    "Example: tallymate export | hledger -f - bal\n"
    "The export is the whole register, made anew each time: run it again and replace the\n"
    "file (it is no feed for hledger import). The folder's files are only read. A line that\n"
    "is not a record is reported with its file and line, and nothing is written.\n";

constexpr std::string_view Prefix = "tallymate export: ";
// A save that changes the folder while it is read is waited out this many times.
constexpr int ReadAttempts = 3;

// The names in the folder; nothing, with `error` set, when it cannot be listed whole (the
// archives left out would be lost from the export without a word).
std::optional<std::vector<std::string>> fileNamesOf(const std::filesystem::path& folder,
                                                    std::error_code& error) {
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) {
    return std::nullopt;
  }
  return names;
}

// Whether the export reads the file: another file may change meanwhile (printer.prn while
// checks print, a save's temporary) without making the picture mixed.
bool isReadByTheExport(std::string_view name) {
  return name == RegisterFileName || name == BalanceFileName || name == AccountNameFileName ||
         name == AppliedRowsFileName || isArchiveName(name);
}

// What the files the export reads are (name, identity, size and time of change), so that a
// save that ran while they were read shows as a difference.
std::vector<std::string> folderState(const std::filesystem::path& folder) {
  std::error_code error;
  const auto names = fileNamesOf(folder, error);
  if (!names) {
    return {"(the folder could not be listed)"};
  }
  std::vector<std::string> state;
  for (const std::string& name : *names) {
    struct stat status {};
    if (isReadByTheExport(name) && ::lstat((folder / name).c_str(), &status) == 0) {
      state.push_back(name + " " + std::to_string(status.st_dev) + " " +
                      std::to_string(status.st_ino) + " " + std::to_string(status.st_size) + " " +
                      std::to_string(status.st_mtim.tv_sec) + "." +
                      std::to_string(status.st_mtim.tv_nsec));
    }
  }
  std::ranges::sort(state);
  return state;
}

// Why the folder must not be read now: a save that a kill or a failure interrupted leaves its
// marker, and until the program finishes it the files may be some old and some new (an
// archive's entries both in the archive and in checkreg). Empty when there is none.
std::string unfinishedSave(const std::filesystem::path& folder) {
  struct stat status {};
  const std::string marker(CommitMarkerName);
  if (::lstat((folder / marker).c_str(), &status) == 0) {
    return "a save that did not finish (" + marker +
           ") is in this folder; start tallymate here once to finish it, then export again";
  }
  if (errno != ENOENT) {
    return marker + ": cannot tell whether a save did not finish (" + std::strerror(errno) + ")";
  }
  return {};
}

std::string formatted(const ExportBook& book, ExportFormat format) {
  switch (format) {
    case ExportFormat::Csv:
      return csvText(book);
    case ExportFormat::Beancount:
      return beancountText(book);
    case ExportFormat::Journal:
      break;
  }
  return journalText(book);
}

// One line for standard error, with whatever the file system put into it made harmless.
std::string messageLine(std::string_view text) {
  return std::string(Prefix) + printableText(text) + "\n";
}

}  // namespace

ErrorOr<ExportOptions> parseExportArguments(std::span<char* const> arguments) {
  enum Option { Format, Output, HelpOption };
  static constexpr OptionSpec Specs[] = {
      {"format", 0, true, Format}, {"output", 'o', true, Output}, {"help", 'h', false, HelpOption}};
  const ParsedCommandLine parsed = parseCommandLine(arguments, Specs);
  if (!parsed.error.empty()) {
    return Error::usage(parsed.error);
  }
  if (!parsed.operands.empty()) {
    return Error::usage("extra operand '" + parsed.operands.front() + "'");
  }
  ExportOptions options;
  for (const ParsedOption& option : parsed.options) {
    switch (option.id) {
      case Format:
        if (option.argument == "journal") {
          options.format = ExportFormat::Journal;
        } else if (option.argument == "csv") {
          options.format = ExportFormat::Csv;
        } else if (option.argument == "beancount") {
          options.format = ExportFormat::Beancount;
        } else {
          return Error::usage("unknown format '" + option.argument +
                              "' (journal, csv or beancount)");
        }
        break;
      case Output:
        if (option.argument.empty()) {
          return Error::usage("option '-o' needs a file name");
        }
        options.outputPath = option.argument;
        break;
      case HelpOption:
        options.help = true;
        break;
    }
  }
  return options;
}

ExportResult exportRegisterFolder(const std::filesystem::path& folder, ExportFormat format,
                                  const Clock& clock) {
  ExportResult result;
  result.status = 1;
  for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
    if (const std::string unfinished = unfinishedSave(folder); !unfinished.empty()) {
      result.messages = messageLine(unfinished);
      return result;
    }
    const std::vector<std::string> before = folderState(folder);
    std::error_code listError;
    const auto names = fileNamesOf(folder, listError);
    if (!names) {
      result.messages = messageLine("the folder cannot be listed (" + listError.message() + ")");
      return result;
    }
    RegisterFolder data;
    try {
      DiskFileLayer files(folder);
      data = readRegisterFolder(files, *names);
    } catch (const Error& error) {
      result.messages = messageLine(error.message());
      return result;
    }
    if (!unfinishedSave(folder).empty() || folderState(folder) != before) {
      continue;
    }
    if (const auto holder = folderHolder(folder)) {
      result.messages += messageLine(anotherCopyWorking(*holder) +
                                     ": what it has not saved yet is not in this export");
    }
    for (const std::string& warning : data.warnings) {
      result.messages += messageLine(warning);
    }
    result.status = 0;
    result.text = formatted(buildBook(data, clock.today()), format);
    return result;
  }
  result.messages = messageLine(
      "the folder's files changed while they were read (tallymate saving?); run the "
      "export again");
  return result;
}

int runExport(std::span<char* const> arguments) {
  const auto parsed = parseExportArguments(arguments);
  if (!parsed.ok()) {
    return usageError("export", parsed.error().message());
  }
  const ExportOptions& options = parsed.value();
  if (options.help) {
    return writeStandardOutput(Help) ? 0 : 1;
  }
  const std::filesystem::path folder = ".";
  const SystemClock clock;
  const ExportResult result = exportRegisterFolder(folder, options.format, clock);
  writeStandardError(result.messages);
  if (result.status != 0) {
    return result.status;
  }
  if (options.outputPath) {
    const OutputFileResult written = writeOutputFile(*options.outputPath, result.text, folder);
    if (!written.written) {
      writeStandardError(messageLine(*options.outputPath + ": " + written.problem));
      return 1;
    }
    return 0;
  }
  if (!writeStandardOutput(result.text)) {
    writeStandardError(messageLine("standard output cannot be written"));
    return 1;
  }
  return 0;
}

}  // namespace tally
