#include "export/export_command.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <vector>

#include "base/standard_streams.h"
#include "export/csv.h"
#include "export/export_book.h"
#include "export/folder_reader.h"
#include "export/journal.h"
#include "files/data_file_names.h"
#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/file_layer.h"

namespace tally {

namespace {

constexpr std::string_view Usage =
    "usage: tallymate export [--format journal|csv] [-o FILE] [--help]\n";

constexpr std::string_view Help =
    "tallymate export writes the register of the current folder (checkreg, balance,\n"
    "account.dat and every CHKmmyy.ACV archive) for today's accounting tools:\n"
    "\n"
    "  --format journal  a journal that hledger and ledger read (the default)\n"
    "  --format csv      CSV with a header row, one row per document\n"
    "  -o FILE           write FILE (replaced whole) instead of standard output\n"
    "  --help            show this text\n"
    "\n"
    "Example: tallymate export | hledger -f - bal\n"
    "The folder's files are only read. A line that is not a record is reported with its\n"
    "file and line, and nothing is written.\n";

constexpr std::string_view Prefix = "tallymate export: ";

// The data files of a folder, which -o must not replace.
constexpr std::string_view DataFileNames[] = {
    RegisterFileName, BalanceFileName, AccountNameFileName, AutoPayeeFileName, AccountHelpFileName};

std::vector<std::string> fileNamesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

// By its name in the folder, even before it exists, or as another name of an existing one.
bool isDataFile(const std::filesystem::path& output, const std::vector<std::string>& folderNames) {
  std::error_code error;
  const std::filesystem::path parent = output.has_parent_path() ? output.parent_path() : ".";
  const std::string name = output.filename().string();
  if (std::filesystem::equivalent(parent, ".", error) &&
      (std::ranges::find(DataFileNames, name) != std::end(DataFileNames) || isArchiveName(name))) {
    return true;
  }
  std::vector<std::string> names(std::begin(DataFileNames), std::end(DataFileNames));
  std::ranges::copy_if(folderNames, std::back_inserter(names), isArchiveName);
  return std::ranges::any_of(names, [&](const std::string& dataFile) {
    return std::filesystem::equivalent(output, dataFile, error);
  });
}

// A device, a FIFO or a folder at the path (or where its symbolic link leads): the atomic
// write would put a regular file in its place, which for /dev/null is not what anyone meant.
bool isNotARegularFile(const std::filesystem::path& output) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(output, error);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool writeOutputFile(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  DiskFileLayer files(folder);
  return writeFileAtomically(files, path.filename().string(), text);
}

}  // namespace

std::variant<ExportOptions, std::string> parseExportArguments(
    std::span<const std::string_view> arguments) {
  ExportOptions options;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    const bool hasValue = at + 1 < arguments.size();
    std::string_view format;
    if (argument == "--help") {
      options.help = true;
    } else if (argument == "--format" && hasValue) {
      format = arguments[++at];
    } else if (argument.starts_with("--format=")) {
      format = argument.substr(9);
    } else if (argument == "-o" && hasValue && !arguments[at + 1].empty()) {
      options.outputPath = std::string(arguments[++at]);
    } else {
      return std::string(Usage);
    }
    if (format == "journal") {
      options.format = ExportFormat::Journal;
    } else if (format == "csv") {
      options.format = ExportFormat::Csv;
    } else if (!format.empty() || argument.starts_with("--format")) {
      return std::string(Prefix) + "unknown format \"" + std::string(format) +
             "\" (journal or csv)\n" + std::string(Usage);
    }
  }
  return options;
}

ExportResult exportRegisterFolder(const std::filesystem::path& folder, ExportFormat format,
                                  const Clock& clock) {
  ExportResult result;
  try {
    DiskFileLayer files(folder);
    const std::vector<std::string> names = fileNamesOf(folder);
    const RegisterFolder data = readRegisterFolder(files, names);
    for (const std::string& warning : data.warnings) {
      result.messages += std::string(Prefix) + warning + "\n";
    }
    const ExportBook book = buildBook(data, clock.today());
    result.text = format == ExportFormat::Csv ? csvText(book) : journalText(book);
  } catch (const InputError& error) {
    result.status = 1;
    result.text.clear();
    result.messages += std::string(Prefix) + error.what() + "\n";
  }
  return result;
}

int runExport(std::span<char* const> arguments) {
  const std::vector<std::string_view> texts(arguments.begin(), arguments.end());
  const auto parsed = parseExportArguments(texts);
  if (const auto* usage = std::get_if<std::string>(&parsed)) {
    writeStandardError(*usage);
    return 2;
  }
  const ExportOptions& options = std::get<ExportOptions>(parsed);
  if (options.help) {
    return writeStandardOutput(Help) ? 0 : 1;
  }
  if (options.outputPath && isDataFile(*options.outputPath, fileNamesOf("."))) {
    writeStandardError(std::string(Prefix) + *options.outputPath +
                       ": is a data file of this folder; it is not written over\n");
    return 1;
  }
  if (options.outputPath && isNotARegularFile(*options.outputPath)) {
    writeStandardError(std::string(Prefix) + *options.outputPath +
                       ": is not a regular file; it is not replaced (without -o the export goes "
                       "to standard output)\n");
    return 1;
  }
  const SystemClock clock;
  const ExportResult result = exportRegisterFolder(".", options.format, clock);
  writeStandardError(result.messages);
  if (result.status != 0) {
    return result.status;
  }
  if (options.outputPath) {
    if (!writeOutputFile(*options.outputPath, result.text)) {
      writeStandardError(std::string(Prefix) + *options.outputPath + ": cannot be written\n");
      return 1;
    }
    return 0;
  }
  if (!writeStandardOutput(result.text)) {
    writeStandardError(std::string(Prefix) + "standard output cannot be written\n");
    return 1;
  }
  return 0;
}

}  // namespace tally
