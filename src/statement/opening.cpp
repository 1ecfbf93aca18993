// Reading the statement and rules files whole, refusing anything that is no regular file.
#include "statement/opening.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/disk_file_layer.h"
#include "statement/formats/read_error.h"
#include "statement/formats/reader.h"

namespace tally::statement {
namespace {

// What a name that is no regular file is, in words: the file layer refuses it without
// opening it for long, and the user is told what stands there.
std::string notRegularReason(const std::string& path) {
  std::error_code error;
  switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::directory:
      return "it is a folder";
    case std::filesystem::file_type::fifo:
      return "it is a FIFO (a named pipe), not a regular file";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "it is a device, not a regular file";
    case std::filesystem::file_type::socket:
      return "it is a socket, not a regular file";
    default:
      return "not a regular file";
  }
}

// Why a file could not be read, as the statement's refusals word it.
std::string unreadReason(const FileRead& read, const std::string& path) {
  if (read.isMissing()) {
    return std::strerror(ENOENT);
  }
  if (read.trouble() == FileTrouble::NotARegularFile) {
    return notRegularReason(path);
  }
  return read.reason();
}

}  // namespace

StatementFile readStatementFile(const StatementOptions& options) {
  // Paths as the user gave them: relative ones from the current folder.
  DiskFileLayer files;
  const std::string& path = options.statementPath;
  const FileRead statement = files.read(path);
  if (!statement.found()) {
    throw ReadError(ReadError::Kind::Unreadable, path, 0,
                    "cannot be read: " + unreadReason(statement, path));
  }
  const bool known = detectFormat(statement.contents()).has_value();
  if (known && !options.rulesPath) {
    return readStatement(path, statement.contents(), nullptr);
  }
  const std::string rulesPath = options.rulesPath.value_or(path + ".rules");
  const FileRead rules = files.read(rulesPath);
  if (rules.isMissing() && !known) {
    // The reader says what the file is not and which rules file would read it.
    return readStatement(path, statement.contents(), nullptr, rulesPath);
  }
  if (!rules.found()) {
    throw ReadError(
        ReadError::Kind::Unreadable, path, 0,
        "its rules file " + rulesPath + " cannot be read: " + unreadReason(rules, rulesPath));
  }
  const RulesFile rulesFile{rulesPath, rules.contents()};
  return readStatement(path, statement.contents(), &rulesFile);
}

}  // namespace tally::statement
