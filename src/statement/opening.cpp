// Reading the statement and rules files whole, refusing anything that is no regular file.
#include "statement/opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "base/unique_fd.h"
#include "statement/formats/reader.h"
#include "statement/statement_refusal.h"

namespace tally::statement {
namespace {

// No bank's statement comes near this; a larger file (or an endless one) is refused before
// it fills the memory.
constexpr std::size_t MaxStatementMegabytes = 256;
constexpr std::size_t MaxStatementBytes = MaxStatementMegabytes * 1024 * 1024;

// A file read whole, or that it is not there, or why it could not be read.
struct WholeFile {
  std::optional<std::string> contents;
  bool missing = false;
  std::string reason;
};

std::string notRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "it is a folder";
  }
  if (S_ISFIFO(mode)) {
    return "it is a FIFO (a named pipe), not a regular file";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "it is a device, not a regular file";
  }
  if (S_ISSOCK(mode)) {
    return "it is a socket, not a regular file";
  }
  return "not a regular file";
}

WholeFile readWholeFile(const std::string& path) {
  WholeFile file;
  // O_NONBLOCK: opening a FIFO with no writer, or a device, must not wait. What was opened is
  // then looked at through its descriptor, so a name swapped after a look cannot slip past.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    file.missing = errno == ENOENT;
    file.reason = errno == EISDIR ? std::string("it is a folder") : std::strerror(errno);
    return file;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    file.reason = std::strerror(errno);
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    file.reason = notRegularReason(status.st_mode);
    return file;
  }
  const std::string tooLarge = "larger than " + std::to_string(MaxStatementMegabytes) + " MB";
  if (static_cast<std::size_t>(status.st_size) > MaxStatementBytes) {
    file.reason = tooLarge;
    return file;
  }
  std::string contents;
  std::array<char, 1 << 16> chunk;
  for (;;) {
    const ssize_t count = ::read(fd.get(), chunk.data(), chunk.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      file.reason = std::string("a read error (") + std::strerror(errno) + ")";
      return file;
    }
    if (count == 0) {
      break;
    }
    contents.append(chunk.data(), static_cast<std::size_t>(count));
    if (contents.size() > MaxStatementBytes) {
      file.reason = tooLarge;
      return file;
    }
  }
  file.contents = std::move(contents);
  return file;
}

}  // namespace

StatementFile readStatementFile(const StatementOptions& options) {
  const std::string& path = options.statementPath;
  const WholeFile statement = readWholeFile(path);
  if (!statement.contents) {
    throw Refusal{path + ": cannot be read: " + statement.reason};
  }
  const bool known = detectFormat(*statement.contents).has_value();
  if (known && !options.rulesPath) {
    return readStatement(path, *statement.contents, nullptr);
  }
  const std::string rulesPath = options.rulesPath.value_or(path + ".rules");
  const WholeFile rules = readWholeFile(rulesPath);
  if (!rules.contents && rules.missing && !known) {
    // The reader says what the file is not and which rules file would read it.
    return readStatement(path, *statement.contents, nullptr, rulesPath);
  }
  if (!rules.contents) {
    throw Refusal{path + ": its rules file " + rulesPath + " cannot be read: " + rules.reason};
  }
  const RulesFile rulesFile{rulesPath, *rules.contents};
  return readStatement(path, *statement.contents, &rulesFile);
}

}  // namespace tally::statement
