// The lines of a data file as every reader of the program sees them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tally {

inline constexpr char EndOfFileMark = 26;  // Ctrl-Z

// The contents up to the first Ctrl-Z, which ends a file as its physical end does.
std::string_view beforeEndOfFile(std::string_view contents);

// What a line is: it ends at CR LF, a lone LF or a lone CR. A lone CR ends a line because the
// field reader ends a field there, and the lines a file is sorted or walked by must be the
// records it reads; it is also how files saved on some older systems end every line. A last
// line without a line end is a line too, and an empty text has no lines.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // The next line without its line end, or nothing past the last one.
  std::optional<std::string_view> next();

  // The number of the line `next` gave last, 1 on.
  int number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int number_ = 0;
};

// The lines of the contents before the end of the file, without their line ends.
std::vector<std::string_view> splitLines(std::string_view contents);

}  // namespace tally
