// The message of a statement that cannot be read: the file, the line where there is one, why.
#include "statement/formats/read_error.h"

#include <string>
#include <utility>

namespace tally::statement {
namespace {

std::string errorText(const std::string& file, int line, const std::string& reason) {
  if (line > 0) {
    return file + ", line " + std::to_string(line) + ": " + reason;
  }
  return file + ": " + reason;
}

}  // namespace

ReadError::ReadError(Kind kind, std::string file, int line, std::string reason)
    : Error(kind, errorText(file, line, reason)),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

}  // namespace tally::statement
