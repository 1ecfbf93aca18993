// Walks the text of a statement or rules file one line at a time, without copying it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tally::statement {

class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // The next line without its line end (LF, or CR LF), or nothing past the last one. A last
  // line without a line end is a line too.
  std::optional<std::string_view> next() {
    if (position_ >= text_.size()) {
      return std::nullopt;
    }
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) {
      end = text_.size();
    }
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    ++number_;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    return line;
  }

  // The number of the line `next` gave last, 1 on.
  int number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int number_ = 0;
};

}  // namespace tally::statement
