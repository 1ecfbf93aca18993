// A data file that is there but could not be used, and why: what the start-up names.
#pragma once

#include <string>

#include "files/file_layer.h"

namespace tally {

// `records` counts the records of a register file refused for TooManyEntries; `error` is the
// system's error number of a ReadError (0 when there is none to tell).
struct UnreadableFile {
  std::string name;
  FileTrouble trouble = FileTrouble::ReadError;
  int records = 0;
  int error = 0;
  friend bool operator==(const UnreadableFile&, const UnreadableFile&) = default;

  // "permission denied", "a read error (Stale file handle)".
  std::string reason() const { return troubleText(trouble, error); }
};

// The file `name` that `read` found there but could not read.
inline UnreadableFile unreadableFile(const std::string& name, const FileRead& read) {
  return UnreadableFile{name, read.trouble(), 0, read.error()};
}

}  // namespace tally
