// Lines of a text by the one rule of the data files.
#include "files/text_lines.h"

namespace tally {

std::string_view beforeEndOfFile(std::string_view contents) {
  return contents.substr(0, contents.find(EndOfFileMark));
}

std::optional<std::string_view> LineCursor::next() {
  if (position_ >= text_.size()) {
    return std::nullopt;
  }
  const std::string_view rest = text_.substr(position_);
  // A plain loop: find_first_of looks each byte up in the set of line ends with a call of its
  // own, and every byte of a statement file passes through here.
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r') {
    ++end;
  }
  ++number_;
  if (end == rest.size()) {
    position_ = text_.size();
    return rest;
  }
  const bool crLf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
  position_ += end + (crLf ? 2 : 1);
  return rest.substr(0, end);
}

std::vector<std::string_view> splitLines(std::string_view contents) {
  LineCursor cursor(beforeEndOfFile(contents));
  std::vector<std::string_view> lines;
  while (const auto line = cursor.next()) {
    lines.push_back(*line);
  }
  return lines;
}

}  // namespace tally
