#include "checks/setup_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/ascii.h"

namespace tally {

std::string_view withoutComment(std::string_view line) {
  return line.substr(0, line.find('#'));
}

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && ascii::isBlank(line[at])) {
      ++at;
    }
    const std::size_t start = at;
    while (at < line.size() && !ascii::isBlank(line[at])) {
      ++at;
    }
    if (at > start) {
      words.push_back(line.substr(start, at - start));
    }
  }
  return words;
}

std::optional<float> numberOf(std::string_view word) {
  if (!word.empty() && word.front() == '+') {
    word.remove_prefix(1);
  }
  // from_chars would take "inf" and "nan"; a layout wants digits.
  if (word.empty() || word.find_first_not_of("-.0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  float value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string numberWord(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc{} ? std::string(text, end) : std::string("0");
}

std::string quoted(std::string_view word) {
  if (word.size() <= QuotedWordBytes) {
    return "'" + std::string(word) + "'";
  }
  return "'" + std::string(word.substr(0, QuotedWordBytes)) + "...'";
}

}  // namespace tally
