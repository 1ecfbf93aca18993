#include "files/field_reader.h"

#include <cmath>
#include <limits>

#include "base/ascii.h"
#include "core/typed_answers.h"

namespace tally {

namespace {

constexpr char Blank = ' ';
constexpr char Comma = ',';
constexpr char Quote = '"';
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';

float clampToSingle(double value) {
  constexpr double Largest = std::numeric_limits<float>::max();
  if (std::isnan(value)) {
    return 0;
  }
  if (value > Largest) {
    return static_cast<float>(Largest);
  }
  if (value < -Largest) {
    return static_cast<float>(-Largest);
  }
  return static_cast<float>(value);
}

}  // namespace

std::string_view withoutTrailingEmptyLines(std::string_view contents) {
  const std::string_view text = beforeEndOfFile(contents);
  const std::size_t last = text.find_last_not_of(" \r\n");
  if (last == std::string_view::npos) {
    return text.substr(0, 0);
  }
  const std::size_t lineEnd = text.find_first_of("\r\n", last + 1);
  if (lineEnd == std::string_view::npos) {
    return text;
  }
  const bool crLf =
      text[lineEnd] == CarriageReturn && lineEnd + 1 < text.size() && text[lineEnd + 1] == LineFeed;
  return text.substr(0, lineEnd + (crLf ? 2 : 1));
}

bool isNumberText(std::string_view text) {
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && ascii::isDigit(text[at])) {
      ++at;
    }
    return at > start;
  };
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    ++at;
  }
  bool mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa = digits() || mantissa;
  }
  if (!mantissa) {
    return false;
  }
  if (at < text.size() &&
      (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
      ++at;
    }
    if (!digits()) {
      return false;
    }
  }
  return at == text.size();
}

FieldReader::FieldReader(std::string_view contents) : contents_(beforeEndOfFile(contents)) {}

bool FieldReader::atLineEnd() const {
  return hasMore() && (contents_[position_] == CarriageReturn || contents_[position_] == LineFeed);
}

void FieldReader::consumeLineEnd() {
  const bool carriageReturn = contents_[position_] == CarriageReturn;
  ++position_;
  if (carriageReturn && hasMore() && contents_[position_] == LineFeed) {
    ++position_;
  }
}

void FieldReader::consumeSeparator() {
  if (atLineEnd()) {
    consumeLineEnd();
  } else if (hasMore() && contents_[position_] == Comma) {
    ++position_;
  }
}

FieldEnd FieldReader::endHere() const {
  if (!hasMore()) {
    return FieldEnd::EndOfFile;
  }
  if (atLineEnd()) {
    return FieldEnd::LineEnd;
  }
  return contents_[position_] == Comma ? FieldEnd::Comma : FieldEnd::Other;
}

void FieldReader::skipBlanks() {
  while (hasMore() && contents_[position_] == Blank) {
    ++position_;
  }
}

std::optional<float> FieldReader::readNumber() {
  if (!hasMore()) {
    return std::nullopt;
  }
  skipBlanks();
  const std::size_t start = position_;
  while (hasMore() && contents_[position_] != Comma && contents_[position_] != Blank &&
         !atLineEnd()) {
    ++position_;
  }
  const std::string_view text = contents_.substr(start, position_ - start);
  skipBlanks();
  lastField_ = {text, false, true, endHere()};
  consumeSeparator();
  return clampToSingle(numericValue(text));
}

std::optional<std::string> FieldReader::readText() {
  if (!hasMore()) {
    return std::nullopt;
  }
  skipBlanks();
  if (hasMore() && contents_[position_] == Quote) {
    const std::size_t start = position_ + 1;
    const std::size_t closing = contents_.find(Quote, start);
    const std::size_t end = closing == std::string_view::npos ? contents_.size() : closing;
    position_ = closing == std::string_view::npos ? end : end + 1;
    skipBlanks();
    const std::string_view text = contents_.substr(start, end - start);
    lastField_ = {
        text, true,
        closing != std::string_view::npos && text.find_first_of("\r\n") == std::string_view::npos,
        endHere()};
    consumeSeparator();
    return std::string(text);
  }
  const std::size_t start = position_;
  while (hasMore() && contents_[position_] != Comma && !atLineEnd()) {
    ++position_;
  }
  std::string_view text = contents_.substr(start, position_ - start);
  const std::size_t last = text.find_last_not_of(Blank);
  text = last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
  lastField_ = {text, false, true, endHere()};
  consumeSeparator();
  return std::string(text);
}

}  // namespace tally
