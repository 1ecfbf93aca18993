// Why a statement could not be read: what kind of failure it is, and the message for the
// user, "FILE, line N: reason" (line 0 for the whole file, then ", line N" is left out). The
// one error of the reading side, from opening the files to the last row; an error of the
// command like any other, with the place and the reason kept apart as well.
#pragma once

#include <string>
#include <utility>

#include "base/error.h"

namespace tally::statement {

class ReadError : public Error {
 public:
  // Unreadable: the statement or its rules file could not be opened or read whole.
  // Unrecognised: the contents are in no format the program reads (and, for CSV, no rules
  // read them). Damaged: a statement of a known format that breaks it: cut short, a row
  // without a date, ... BadRules: the rules file is wrong.
  using Kind = Error::Kind;

  ReadError(Kind kind, std::string file, int line, std::string reason);
  // A statement that breaks its format, the most common failure of all.
  ReadError(std::string file, int line, std::string reason)
      : ReadError(Kind::Damaged, std::move(file), line, std::move(reason)) {}

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

}  // namespace tally::statement
