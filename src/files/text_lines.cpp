#include "files/text_lines.h"

namespace tally {

std::string_view beforeEndOfFile(std::string_view contents) {
  return contents.substr(0, contents.find(EndOfFileMark));
}

std::vector<std::string_view> splitLines(std::string_view contents) {
  contents = beforeEndOfFile(contents);
  std::vector<std::string_view> lines;
  while (!contents.empty()) {
    const std::size_t end = contents.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(contents);
      break;
    }
    lines.push_back(contents.substr(0, end));
    const bool crLf =
        contents[end] == '\r' && end + 1 < contents.size() && contents[end + 1] == '\n';
    contents.remove_prefix(end + (crLf ? 2 : 1));
  }
  return lines;
}

}  // namespace tally
